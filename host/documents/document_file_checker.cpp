// The checks of a document file's members into the plans the document is
// built from; see document_file_checker.h.
#include "document_file_checker.h"

#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <span>

#include <nlohmann/json.hpp>

#include "document_file_guides.h"
#include "document_file_layout.h"
#include "document_file_paint.h"
#include "document_file_plans.h"
#include "document_file_values.h"
#include "host/document_file.h"
#include "host/document_file_codecs.h"
#include "host/document_file_format.h"
#include "host/document_file_tables.h"
#include "host/document_units.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/text_layout.h"
#include "host/tools.h"
#include "layer_passwords.h"

namespace lm::host::docfile {

Checker::~Checker() {
  for (auto& [text, hash] : clearPasswords_) explicit_bzero(text.data(), text.size());
}

DocumentPlan Checker::Check(const json& root) {
  DocumentPlan plan;
  CheckHead(root, plan);
  const json& pages = Array(Required(root, "", "pages"), "/pages");
  for (size_t i = 0; i < pages.size(); ++i) {
    std::set<int> held;  // the layer ids the page holds
    PageValue(pages[i], "/pages/" + std::to_string(i), plan.pages.emplace_back(), held);
  }
  CheckTail(root, plan);
  return plan;
}

void Checker::CheckPage(const json& value, const JsonPath& path, PagePlan& page, std::set<int>& held) {
  PageValue(value, path, page, held);
}

void Checker::CheckLayer(const json& value, const JsonPath& path, std::set<int>& held, LayerPlan& layer) {
  LayerValue(value, path, held, layer);
}

void Checker::CheckObject(const json& value, const JsonPath& path, ObjectPlan& object) {
  ObjectValue(value, path, object);
}

void Checker::CheckHead(const json& root, DocumentPlan& plan) {
  if (!root.is_object()) Fail("", "expected an object, found " + TypeName(root));
  for (const auto& [key, member] : root.items()) {
    bool known = false;
    for (const char* name : {"format", "version", "byteOrder", "document", "inks", "dashes", "strokes", "pages",
                             "macros", "blocks", "streams", "attachments"}) {
      known = known || key == name;
    }
    for (const auto& [name, codec] : DocumentSections()) known = known || key == name;
    if (!known) Fail("/" + key, "unknown member");
  }
  if (TextValue(Required(root, "", "format"), "/format") != kFormatName) {
    Fail("/format", std::string("not a document file (expected \"") + kFormatName + "\")");
  }
  const int64_t version = plan.version = version_ = Integer(Required(root, "", "version"), "/version", 0, INT32_MAX);
  if (version < kOldestFormatVersion || version > kFormatVersion) {
    Fail("/version", kOldestFormatVersion == kFormatVersion
                         ? "this host reads version " + std::to_string(kFormatVersion)
                         : "this host reads versions " + std::to_string(kOldestFormatVersion) + " to " +
                               std::to_string(kFormatVersion));
  }
  PaintTables(root, plan);
  if (const json* text = Optional(root, "text"); text && text->is_object() && version < kCarriedSectionsVersion) {
    if (const json* defaults = Optional(*text, "defaults"); defaults && defaults->is_object()) {
      for (const char* key : {"textBoxFrame", "textBoxFrameInk"}) {
        if (defaults->contains(key)) {
          Fail(std::string("/text/defaults/") + key,
               "files before version " + std::to_string(kCarriedSectionsVersion) + " have no text box frame");
        }
      }
    }
  }
  if (version < kDocumentFacesVersion && root.contains("faces")) {
    Fail("/faces", "files before version " + std::to_string(kDocumentFacesVersion) + " have no faces");
  }
  if (version < kPropertiesVersion && root.contains("properties")) {
    Fail("/properties", "files before version " + std::to_string(kPropertiesVersion) + " have no properties");
  }
  Array(Required(root, "", "pages"), "/pages");
}

void Checker::CheckTail(const json& root, DocumentPlan& plan) {
  if (plan.pages.empty()) Fail("/pages", "a document has at least one page");
  Settings(Required(root, "", "document"), "/document", plan);
  if (const json* macros = Optional(root, "macros")) plan.macros = MacroSetValue(*macros, "/macros");
  if (const json* blocks = Optional(root, "blocks")) {
    const std::vector<std::byte> bytes = Bytes(*blocks, "/blocks");
    try {
      plan.blocks = DocumentBlocks::Deserialize(
          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    } catch (const std::exception& e) {
      Fail("/blocks", std::string("not document blocks: ") + e.what());
    }
  }
  if (const json* streams = Optional(root, "streams")) {
    Array(*streams, "/streams");
    for (size_t i = 0; i < streams->size(); ++i) {
      const JsonPath at = "/streams/" + std::to_string(i);
      const json& stream = (*streams)[i];
      Object(stream, at, {"owner", "id", "data"});
      DocumentPlan::Stream plan_stream;
      plan_stream.owner = Code(Required(stream, at, "owner"), at + "/owner");
      plan_stream.id = Int32(Required(stream, at, "id"), at + "/id");
      const std::vector<std::byte> bytes = Bytes(Required(stream, at, "data"), at + "/data");
      const auto* first = reinterpret_cast<const uint8_t*>(bytes.data());
      plan_stream.bytes.assign(first, first + bytes.size());
      plan.streams.push_back(std::move(plan_stream));
    }
  }
  for (const auto& [link, path] : links_) {
    if (!objectIds_.count(link)) Fail(path, "no object has id " + std::to_string(link));
  }
  for (const auto& [name, codec] : DocumentSections()) {
    if (const json* section = Optional(root, name.c_str())) plan.sections.emplace_back(name, section);
  }
  if (const json* attachments = Optional(root, "attachments")) AttachmentList(*attachments, plan);
}

ObjectPlan Checker::CheckFlattened(const json& root, DocumentPlan& paint) {
  if (!root.is_object()) Fail("", "expected an object, found " + TypeName(root));
  for (const auto& [key, member] : root.items()) {
    bool known = false;
    for (const char* name : {"format", "version", "object", "inks", "strokes", "dashes", "byteOrder"}) {
      known = known || key == name;
    }
    for (const auto& [name, codec] : DocumentSections()) known = known || (key == name && codec.merge != nullptr);
    if (!known) Fail("/" + key, "unknown member");
  }
  if (TextValue(Required(root, "", "format"), "/format") != kFormatName) Fail("/format", "not a picture body");
  paint.version = version_ = Integer(Required(root, "", "version"), "/version", kOldestFormatVersion, kFormatVersion);
  for (const auto& [name, codec] : DocumentSections()) {
    if (version_ < kCarriedSectionsVersion && root.contains(name)) {
      Fail("/" + name, "pictures before version " + std::to_string(kCarriedSectionsVersion) + " carry no " + name);
    }
  }
  if (version_ < kDocumentFacesVersion && root.contains("faces")) {
    Fail("/faces", "pictures before version " + std::to_string(kDocumentFacesVersion) + " carry no faces");
  }
  PaintTables(root, paint);
  ObjectPlan object;
  ObjectValue(Required(root, "", "object"), "/object", object);
  // Links name objects of the file the picture was made from.
  object.link = -1;
  return object;
}

void Checker::PaintTables(const json& root, DocumentPlan& plan) {
  plan.bigEndian = bigEndian_ = ReadBigEndian(root);
  const json& inks = Array(Required(root, "", "inks"), "/inks");
  for (size_t i = 0; i < inks.size(); ++i) plan.inks.push_back(InkValue(inks[i], "/inks/" + std::to_string(i)));
  const json* dashes = Optional(root, "dashes");
  if (dashes != nullptr) plan.dashes = ReadDashes(*dashes, "/dashes");
  const json& strokes = Array(Required(root, "", "strokes"), "/strokes");
  for (size_t i = 0; i < strokes.size(); ++i) {
    plan.strokes.push_back(
        ReadStroke(strokes[i], "/strokes/" + std::to_string(i), plan.dashes.size(), version_ > 1 || dashes != nullptr));
  }
  inkCount_ = plan.inks.size();
  strokeCount_ = plan.strokes.size();
}

bool Checker::BigEndian(const json& value, const JsonPath& path) {
  if (value == "big") return true;
  if (value == "little") return false;
  Fail(path, "a byte order is \"big\" or \"little\"");
}

void Checker::AttachmentList(const json& value, DocumentPlan& plan) {
  Array(value, "/attachments");
  std::map<int, size_t> byId;
  for (size_t i = 0; i < value.size(); ++i) {
    const JsonPath at = "/attachments/" + std::to_string(i);
    const json& item = value[i];
    Object(item, at, {"id", "owner", "mask", "key", "members", "data", "suspended", "detached"});
    AttachmentPlan attachment;
    attachment.path = at.Text();
    attachment.owner = Code(Required(item, at, "owner"), at + "/owner");
    if (attachment.owner == 0) Fail(at + "/owner", "an attachment needs its owner");
    attachment.mask = Word(Required(item, at, "mask"), at + "/mask");
    attachment.key = int16_t(Integer(Required(item, at, "key"), at + "/key", INT16_MIN, INT16_MAX));
    if (const json* id = Optional(item, "id")) {
      attachment.id = int(Integer(*id, at + "/id", 0, INT32_MAX));
      if (!ids_.insert(attachment.id).second) {
        Fail(at + "/id", "another object or attachment has id " + std::to_string(attachment.id));
      }
      byId[attachment.id] = i;
    }
    if (const json* data = Optional(item, "data")) attachment.data = Bytes(*data, at + "/data");
    if (const json* suspended = Optional(item, "suspended")) {
      attachment.suspended = int32_t(Integer(*suspended, at + "/suspended", 0, INT32_MAX));
    }
    if (const json* detached = Optional(item, "detached")) attachment.detached = Bool(*detached, at + "/detached");
    const json& members = Array(Required(item, at, "members"), at + "/members");
    for (size_t j = 0; j < members.size(); ++j) {
      attachment.members.push_back(int(Integer(members[j], at + "/members/" + std::to_string(j), 0, INT32_MAX)));
    }
    plan.attachments.push_back(std::move(attachment));
  }
  for (size_t i = 0; i < plan.attachments.size(); ++i) {
    const AttachmentPlan& attachment = plan.attachments[i];
    for (size_t j = 0; j < attachment.members.size(); ++j) {
      const int member = attachment.members[j];
      const JsonPath at = attachment.path + "/members/" + std::to_string(j);
      if (!ids_.count(member)) Fail(at, "no object or attachment has id " + std::to_string(member));
      if (byId.count(member) && HoldsThroughOthers(plan, byId, byId.at(member), i)) {
        Fail(at, "attachments that hold each other in a cycle");
      }
    }
  }
}

bool Checker::HoldsThroughOthers(const DocumentPlan& plan, const std::map<int, size_t>& byId, size_t from,
                                 size_t target) {
  std::vector<size_t> open{from};
  std::set<size_t> seen;
  while (!open.empty()) {
    const size_t next = open.back();
    open.pop_back();
    if (next == target) return true;
    if (!seen.insert(next).second) continue;
    for (int member : plan.attachments[next].members) {
      if (auto it = byId.find(member); it != byId.end()) open.push_back(it->second);
    }
  }
  return false;
}

DocumentUnitRecord Checker::UnitRecordValue(const json& value, const JsonPath& path) {
  Object(value, path, {"unit", "places", "words", "word8", "scale", "name"});
  DocumentUnitRecord r{};
  r.unit = int16_t(Integer(Required(value, path, "unit"), path + "/unit", INT16_MIN, INT16_MAX));
  r.places = int16_t(Integer(Required(value, path, "places"), path + "/places", INT16_MIN, INT16_MAX));
  const json& words = Array(Required(value, path, "words"), path + "/words", 2);
  for (size_t i = 0; i < 2; ++i)
    r.words[i] = int16_t(Integer(words[i], path + "/words/" + std::to_string(i), INT16_MIN, INT16_MAX));
  r.word8 = Int32(Required(value, path, "word8"), path + "/word8");
  r.scale = FixedValue(Required(value, path, "scale"), path + "/scale");
  const std::string name = NameValue(Required(value, path, "name"), path + "/name", sizeof r.name - 1);
  std::memcpy(r.name, name.data(), name.size());
  if (!IsUsableUnitRecord(r)) Fail(path, "no unit of this host, or a scale not above 0");
  return r;
}

void Checker::Settings(const json& value, const JsonPath& path, DocumentPlan& plan) {
  Object(value, path,
         {"kind",          "layout",      "units",      "pageSize",   "facingPages", "margins",     "animation",
          "color",         "reserved",    "transform",  "extent",     "zeroPoint",   "currentPage", "currentLayer",
          "drawingScales", "currentFill", "currentPen", "unitRecord", "onionSkin",   "pageLayout",  "deviceGrid"});
  plan.kind = Named(Required(value, path, "kind"), path + "/kind", DocumentKindNames());
  if (!NameOf(DocumentKindNames(), plan.kind)) Fail(path + "/kind", "unknown document kind");
  DocumentSetup& setup = plan.setup;
  setup.layoutType = Named(Required(value, path, "layout"), path + "/layout", LayoutNames());
  setup.units = Named(Required(value, path, "units"), path + "/units", UnitNames());
  const json& size = Array(Required(value, path, "pageSize"), path + "/pageSize", 2);
  setup.pageWidth = FixedValue(size[0], path + "/pageSize/0");
  setup.pageHeight = FixedValue(size[1], path + "/pageSize/1");
  if (setup.pageWidth <= 0 || setup.pageHeight <= 0) Fail(path + "/pageSize", "a page has a positive size");
  setup.facingPages = Int32(Required(value, path, "facingPages"), path + "/facingPages");
  setup.margins = Rect(Required(value, path, "margins"), path + "/margins");
  setup.animation = Int32(Required(value, path, "animation"), path + "/animation");
  setup.color = Color(Required(value, path, "color"), path + "/color");
  if (const json* reserved = Optional(value, "reserved")) {
    Array(*reserved, path + "/reserved", 4);
    for (size_t i = 0; i < 4; ++i) setup.reserved[i] = Int32((*reserved)[i], path + "/reserved/" + std::to_string(i));
  }
  if (const json* m = Optional(value, "transform")) plan.transform = MatrixValue(*m, path + "/transform");
  if (const json* extent = Optional(value, "extent")) plan.extent = Rect(*extent, path + "/extent");
  if (const json* zero = Optional(value, "zeroPoint")) plan.zeroPoint = Point(*zero, path + "/zeroPoint");
  // Version 1 had no unit records: its documents measure in the setup's units.
  if (const json* unit = Optional(value, "unitRecord")) {
    if (version_ < 2) Fail(path + "/unitRecord", "version 1 files have no unit record");
    plan.unitRecord = UnitRecordValue(*unit, path + "/unitRecord");
  }
  if (const json* onion = Optional(value, "onionSkin")) {
    if (version_ < 8) Fail(path + "/onionSkin", "files before version 8 have no onion-skin range");
    Array(*onion, path + "/onionSkin", 3);
    plan.onionSkin.mode = int32_t(Integer((*onion)[0], path + "/onionSkin/0", 0, 1));
    plan.onionSkin.before = int16_t(Integer((*onion)[1], path + "/onionSkin/1", 0, INT16_MAX));
    plan.onionSkin.after = int16_t(Integer((*onion)[2], path + "/onionSkin/2", 0, INT16_MAX));
  }
  if (const json* layout = Optional(value, "pageLayout")) {
    if (version_ < 9) Fail(path + "/pageLayout", "files before version 9 have no page layout");
    plan.pageLayout = int32_t(Integer(*layout, path + "/pageLayout", 0, 3));
  }
  if (const json* grid = Optional(value, "deviceGrid")) {
    if (version_ < kDeviceGridVersion)
      Fail(path + "/deviceGrid", "files before version " + std::to_string(kDeviceGridVersion) + " have no device grid");
    plan.deviceFitting = Bool(*grid, path + "/deviceGrid");
  }
  if (const json* page = Optional(value, "currentPage")) {
    plan.currentPage = int(Integer(*page, path + "/currentPage", 0, int64_t(plan.pages.size()) - 1));
  }
  if (const json* scales = Optional(value, "drawingScales")) plan.scales = ReadScales(*scales, path + "/drawingScales");
  if (const json* ink = Optional(value, "currentFill")) {
    plan.currentFill = TableIndex(*ink, path + "/currentFill", inkCount_, "ink");
  }
  if (const json* ink = Optional(value, "currentPen")) {
    plan.currentPen = TableIndex(*ink, path + "/currentPen", inkCount_, "ink");
  }
  if (const json* layer = Optional(value, "currentLayer")) {
    const int64_t count = int64_t(plan.pages[size_t(plan.currentPage)].layers.size());
    if (count == 0) Fail(path + "/currentLayer", "the current page has no layers");
    plan.currentLayer = int(Integer(*layer, path + "/currentLayer", 0, count - 1));
  }
}

InkPlan Checker::InkValue(const json& value, const JsonPath& path) {
  Object(value, path, {"type", "name", "color", "data"});
  InkPlan ink;
  ink.name = NameValue(Required(value, path, "name"), path + "/name", kInkNameSize - 1);
  const json& type = Required(value, path, "type");
  if (type == "solid") {
    ink.type = kInkSolid;
    if (Optional(value, "data")) Fail(path + "/data", "a solid ink has a colour, not data");
    const ColorRecord color = Color(Required(value, path, "color"), path + "/color");
    ink.data.resize(sizeof color);
    std::memcpy(ink.data.data(), &color, sizeof color);
  } else {
    ink.type = Code(type, path + "/type");
    if (ink.type == kInkSolid) Fail(path + "/type", "a solid ink is written \"solid\"");
    if (Optional(value, "color")) Fail(path + "/color", "only a solid ink has a colour");
    ink.data = Bytes(Required(value, path, "data"), path + "/data");
    CheckInkData(ink.type, ink.data, bigEndian_, path + "/data");
    // Owners put their data in this host's byte order; none can be missing.
    if (bigEndian_ && ink.type > 0xFFFF && host_.tools().Find(ink.type) < 0) {
      Fail(path + "/type", "no loaded module owns '" + FourCCText(ink.type) + "' to read its big-endian data");
    }
  }
  return ink;
}

void Checker::PageValue(const json& value, const JsonPath& path, PagePlan& page, std::set<int>& held) {
  Object(value, path, {"name", "master", "type", "value", "rect", "layers", "link", "transition", "frameDuration"});
  page.name = NameValue(Required(value, path, "name"), path + "/name", kPageNameSize - 1);
  page.master = Int32(Required(value, path, "master"), path + "/master");
  page.type = Int32(Required(value, path, "type"), path + "/type");
  page.value = Int32(Required(value, path, "value"), path + "/value");
  page.rect = Rect(Required(value, path, "rect"), path + "/rect");
  if (const json* link = Optional(value, "link")) page.link = Int32(*link, path + "/link");
  if (const json* transition = Optional(value, "transition")) {
    page.transition = TransitionValue(*transition, path + "/transition");
  }
  if (const json* duration = Optional(value, "frameDuration")) {
    page.frameDuration = int16_t(Integer(*duration, path + "/frameDuration", 0, INT16_MAX));
  }
  const json& layers = Array(Required(value, path, "layers"), path + "/layers");
  for (size_t i = 0; i < layers.size(); ++i) {
    LayerValue(layers[i], path + "/layers/" + std::to_string(i), held, page.layers.emplace_back());
  }
}

void Checker::LayerValue(const json& value, const JsonPath& path, std::set<int>& held, LayerPlan& layer) {
  if (!value.is_object()) Fail(path, "expected an object, found " + TypeName(value));
  if (Optional(value, "layer") != nullptr) {
    layer = InstanceValue(value, path, held);
    return;
  }
  for (const auto& [key, member] : value.items()) {
    const JsonPath at = path + "/" + key;
    bool known = key == "name" || key == "password" || key == "passwordHash" || key == "color" || key == "objects" ||
                 key == "otherFlags" || key == "id" || key == "protectedBy";
    for (const NamedBit& named : LayerFlagNames()) known = known || key == named.name;
    if (!known) Fail(at, "unknown member");
  }
  if (const json* id = Optional(value, "id")) {
    layer.id = int(Integer(*id, path + "/id", 0, INT32_MAX));
    if (!layerIds_.insert(layer.id).second) Fail(path + "/id", "another layer has id " + std::to_string(layer.id));
    held.insert(layer.id);
  }
  layer.name = NameValue(Required(value, path, "name"), path + "/name", kLayerNameSize - 1);
  for (const NamedBit& named : LayerFlagNames()) {
    if (Bool(Required(value, path, named.name), path + "/" + named.name)) layer.flags |= named.bit;
  }
  if (const json* other = Optional(value, "otherFlags")) {
    const uint32_t bits = Word(*other, path + "/otherFlags");
    for (const NamedBit& named : LayerFlagNames()) {
      if (bits & named.bit) Fail(path + "/otherFlags", std::string("bit of '") + named.name + "' given again");
    }
    layer.flags |= bits;
  }
  // An older file's password in clear is hashed at once and never kept;
  // the same text gets the same hash, so layers that shared a password
  // still do.
  if (const json* hash = Optional(value, "passwordHash")) {
    layer.passwordHash = PasswordHashValue(*hash, path + "/passwordHash");
  } else if (const json* password = Optional(value, "password")) {
    layer.passwordHash = HashOfClearPassword(TextValue(*password, path + "/password"), path + "/password");
  }
  if (const json* protector = Optional(value, "protectedBy")) {
    if (!(layer.flags & kLayerProtected)) Fail(path + "/protectedBy", "only a protected layer has a protector");
    layer.protector = Code(*protector, path + "/protectedBy");
  }
  if (const json* color = Optional(value, "color")) layer.color = Color(*color, path + "/color");
  const json& objects = Array(Required(value, path, "objects"), path + "/objects");
  layer.objects.reserve(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    ObjectValue(objects[i], path + "/objects/" + std::to_string(i), layer.objects.emplace_back());
  }
}

LayerPlan Checker::InstanceValue(const json& value, const JsonPath& path, std::set<int>& held) {
  Object(value, path, {"layer", "visible", "printable", "grayed"});
  LayerPlan instance;
  instance.instanceOf = int(Integer(Required(value, path, "layer"), path + "/layer", 0, INT32_MAX));
  if (!layerIds_.count(instance.instanceOf)) {
    Fail(path + "/layer", "no earlier layer has id " + std::to_string(instance.instanceOf));
  }
  if (!held.insert(instance.instanceOf).second) {
    Fail(path + "/layer", "the page holds layer " + std::to_string(instance.instanceOf) + " already");
  }
  for (const NamedBit& named : LayerFlagNames()) {
    if ((named.bit & kInstanceFlags) == 0) continue;
    if (Bool(Required(value, path, named.name), path + "/" + named.name)) instance.flags |= named.bit;
  }
  return instance;
}

std::string Checker::HashOfClearPassword(std::string text, const JsonPath& path) {
  if (text.empty()) return {};
  auto it = std::find_if(clearPasswords_.begin(), clearPasswords_.end(),
                         [&text](const auto& known) { return known.first == text; });
  std::string hash = it != clearPasswords_.end() ? it->second : HashPassword(text);
  if (it == clearPasswords_.end() && !hash.empty()) clearPasswords_.emplace_back(text, hash);
  explicit_bzero(text.data(), text.size());
  if (hash.empty()) Fail(path, "the password could not be hashed");
  return hash;
}

uint32_t Checker::Flags(const json& value, const JsonPath& path) {
  Array(value, path);
  uint32_t flags = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const JsonPath at = path + "/" + std::to_string(i);
    if (value[i].is_string()) {
      bool found = false;
      for (const NamedBit& named : ObjectFlagNames()) {
        if (value[i] == named.name) flags |= named.bit, found = true;
      }
      if (!found) Fail(at, "unknown flag '" + value[i].get<std::string>() + "'");
    } else {
      const uint32_t bit = Word(value[i], at);
      if (bit == 0 || (bit & (bit - 1)) != 0) Fail(at, "expected a flag name or one bit");
      flags |= bit;
    }
  }
  return flags;
}

int Checker::TableIndex(const json& value, const JsonPath& path, size_t count, const char* what) {
  const int64_t index = Integer(value, path, INT32_MIN, INT32_MAX);
  if (index < 0 || size_t(index) >= count) {
    Fail(path,
         "no " + std::string(what) + " " + std::to_string(index) + " (the file has " + std::to_string(count) + ")");
  }
  return int(index);
}

void Checker::ObjectValue(const json& value, const JsonPath& path, ObjectPlan& plan) {
  ObjectHead(value, path, plan);
  if (const json* linked = Optional(value, "linkedObject")) {
    if (plan.link >= 0) Fail(path + "/linkedObject", "an object links to one object only");
    ObjectValue(*linked, path + "/linkedObject", plan.stored.Edit().linkedObject.emplace_back());
  }
  if (const json* transparency = Optional(value, "transparencyObject")) {
    const JsonPath at = path + "/transparencyObject";
    if (version_ < 6) Fail(at, "transparency objects come with version 6");
    ObjectPlan& made = plan.stored.Edit().transparencyObject.emplace_back();
    ObjectValue(*transparency, at, made);
    if (!made.stored.get().transparencyObject.empty()) {
      Fail(at + "/transparencyObject", "a transparency object has none of its own");
    }
  }
  if (const json* members = ObjectMiddle(value, path, plan)) {
    plan.members.reserve(members->size());
    for (size_t i = 0; i < members->size(); ++i) {
      ObjectValue((*members)[i], path + "/members/" + std::to_string(i), plan.members.emplace_back());
    }
  }
  ObjectTail(value, path, plan);
}

[[gnu::noinline]] void Checker::ObjectHead(const json& value, const JsonPath& path, ObjectPlan& plan) {
  Object(value, path,
         {"kind",
          "bounds",
          "frame",
          "flags",
          "word32",
          "word44",
          "fill",
          "pen",
          "stroke",
          "points",
          "cornerRadii",
          "arc",
          "fields",
          "name",
          "owner",
          "transform",
          "fillMatrix",
          "penMatrix",
          "id",
          "link",
          "record",
          "tagged",
          "members",
          "plugin",
          "content",
          "linkedObject",
          "fillGeometry",
          "fillBox",
          "penGeometry",
          "penBox",
          "pluginSize",
          "byteOrder",
          "grid",
          "guides",
          "attributes",
          "sections",
          "transparencyObject",
          "penOffset",
          "baseBounds"});
  const int32_t kind = Int32(Required(value, path, "kind"), path + "/kind");
  if (!IsKnownKind(kind)) Fail(path + "/kind", "unknown object kind " + std::to_string(kind));
  plan.kind = kind;
  ObjectHeader& header = plan.header;
  header.bounds = Rect(Required(value, path, "bounds"), path + "/bounds");
  header.frame = Rect(Required(value, path, "frame"), path + "/frame");
  if (const json* flags = Optional(value, "flags")) header.flags = Flags(*flags, path + "/flags");
  if (const json* word = Optional(value, "word32")) header.word32 = Word(*word, path + "/word32");
  if (const json* word = Optional(value, "word44")) header.word44 = Word(*word, path + "/word44");
  if (const json* ink = Optional(value, "fill")) plan.fill = TableIndex(*ink, path + "/fill", inkCount_, "ink");
  if (const json* ink = Optional(value, "pen")) plan.pen = TableIndex(*ink, path + "/pen", inkCount_, "ink");
  if (const json* stroke = Optional(value, "stroke")) {
    plan.stroke = TableIndex(*stroke, path + "/stroke", strokeCount_, "stroke");
  }
  if (const json* points = Optional(value, "points")) {
    const JsonPath at = path + "/points";
    if (kind != kObjectLine && kind != kObjectPolygon && kind != kObjectBezier) {
      Fail(at, "only lines, polygons and Bezier paths have points");
    }
    Array(*points, at);
    plan.points.reserve(points->size());
    for (size_t i = 0; i < points->size(); ++i)
      plan.points.push_back(Point((*points)[i], at + "/" + std::to_string(i)));
    if (kind == kObjectLine && plan.points.size() != 2) Fail(at, "a line has 2 points");
    if (kind == kObjectBezier && plan.points.size() % 4 != 0) Fail(at, "a Bezier path has 4 points a segment");
    plan.hasPoints = true;
  }
  if (const json* radii = Optional(value, "cornerRadii")) plan.cornerRadii = Point(*radii, path + "/cornerRadii");
  if (const json* offset = Optional(value, "penOffset")) {
    if (version_ < kPenOffsetVersion) Fail(path + "/penOffset", "files before version 11 have no pen offset");
    plan.penOffset = FixedValue(*offset, path + "/penOffset");
  }
  if (auto layout = ReadLayout(value, path, "fill")) plan.extras.Edit().fillLayout = layout;
  if (auto layout = ReadLayout(value, path, "pen")) plan.extras.Edit().penLayout = layout;
  if (const json* fields = Optional(value, "fields")) Fields(*fields, path + "/fields", plan);
  if (const json* arc = Optional(value, "arc")) {
    const JsonPath at = path + "/arc";
    if (kind != kObjectArc) Fail(at, "only arcs have an arc");
    Object(*arc, at, {"start", "sweep"});
    std::map<uint32_t, int32_t>& fields = plan.extras.Edit().fields;
    fields[kFieldArcStart] = FixedValue(Required(*arc, at, "start"), at + "/start");
    fields[kFieldArcSweep] = FixedValue(Required(*arc, at, "sweep"), at + "/sweep");
  }
  if (const json* name = Optional(value, "name"))
    plan.extras.Edit().name = NameValue(*name, path + "/name", kObjectNameSize - 1);
  if (const json* owner = Optional(value, "owner")) plan.owner = Code(*owner, path + "/owner");
  if (const json* attributes = Optional(value, "attributes")) {
    const JsonPath at = path + "/attributes";
    Object(*attributes, at, {"level", "option"});
    plan.extras.Edit().attributes =
        DrawingObject::Attributes{Int32(Required(*attributes, at, "level"), at + "/level"),
                                  Int32(Required(*attributes, at, "option"), at + "/option")};
  }
  if (const json* m = Optional(value, "transform")) plan.extras.Edit().transform = MatrixValue(*m, path + "/transform");
  if (const json* base = Optional(value, "baseBounds")) {
    if (version_ < kBaseBoundsVersion) Fail(path + "/baseBounds", "files before version 13 have no base bounds");
    plan.extras.Edit().baseBounds = Rect(*base, path + "/baseBounds");
  }
  if (const json* m = Optional(value, "fillMatrix"))
    plan.extras.Edit().fillMatrix = MatrixValue(*m, path + "/fillMatrix");
  if (const json* m = Optional(value, "penMatrix")) plan.extras.Edit().penMatrix = MatrixValue(*m, path + "/penMatrix");
  if (const json* id = Optional(value, "id")) {
    plan.id = int(Integer(*id, path + "/id", 0, INT32_MAX));
    if (!ids_.insert(plan.id).second) Fail(path + "/id", "another object has id " + std::to_string(plan.id));
    objectIds_.insert(plan.id);
  }
  if (const json* link = Optional(value, "link")) {
    plan.link = int(Integer(*link, path + "/link", 0, INT32_MAX));
    links_.emplace_back(plan.link, (path + "/link").Text());
  }
}

[[gnu::noinline]] const json* Checker::ObjectMiddle(const json& value, const JsonPath& path, ObjectPlan& plan) {
  const int32_t kind = plan.kind;
  if (const json* tagged = Optional(value, "tagged")) Tagged(*tagged, path + "/tagged", plan);
  const json* record = Optional(value, "record");
  const json* members = Optional(value, "members");
  const json* plugin = Optional(value, "plugin");
  if (members && !IsGroupKind(kind)) Fail(path + "/members", "only groups and composites have members");
  if (plugin && kind != kObjectPlugin) Fail(path + "/plugin", "only plug-in objects have plug-in data");
  // The guide store's objects are the host's own: their data is their record.
  const bool guideStore = kind == kObjectPlugin && IsGuideStoreOwner(plan.owner);
  if (record && (IsGroupKind(kind) || (kind == kObjectPlugin && !guideStore))) {
    Fail(path + "/record", "a group keeps its members and a plug-in object its owner's data, not a record");
  }
  if (plugin && guideStore) Fail(path + "/plugin", "the host keeps the guide store's data as a record");
  if (record) plan.stored.Edit().record = Bytes(*record, path + "/record");
  if (guideStore) {
    ReadGuideStore(value, path, plan.owner, version_, plan.stored.Edit().record);
  } else if (Optional(value, "grid") != nullptr || Optional(value, "guides") != nullptr ||
             Optional(value, "sections") != nullptr) {
    Fail(path, "only a page's guide store objects keep a grid, guides or sections");
  }
  if (!IsGroupKind(kind)) return nullptr;
  if (members == nullptr) Fail(path + "/members", "missing");
  return &Array(*members, path + "/members");
}

[[gnu::noinline]] void Checker::ObjectTail(const json& value, const JsonPath& path, ObjectPlan& plan) {
  const int32_t kind = plan.kind;
  const bool guideStore = kind == kObjectPlugin && IsGuideStoreOwner(plan.owner);
  const json* plugin = Optional(value, "plugin");
  const json* pluginSize = Optional(value, "pluginSize");
  const json* byteOrder = Optional(value, "byteOrder");
  if (pluginSize && kind != kObjectPlugin) Fail(path + "/pluginSize", "only plug-in objects have plug-in data");
  if (byteOrder && kind != kObjectPlugin) Fail(path + "/byteOrder", "only a plug-in object's data has a byte order");
  if (kind == kObjectPlugin && !guideStore) {
    // An owner that is not loaded leaves its object as it is stored.
    if (plan.owner == 0) Fail(path + "/owner", "a plug-in object needs its owner");
    if (plugin == nullptr && (pluginSize || byteOrder))
      Fail(path + "/plugin", "missing, though its size or byte order is given");
    ObjectPlan::Stored& stored = plan.stored.Edit();
    stored.pluginStored = plugin != nullptr;
    if (plugin) stored.pluginData = Bytes(*plugin, path + "/plugin");
    if (pluginSize) {
      const int64_t size = Integer(*pluginSize, path + "/pluginSize", 0, INT32_MAX);
      if (uint64_t(size) != stored.pluginData.size()) {
        Fail(path + "/pluginSize",
             "the data holds " + std::to_string(stored.pluginData.size()) + " bytes, not " + std::to_string(size));
      }
    }
    if (byteOrder) stored.bigEndian = BigEndian(*byteOrder, path + "/byteOrder");
  }
  const json* content = Optional(value, "content");
  if (content || KindNeedsCodec(kind)) {
    if (FindObjectContentCodec(int16_t(kind)) == nullptr) {
      Fail(path + (content ? "/content" : "/kind"), "no content codec for kind " + std::to_string(kind));
    }
    if (content == nullptr) Fail(path + "/content", "missing");
    plan.stored.Edit().content = content;
  }
}

void Checker::Fields(const json& value, const JsonPath& path, ObjectPlan& plan) {
  if (!value.is_object()) Fail(path, "expected an object, found " + TypeName(value));
  for (const auto& [key, member] : value.items()) {
    const JsonPath at = path + "/" + key;
    size_t used = 0;
    unsigned long selector = 0;
    try {
      selector = std::stoul(key, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used == 0 || used != key.size() || selector > UINT32_MAX || key[0] == '-' || key[0] == '+') {
      Fail(at, "a field's key is its selector as a decimal number");
    }
    switch (selector) {
      case kFieldDataSize:
      case kFieldTagAlt:
      case kFieldOwner:
      case kFieldLink:
      case kFieldGroup: Fail(at, "this field is kept by a member of its own");
      default: break;
    }
    if (plan.kind == kObjectArc && (selector == kFieldArcStart || selector == kFieldArcSweep)) {
      Fail(at, "an arc keeps this field in \"arc\"");
    }
    plan.extras.Edit().fields[uint32_t(selector)] = Int32(member, at);
  }
}

void Checker::Tagged(const json& value, const JsonPath& path, ObjectPlan& plan) {
  Array(value, path);
  std::set<std::pair<uint32_t, int32_t>> keys;
  for (size_t i = 0; i < value.size(); ++i) {
    const JsonPath at = path + "/" + std::to_string(i);
    Object(value[i], at, {"tag", "kind", "data"});
    TaggedBlock block;
    block.tag = Code(Required(value[i], at, "tag"), at + "/tag");
    block.kind = Int32(Required(value[i], at, "kind"), at + "/kind");
    block.bytes = Bytes(Required(value[i], at, "data"), at + "/data");
    if (!keys.insert({block.tag, block.kind}).second) Fail(at, "another block has this tag and kind");
    plan.extras.Edit().tagged.push_back(std::move(block));
  }
}

}  // namespace lm::host::docfile

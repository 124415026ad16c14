// Writing the host's document file (host/document_file.h). The JSON is made
// first, so a plug-in owner or a codec that fails leaves the disk alone; its
// text then goes to a temporary file that replaces the target. The objects
// are the bulk of a document: each top-level object's text is put aside
// (document_file_spill.h) as soon as it is made and its JSON values freed,
// and the layers' lists are read back into their places as the rest of the
// text is written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "document_file_guides.h"
#include "document_file_indent.h"
#include "document_file_layout.h"
#include "document_file_paint.h"
#include "document_file_spill.h"
#include "document_file_values.h"
#include "document_purge.h"
#include "host/document_file.h"
#include "host/document_file_codecs.h"
#include "host/document_file_format.h"
#include "host/document_file_points.h"
#include "host/document_file_tables.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "host/pipes.h"
#include "host/text_layout.h"
#include "host/tools.h"
#include "platform/staged_file.h"

namespace lm::host {
namespace {

using nlohmann::json;
using namespace docfile;

// The text of a value compact. Text that is not UTF-8 (a name read from a
// file of another code page) is saved with U+FFFD for each bad byte, and the
// user told so once (`told`), instead of the save failing.
std::string Dumped(const json& value, bool& told) {
  try {
    return value.dump();
  } catch (const json::type_error&) {
    if (!told) std::fprintf(stderr, "lumaro: text that is not UTF-8 is saved with U+FFFD in place of its bad bytes\n");
    told = true;
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

json FlagsJson(uint32_t flags) {
  json out = json::array();
  for (const NamedBit& named : ObjectFlagNames()) {
    if (flags & named.bit) out.push_back(named.name);
    flags &= ~named.bit;
  }
  for (uint32_t bit = 1; bit != 0; bit <<= 1) {
    if (flags & bit) out.push_back(bit);
  }
  return out;
}

// The writer is the file's table of inks and strokes while it writes, so
// that owners can store references to them by their place.
class Writer : public DocumentFileTables {
 public:
  Writer(Host& host, Document& document, DeferredTexts& deferred, bool& told)
      : host_(host),
        docs_(host.documents()),
        document_(document),
        deferred_(deferred),
        told_(told),
        tables_(docs_, *this) {}

  // One object in the file's form, with the inks and strokes it uses.
  json Flatten(const DrawingObject& object) {
    json out{{"format", kFormatName}, {"version", kFormatVersion}};
    out["object"] = ObjectJson(object, "/object");
    out["inks"] = std::move(inks_);
    // Strokes name dashes by their place in the document's table: a dashed
    // object carries the table, or its picture could not be made again.
    if (!document_.dashes.empty()) out["dashes"] = DashesJson(document_.dashes);
    out["strokes"] = std::move(strokes_);
    // What of the document's sections the object names (its text's styles)
    // travels with it, so that it means the same in another document.
    for (const auto& [name, codec] : DocumentSections()) {
      if (codec.saveUsed == nullptr) continue;
      json section;
      codec.saveUsed(host_, document_, object, section);
      if (!section.is_null()) out[name] = std::move(section);
    }
    return out;
  }

  // The document, its layers' objects put aside in `spill`.
  json Write(TextSpill& spill) {
    spill_ = &spill;
    std::set<LayerRef> collected;
    for (PageRef page : document_.pages) {
      for (LayerRef layer : docs_.FindPage(page)->layers) {
        if (!collected.insert(layer).second) continue;
        for (ObjectRef object : docs_.FindLayer(layer)->objects) Collect(object);
      }
    }
    CollectAttachments();
    NumberLinkTargets();
    json out{{"format", kFormatName}, {"version", kFormatVersion}, {"document", Settings()}};
    for (const auto& [name, codec] : DocumentSections()) {
      json section;
      std::string problem;
      if (!codec.save(host_, document_, section, problem)) throw DocumentFileError("/" + name, problem);
      if (!section.is_null()) out[name] = std::move(section);
    }
    json pages = json::array();
    for (size_t i = 0; i < document_.pages.size(); ++i) {
      pages.push_back(PageJson(*docs_.FindPage(document_.pages[i]), "/pages/" + std::to_string(i)));
    }
    out["pages"] = std::move(pages);
    // The current attributes are inks like the objects'.
    if (docs_.FindInk(document_.currentFill)) out["document"]["currentFill"] = InkIndex(document_.currentFill);
    if (docs_.FindInk(document_.currentPen)) out["document"]["currentPen"] = InkIndex(document_.currentPen);
    if (json macros = MacroSetJson(document_.macros); !macros.empty()) out["macros"] = std::move(macros);
    out["inks"] = std::move(inks_);
    if (!document_.dashes.empty()) out["dashes"] = DashesJson(document_.dashes);
    out["strokes"] = std::move(strokes_);
    // The owners write their streams first: asked for them, an owner may
    // still mend the bytes of its document blocks.
    json streams = Streams();
    if (document_.blocks.blocks().size() > 0) {
      const std::vector<uint8_t> bytes = document_.blocks.Serialize();
      out["blocks"] = EncodeBase64(bytes.data(), bytes.size());
    }
    if (!streams.empty()) out["streams"] = std::move(streams);
    if (!attachments_.empty()) out["attachments"] = AttachmentsJson();
    return out;
  }

 private:
  // The objects the file holds, and which of them links name, so that links
  // to objects outside the file are left out rather than left dangling.
  void Collect(ObjectRef ref) {
    const DrawingObject* object = docs_.FindObject(ref);
    if (object == nullptr || object->kind() == kObjectRemovedText) return;
    walked_.insert(ref);
    order_.push_back(ref);
    for (ObjectRef member : object->members) Collect(member);
    if (object->linked != kNoObject) linkTargets_.insert(object->linked);
    if (const std::optional<TextLinkData> link = StoredLinkOf(object->extras().text)) {
      for (ObjectRef neighbour : {link->previous, link->next}) {
        if (neighbour > 0) linkTargets_.insert(neighbour);
      }
    }
  }

  // The attachments whose members are in the file; their members get ids.
  // One that ties none of them together (its members all left the file, as
  // when an undo took them out) is not written.
  void CollectAttachments() {
    std::vector<Attachment*> all = docs_.attachments().OfDocument(document_.ref);
    for (bool grew = true; grew;) {
      grew = false;
      for (Attachment* attachment : all) {
        if (inFile_.count(attachment->ref) || MembersInFile(*attachment).empty()) continue;
        inFile_.insert(attachment->ref);
        grew = true;
      }
    }
    for (Attachment* attachment : all) {
      if (inFile_.count(attachment->ref)) attachments_.push_back(attachment);
    }
    for (const Attachment* attachment : attachments_) {
      for (ObjectRef member : MembersInFile(*attachment)) {
        if (walked_.count(member)) linkTargets_.insert(member);
      }
    }
  }

  std::vector<ObjectRef> MembersInFile(const Attachment& attachment) const {
    std::vector<ObjectRef> out;
    for (ObjectRef member : attachment.members) {
      if (walked_.count(member) || inFile_.count(member)) out.push_back(member);
    }
    return out;
  }

  void NumberLinkTargets() {
    int next = 0;
    for (ObjectRef walked : order_) {
      if (linkTargets_.count(walked)) ids_[walked] = next++;
    }
    for (const Attachment* attachment : attachments_) ids_[attachment->ref] = next++;
  }

  json AttachmentsJson() {
    json out = json::array();
    for (size_t i = 0; i < attachments_.size(); ++i) {
      const Attachment& attachment = *attachments_[i];
      json item{{"id", LinkId(attachment.ref)},
                {"owner", CodeJson(attachment.owner)},
                {"mask", attachment.eventMask},
                {"key", attachment.key}};
      json members = json::array();
      for (ObjectRef member : MembersInFile(attachment)) members.push_back(LinkId(member));
      item["members"] = std::move(members);
      const std::vector<std::byte> data = DataForFile(attachment);
      if (!data.empty()) item["data"] = EncodeBase64(data);
      if (attachment.suspended > 0) item["suspended"] = attachment.suspended;
      if (attachment.detached) item["detached"] = true;
      out.push_back(std::move(item));
    }
    return out;
  }

  // The owner maps the references its data holds to the file's ids, on a
  // copy that the attachment holds while it does; an owner that is not
  // loaded left the data as the file gave it.
  std::vector<std::byte> DataForFile(const Attachment& attachment) {
    Attachment* live = docs_.attachments().Find(attachment.ref);
    if (live == nullptr || live->data.empty() || host_.tools().Find(live->owner) < 0) return attachment.data;
    std::vector<ObjectRefPair> pairs;
    for (const auto& [ref, id] : ids_) pairs.push_back({ref, id});
    const ObjectRefMap map{int32_t(pairs.size()), pairs.data()};
    const std::vector<std::byte> original = live->data;
    ObjectsDuplicatedRecord remap{live->ref, kRemapForWrite, &map};
    docs_.attachments().Deliver(*live, TM_OBJECTS_DUPLICATED, &remap);
    Attachment* after = docs_.attachments().Find(attachment.ref);
    if (after == nullptr) return original;
    std::vector<std::byte> mapped = std::move(after->data);
    after->data = original;
    return mapped;
  }

  int LinkId(ObjectRef ref) {
    auto it = ids_.find(ref);
    return it == ids_.end() ? -1 : it->second;
  }

  json Settings() {
    const DocumentSetup& setup = document_.setup;
    json out{{"kind", NamedOrNumber(DocumentKindNames(), document_.kind)},
             {"layout", NamedOrNumber(LayoutNames(), setup.layoutType)},
             {"units", NamedOrNumber(UnitNames(), setup.units)},
             {"pageSize", json::array({FixedJson(setup.pageWidth), FixedJson(setup.pageHeight)})},
             {"facingPages", setup.facingPages},
             {"margins", RectJson(setup.margins)},
             {"animation", setup.animation},
             {"color", ColorJson(setup.color)}};
    if (!AllZero(setup.reserved, sizeof setup.reserved)) {
      out["reserved"] = json::array({setup.reserved[0], setup.reserved[1], setup.reserved[2], setup.reserved[3]});
    }
    if (document_.transform) out["transform"] = MatrixJson(*document_.transform);
    if (document_.extent != FixedRect{}) out["extent"] = RectJson(document_.extent);
    if (document_.zeroPoint != FixedPoint{}) out["zeroPoint"] = PointJson(document_.zeroPoint);
    if (const auto& unit = document_.unitRecord) {
      out["unitRecord"] = {{"unit", unit->unit},
                           {"places", unit->places},
                           {"words", json::array({unit->words[0], unit->words[1]})},
                           {"word8", unit->word8},
                           {"scale", FixedJson(unit->scale)},
                           {"name", NameJson(std::string(unit->name, strnlen(unit->name, sizeof unit->name)))}};
    }
    if (const OnionSkinRange& onion = document_.onionSkin; onion.mode != 0 || onion.before != 0 || onion.after != 0)
      out["onionSkin"] = json::array({onion.mode, onion.before, onion.after});
    if (document_.pageLayout != 0) out["pageLayout"] = document_.pageLayout;
    if (document_.deviceFitting) out["deviceGrid"] = true;
    if (!document_.scales.empty()) out["drawingScales"] = ScalesJson(document_.scales);
    const auto page = std::find(document_.pages.begin(), document_.pages.end(), document_.currentPage);
    if (page != document_.pages.end()) {
      out["currentPage"] = page - document_.pages.begin();
      const auto& layers = docs_.FindPage(*page)->layers;
      const auto layer = std::find(layers.begin(), layers.end(), document_.currentLayer);
      if (layer != layers.end()) out["currentLayer"] = layer - layers.begin();
    }
    return out;
  }

  json PageJson(const Page& page, const JsonPath& path) {
    json layers = json::array();
    for (size_t i = 0; i < page.layers.size(); ++i) {
      const Layer& layer = *docs_.FindLayer(page.layers[i]);
      // A layer on several pages is written whole on the first of them.
      auto written = layerIds_.find(layer.ref);
      if (written != layerIds_.end()) {
        json instance{{"layer", written->second}};
        for (const NamedBit& named : LayerFlagNames()) {
          if (named.bit & kInstanceFlags) instance[named.name] = (layer.FlagsOn(page.ref) & named.bit) != 0;
        }
        layers.push_back(std::move(instance));
        continue;
      }
      json out = LayerJson(layer, page.ref, path + "/layers/" + std::to_string(i));
      if (layer.instances.size() > 1) {
        const int id = int(layerIds_.size());
        layerIds_[layer.ref] = id;
        out["id"] = id;
      }
      layers.push_back(std::move(out));
    }
    json out{{"name", NameJson(page.name)}, {"master", page.master},       {"type", page.type},
             {"value", page.value},         {"rect", RectJson(page.rect)}, {"layers", std::move(layers)}};
    if (page.masterLink != 0) out["link"] = page.masterLink;
    if (!IsDefaultTransition(page.transition)) out["transition"] = TransitionJson(page.transition);
    if (page.frameDuration != kDefaultFrameDuration) out["frameDuration"] = page.frameDuration;
    return out;
  }

  json LayerJson(const Layer& layer, PageRef page, const JsonPath& path) {
    json out{{"name", NameJson(layer.name)}};
    uint32_t flags = layer.FlagsOn(page);
    for (const NamedBit& named : LayerFlagNames()) {
      out[named.name] = (flags & named.bit) != 0;
      flags &= ~named.bit;
    }
    if (flags != 0) out["otherFlags"] = flags;
    if ((layer.flags & kLayerProtected) && layer.protector != 0) out["protectedBy"] = CodeJson(layer.protector);
    if (!layer.passwordHash.empty()) out["passwordHash"] = layer.passwordHash;
    if (!AllZero(&layer.color, sizeof layer.color)) out["color"] = ColorJson(layer.color);
    // Each object's text goes aside whole, the values it deferred written
    // into it and forgotten, the long texts left to their sources (which
    // read the document as it stands when the file is written); the list
    // stands in the layer's place as a deferred value.
    const size_t from = spill_->size();
    size_t count = 0;
    const TextSink put = [spill = spill_](const char* piece, size_t size) { spill->Put(piece, size); };
    const DeferredTexts::TextAside later = [spill = spill_](const TextSource& source) { spill->PutSource(source); };
    // Frames that wait in the undo history are no part of the document.
    for (ObjectRef ref : layer.objects) {
      const DrawingObject& object = *docs_.FindObject(ref);
      if (object.kind() == kObjectRemovedText) continue;
      const DeferredTexts::Count before = deferred_.Deferred();
      const std::string text = Dumped(ObjectJson(object, path + "/objects/" + std::to_string(count)), told_);
      if (count++ > 0) put(",", 1);
      deferred_.Write(text, -1, put, later);
      deferred_.Forget(before);
    }
    out["objects"] =
        deferred_.DeferJson([spill = spill_, from, to = spill_->size()](const JsonPlace&, const TextSink& sink) {
          sink("[", 1);
          spill->Read(from, to, sink);
          sink("]", 1);
        });
    return out;
  }

  int32_t InkIndex(InkRef ref) override {
    auto it = inkIndex_.find(ref);
    if (it != inkIndex_.end()) return it->second;
    if (docs_.FindInk(ref) == nullptr) return -1;
    const Ink& ink = *docs_.FindInk(ref);
    json out{{"name", NameJson(ink.name)}};
    if (ink.type == kInkSolid) {
      out["type"] = "solid";
      ColorRecord color{};
      std::memcpy(&color, ink.data.data(), std::min(ink.data.size(), sizeof color));
      out["color"] = ColorJson(color);
    } else {
      out["type"] = CodeJson(ink.type);
      out["data"] = EncodeBase64(ink.data);
    }
    inks_.push_back(std::move(out));
    return inkIndex_[ref] = int(inks_.size() - 1);
  }

  int32_t StrokeIndex(StrokeRef ref) override {
    auto it = strokeIndex_.find(ref);
    if (it != strokeIndex_.end()) return it->second;
    if (docs_.FindStroke(ref) == nullptr) return -1;
    json out = StrokeJson(*docs_.FindStroke(ref));
    strokes_.push_back(std::move(out));
    return strokeIndex_[ref] = int(strokes_.size() - 1);
  }

  InkRef InkAt(int32_t) const override { return kNoInk; }
  StrokeRef StrokeAt(int32_t) const override { return kNoStroke; }

  // An object and its members, which nest as deeply as its groups: the frame
  // that recurses holds little, the members' JSON is made in frames that end
  // before it goes down. The parts are made in this order, which is the
  // order the inks and strokes they use enter the file's tables.
  json ObjectJson(const DrawingObject& object, const JsonPath& path) {
    json out = ObjectFieldsJson(object);
    if (walked_.count(object.linked)) {
      out["link"] = LinkId(object.linked);
    } else if (const DrawingObject* linked = docs_.FindObject(object.linked);
               linked != nullptr && !linked->placed() && nested_.insert(linked->ref).second) {
      // An object on no layer that only this link reaches goes with it.
      out["linkedObject"] = ObjectJson(*linked, path + "/linkedObject");
    }
    if (const DrawingObject* transparency = docs_.FindObject(object.transparency)) {
      out["transparencyObject"] = ObjectJson(*transparency, path + "/transparencyObject");
    }
    if (!object.extras().tagged.empty()) out["tagged"] = TaggedJson(object);
    if (IsGroupKind(object.kind())) {
      json members = json::array();
      for (size_t i = 0; i < object.members.size(); ++i) {
        members.push_back(ObjectJson(*docs_.FindObject(object.members[i]), path + "/members/" + std::to_string(i)));
      }
      out["members"] = std::move(members);
    } else {
      ObjectDataJson(object, path, out);
    }
    ObjectContentJson(object, path, out);
    return out;
  }

  [[gnu::noinline]] json ObjectFieldsJson(const DrawingObject& object) {
    const ObjectHeader& header = object.header;
    const int32_t kind = object.kind();
    json out{{"kind", kind}, {"bounds", RectJson(header.bounds)}, {"frame", RectJson(header.frame)}};
    if (header.flags != 0) out["flags"] = FlagsJson(header.flags);
    if (header.word32 != 0) out["word32"] = header.word32;
    if (header.word44 != 0) out["word44"] = header.word44;
    if (docs_.FindInk(header.fillInk)) out["fill"] = InkIndex(header.fillInk);
    if (docs_.FindInk(header.penInk)) out["pen"] = InkIndex(header.penInk);
    if (docs_.FindStroke(header.stroke)) out["stroke"] = StrokeIndex(header.stroke);
    if (!object.points.empty()) {
      // The text of a drawing's points is most of its file: it is made from
      // them as it is written, not held as JSON values. They are taken as
      // they are now, as the rest of the object is.
      out["points"] = deferred_.DeferJson([points = object.points](const JsonPlace& place, const TextSink& sink) {
        WritePointsJson(points, place, sink);
      });
    }
    if (object.cornerRadii != FixedPoint{}) out["cornerRadii"] = PointJson(object.cornerRadii);
    if (object.penOffset != 0) out["penOffset"] = FixedJson(object.penOffset);
    json fields = json::object();
    for (const auto& [selector, value] : object.extras().fields) {
      if (kind == kObjectArc && (selector == kFieldArcStart || selector == kFieldArcSweep)) continue;
      fields[std::to_string(selector)] = value;
    }
    if (kind == kObjectArc) {
      auto field = [&object](uint32_t selector) {
        auto it = object.extras().fields.find(selector);
        return it == object.extras().fields.end() ? 0 : it->second;
      };
      out["arc"] = json{{"start", FixedJson(field(kFieldArcStart))}, {"sweep", FixedJson(field(kFieldArcSweep))}};
    }
    if (!fields.empty()) out["fields"] = std::move(fields);
    if (!object.extras().name.empty()) out["name"] = NameJson(object.extras().name);
    if (object.owner != 0) out["owner"] = CodeJson(object.owner);
    if (object.extras().attributes)
      out["attributes"] =
          json{{"level", object.extras().attributes->level}, {"option", object.extras().attributes->option}};
    if (object.extras().transform) out["transform"] = MatrixJson(*object.extras().transform);
    if (object.extras().baseBounds) out["baseBounds"] = RectJson(*object.extras().baseBounds);
    if (object.extras().fillMatrix) out["fillMatrix"] = MatrixJson(*object.extras().fillMatrix);
    if (object.extras().penMatrix) out["penMatrix"] = MatrixJson(*object.extras().penMatrix);
    WriteLayout(object.extras().fillLayout, "fill", out);
    WriteLayout(object.extras().penLayout, "pen", out);
    if (const int id = LinkId(object.ref); id >= 0) out["id"] = id;
    return out;
  }

  [[gnu::noinline]] static json TaggedJson(const DrawingObject& object) {
    json tagged = json::array();
    for (const TaggedBlock& block : object.extras().tagged) {
      tagged.push_back(json{{"tag", CodeJson(block.tag)}, {"kind", block.kind}, {"data", EncodeBase64(block.bytes)}});
    }
    return tagged;
  }

  // The data of an object that is not a group: its owner's, the guides' or its record.
  [[gnu::noinline]] void ObjectDataJson(const DrawingObject& object, const JsonPath& path, json& out) {
    const int32_t kind = object.kind();
    if (kind == kObjectPlugin && !IsGuideStoreObject(object)) {
      const std::vector<uint8_t> data = OwnerData(object, path);
      out["plugin"] = EncodeBase64(data.data(), data.size());
      out["pluginSize"] = data.size();
      if (object.extras().opaque && object.extras().opaque->bigEndian != (std::endian::native == std::endian::big)) {
        out["byteOrder"] = object.extras().opaque->bigEndian ? "big" : "little";
      }
    } else if (IsGuideStoreObject(object) && GuideStoreJson(object, out)) {
      // The grid and the guides are written readable.
    } else if (!object.record.empty()) {
      out["record"] = EncodeBase64(object.record);
    }
  }

  [[gnu::noinline]] void ObjectContentJson(const DrawingObject& object, const JsonPath& path, json& out) {
    const int32_t kind = object.kind();
    if (const ObjectContentCodec* codec = FindObjectContentCodec(int16_t(kind))) {
      json content = json::object();
      codec->save(host_, object, content);
      // A linked frame names its neighbours by their ids in the file; one
      // the file does not hold is left out.
      if (content.contains("shape") && content["shape"].contains("link")) {
        json& link = content["shape"]["link"];
        for (const char* side : {"previous", "next"}) {
          const int id = LinkId(link[side].get<ObjectRef>());
          if (id >= 0) {
            link[side] = id;
          } else {
            link.erase(side);
          }
        }
      }
      out["content"] = std::move(content);
    } else if (KindNeedsCodec(kind)) {
      throw DocumentFileError(path.Text(), "no content codec for kind " + std::to_string(kind));
    }
  }

  // The settings stream of each document block whose owner is loaded and
  // answers for it; owners answer for the current document.
  json Streams() {
    json streams = json::array();
    for (const auto& [key, block] : document_.blocks.blocks().blocks()) {
      const int16_t tool = host_.tools().Find(key.first);
      if (tool < 0) continue;
      const StreamResult written = host_.files().WriteStream(tool, StreamFamily::Settings, key.second);
      if (!written.ok) continue;
      streams.push_back(json{{"owner", CodeJson(key.first)},
                             {"id", key.second},
                             {"data", EncodeBase64(written.bytes.data(), written.bytes.size())}});
    }
    return streams;
  }

  // The owner's stored form of a plug-in object, written by the owner itself;
  // the stored form as it was read when the owner was not loaded.
  std::vector<uint8_t> OwnerData(const DrawingObject& object, const JsonPath& path) {
    if (object.extras().opaque) {
      const auto* first = reinterpret_cast<const uint8_t*>(object.extras().opaque->bytes.data());
      return std::vector<uint8_t>(first, first + object.extras().opaque->bytes.size());
    }
    const std::string owner = "'" + FourCCText(object.owner) + "'";
    if (object.owner == kPlaceholderOwner && host_.tools().Find(object.owner) < 0) {
      const auto* first = reinterpret_cast<const uint8_t*>(object.record.data());
      return std::vector<uint8_t>(first, first + object.record.size());
    }
    if (host_.tools().Find(object.owner) < 0) {
      throw DocumentFileError((path + "/owner").Text(),
                              "no loaded module owns " + owner + ", so its object cannot be written");
    }
    Files& files = host_.files();
    std::vector<uint8_t> bytes;
    OutputPipe* pipe = files.AdoptPipe(MakeVectorOutputPipe(bytes));
    ObjectWriteRecord record{object.ref, 0, pipe, 0};
    const int32_t answer = docs_.SendToOwner(object, TM_OBJECT_WRITE, &record);
    const int16_t status = files.IsLive(pipe) ? pipe->Finish(0) : int16_t(kFileParamError);
    if (files.IsLive(pipe)) files.ClosePipe(pipe);
    if (answer != 1 || record.status != 0 || status != 0) {
      throw DocumentFileError(path.Text(), "the owner " + owner + " could not write its object (answer " +
                                               std::to_string(answer) + ", status " +
                                               std::to_string(record.status != 0 ? record.status : status) + ")");
    }
    return bytes;
  }

  Host& host_;
  Documents& docs_;
  Document& document_;
  DeferredTexts& deferred_;
  bool& told_;
  TextSpill* spill_ = nullptr;
  // Held for the writer's whole life, so that a flattened object's owner
  // finds the tables as a saved document's owner does.
  ScopedDocumentFileTables tables_;
  std::set<ObjectRef> walked_;
  std::set<ObjectRef> nested_;
  std::vector<ObjectRef> order_;
  std::set<ObjectRef> linkTargets_;
  std::vector<Attachment*> attachments_;
  std::set<int32_t> inFile_;  // the attachments the file holds
  std::map<ObjectRef, int> ids_;
  std::map<LayerRef, int> layerIds_;
  std::map<InkRef, int32_t> inkIndex_;
  std::map<StrokeRef, int32_t> strokeIndex_;
  json inks_ = json::array();
  json strokes_ = json::array();
};

// The document's text through `sink`. Owners and codecs run before the first
// piece goes out; only the long texts they deferred (a paint image's pixels)
// are made while the text is written, so they are never held whole.
void WriteDocumentText(Host& host, DocumentRef ref, TextSpill& spill, const TextSink& sink) {
  Document* document = host.documents().FindDocument(ref);
  if (document == nullptr) throw DocumentFileError("", "no such document");
  DeferredTexts deferred;
  bool told = false;
  // Dumped compact, which is linear in the document, and laid out after.
  // A long text has nothing to lay out: it goes from its source straight
  // to `sink`, once, between the quotes the layout has written.
  const std::string dumped = Dumped(Writer(host, *document, deferred, told).Write(spill), told);
  JsonIndenter indented(1, sink);
  const DeferredTexts::TextAside around = [&indented, &sink](const TextSource& source) {
    indented.Flush();
    source(sink);
  };
  spill.RouteSources(around);
  // The route holds this call's layout and sink: it ends with the call.
  struct Unroute {
    TextSpill& spill;
    ~Unroute() { spill.RouteSources(nullptr); }
  } unroute{spill};
  deferred.Write(
      dumped, -1, [&indented](const char* text, size_t size) { indented.Put(text, size); }, around);
  indented.Flush();
  sink("\n", 1);
}

}  // namespace

std::string SaveDocumentText(Host& host, DocumentRef ref) {
  std::string text;
  TextSpill spill;
  WriteDocumentText(host, ref, spill, [&text](const char* piece, size_t size) { text.append(piece, size); });
  return text;
}

std::string FlattenObjectText(Host& host, ObjectRef ref) {
  const DrawingObject* object = host.documents().FindObject(ref);
  Document* document = object ? host.documents().FindDocument(object->document) : nullptr;
  if (document == nullptr) throw DocumentFileError("", "no such object");
  DeferredTexts deferred;
  bool told = false;
  const std::string dumped = Dumped(Writer(host, *document, deferred, told).Flatten(*object), told);
  std::string text;
  deferred.Write(dumped, -1, [&text](const char* piece, size_t size) { text.append(piece, size); });
  return text;
}

void SaveDocumentFile(Host& host, DocumentRef ref, const std::filesystem::path& path) {
  // What no object uses any more is dropped before the file is written.
  if (ref == host.documents().currentRef()) RunPurgePass(host);
  platform::StagedFile file;
  const auto fail = [&file](const char* what) {
    throw DocumentFileError("", std::string("cannot ") + what + ": " + platform::FileErrorText(file.error()));
  };
  if (!file.Create(path.string())) fail("write");
  // Pieces gather to a megabyte before each write; a failed write makes
  // the later ones nothing, and Commit tells it.
  TextSpill spill(path.string());
  std::string held;
  held.reserve(1 << 20);
  WriteDocumentText(host, ref, spill, [&](const char* piece, size_t size) {
    if (held.size() + size > held.capacity()) {
      file.Write(held.data(), held.size());
      held.clear();
    }
    if (size >= held.capacity()) {
      file.Write(piece, size);
    } else {
      held.append(piece, size);
    }
  });
  if (!file.Write(held.data(), held.size())) fail("write");
  if (!file.Commit()) fail("write");
}

}  // namespace lm::host

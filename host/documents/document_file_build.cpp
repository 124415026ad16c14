// Building the document from the checked plans of its file
// (document_file_plans.h): the inks and strokes, the blocks and sections,
// the pages with their layers and objects, links and attachments. Owners and
// codecs read their data back here; what they refuse fails with its path.
#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "document_file_plans.h"
#include "host/document_file.h"
#include "host/document_file_codecs.h"
#include "host/document_file_format.h"
#include "host/document_file_tables.h"
#include "host/documents.h"
#include "host/effects.h"
#include "host/files.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/pipes.h"
#include "host/text.h"
#include "host/text_layout.h"
#include "host/text_reading_order.h"
#include "host/tools.h"

namespace lm::host::docfile {
namespace {

// The builder is the file's table of inks and strokes while it builds:
// owners reading their objects turn stored places back into references.
class Builder : public DocumentFileTables {
 public:
  Builder(Host& host, Document& document, DocumentPlan& plan)
      : host_(host), docs_(host.documents()), document_(document), plan_(plan) {}

  int32_t InkIndex(InkRef) override { return -1; }
  int32_t StrokeIndex(StrokeRef) override { return -1; }
  InkRef InkAt(int32_t index) const override {
    return index >= 0 && size_t(index) < inks_.size() ? inks_[size_t(index)] : kNoInk;
  }
  StrokeRef StrokeAt(int32_t index) const override {
    return index >= 0 && size_t(index) < strokes_.size() ? strokes_[size_t(index)] : kNoStroke;
  }

  void Build() {
    ScopedDocumentFileTables tables(docs_, *this);
    // Owners keep what their objects' stored forms carry for the
    // attachments from the first object read to the end of the read, also
    // of one that fails.
    Messages& messages = host_.messages();
    DocumentRef read = document_.ref;
    messages.Broadcast(TM_OBJECT_READ_BEGIN, &read);
    struct ReadEnd {
      Messages& messages;
      DocumentRef read;
      bool sent = false;
      void Send() {
        if (!sent) messages.Broadcast(TM_OBJECT_READ_END, &read);
        sent = true;
      }
      ~ReadEnd() { Send(); }
    } readEnd{messages, read};
    document_.setup = plan_.setup;
    document_.transform = plan_.transform;
    document_.extent = plan_.extent;
    document_.zeroPoint = plan_.zeroPoint;
    document_.unitRecord = plan_.unitRecord;
    document_.onionSkin = plan_.onionSkin;
    document_.pageLayout = plan_.pageLayout;
    document_.deviceFitting = plan_.deviceFitting;
    AddPaintTables();
    if (plan_.currentFill >= 0) docs_.SetCurrentInk(document_, kInkTargetFill, inks_[size_t(plan_.currentFill)]);
    if (plan_.currentPen >= 0) docs_.SetCurrentInk(document_, kInkTargetPen, inks_[size_t(plan_.currentPen)]);
    // The blocks come first: owners reading their objects keep what they
    // make in the document's blocks and slots.
    // Blocks the modules made when they heard of the new document stay,
    // unless the file brings its own under the same key.
    for (const auto& [key, made] : document_.blocks.blocks().blocks()) {
      BlockStore& loaded = plan_.blocks.blocks();
      if (loaded.Find(key.first, key.second) != 0) continue;
      const int32_t handle = loaded.Create(key.first, key.second);
      if (handle != 0 && loaded.Resize(handle, int32_t(made.bytes.size())) && !made.bytes.empty()) {
        loaded.Get(handle)->bytes = made.bytes;
      }
    }
    document_.blocks = std::move(plan_.blocks);
    for (const auto& [name, section] : plan_.sections) {
      for (const auto& [known, codec] : DocumentSections()) {
        std::string problem;
        if (known == name && !codec.load(host_, *section, document_, problem)) FailBelow("/" + name, problem);
      }
    }
    document_.macros = std::move(plan_.macros);
    for (size_t i = 0; i < plan_.pages.size(); ++i) BuildPage(plan_.pages[i], i, "/pages/" + std::to_string(i));
    for (const auto& [ref, link] : links_) docs_.FindObject(ref)->linked = objectsById_.at(link);
    ResolveTextLinks();
    BuildAttachments();
    ReleasePaintTables();
    const Page& page = *docs_.FindPage(document_.pages[size_t(plan_.currentPage)]);
    document_.currentPage = page.ref;
    document_.currentLayer = page.layers.empty()       ? kNoRef
                             : plan_.currentLayer >= 0 ? page.layers[size_t(plan_.currentLayer)]
                                                       : page.layers.back();
    // The owners' settings streams, once every object is in place; an owner
    // that is not loaded, or refuses its stream, keeps nothing of it.
    for (const DocumentPlan::Stream& stream : plan_.streams) {
      const int16_t tool = host_.tools().Find(stream.owner);
      if (tool >= 0) host_.files().ReadStream(tool, StreamFamily::Settings, stream.id, stream.bytes);
    }
    // Texts whose styles name extension records, with the records in place.
    for (const auto& [ref, path] : texts_) host_.text().CheckLoaded(docs_.FindObject(ref)->editExtras().text, path);
    readEnd.Send();
    document_.changed = false;
  }

  // One object of a picture made again in the document, not placed; its
  // inks and strokes join the document's.
  ObjectRef BuildLoose(ObjectPlan& object) {
    ScopedDocumentFileTables tables(docs_, *this);
    AddPaintTables(true);
    ObjectRef ref = kNoObject;
    try {
      ref = BuildObject(object, "/object");
    } catch (...) {
      ReleasePaintTables();
      throw;
    }
    ReleasePaintTables();
    return ref;
  }

 private:
  // A loose object's dashes join the document's table, each kept once, and
  // its strokes name them there: the document's own dashed objects keep theirs.
  void AddPaintTables(bool loose = false) {
    for (InkPlan& ink : plan_.inks) {
      if (plan_.bigEndian && ink.type > 0xFFFF) SwapToNative(ink, inks_.size());
      inks_.push_back(docs_.AddInk(document_, ink.type, ink.data.data(), uint32_t(ink.data.size()), ink.name.c_str()));
      if (inks_.back() == kNoInk) Fail("/inks/" + std::to_string(inks_.size() - 1), "the ink could not be made");
    }
    if (loose) {
      for (StrokePlan& stroke : plan_.strokes) {
        if (stroke.dash < 1 || size_t(stroke.dash) > plan_.dashes.size()) continue;
        const DashRecord& wanted = plan_.dashes[size_t(stroke.dash) - 1];
        auto same = [&](const DashRecord& d) { return std::memcmp(&d, &wanted, sizeof d) == 0; };
        auto found = std::find_if(document_.dashes.begin(), document_.dashes.end(), same);
        if (found == document_.dashes.end()) found = document_.dashes.insert(document_.dashes.end(), wanted);
        stroke.dash = int32_t(found - document_.dashes.begin()) + 1;
      }
    } else {
      document_.dashes = plan_.dashes;
      document_.scales = plan_.scales;
    }
    for (StrokePlan& stroke : plan_.strokes) {
      if (plan_.bigEndian && stroke.kind > 0xFFFF && !stroke.data.empty()) SwapToNative(stroke, strokes_.size());
      strokes_.push_back(
          docs_.AddStroke(document_, stroke.kind, std::move(stroke.data), stroke.dash, std::move(stroke.arrowheads)));
    }
  }
  // The tables' own counts go: what no object uses is freed.
  void ReleasePaintTables() {
    for (InkRef ink : inks_) docs_.UnrefInk(ink);
    for (StrokeRef stroke : strokes_) docs_.UnrefStroke(stroke);
    inks_.clear();
    strokes_.clear();
  }

  // The owner turns its data around in place, told the stored size.
  void SwapToNative(InkPlan& ink, size_t index) {
    const int16_t tool = host_.tools().Find(ink.type);
    if (tool < 0 || host_.tools().Send(tool, TM_SWAP_FILL_DATA, ink.data.data(), ink.data.size()) == kResultRefused) {
      Fail("/inks/" + std::to_string(index) + "/type",
           "the owner '" + FourCCText(ink.type) + "' could not read its big-endian data");
    }
  }

  // A stroke effect's owner turns its record around in place (TM_SWAP_EFFECT_DATA).
  void SwapToNative(StrokePlan& stroke, size_t index) {
    const int16_t tool = host_.tools().Find(stroke.kind);
    if (tool < 0 ||
        host_.tools().Send(tool, TM_SWAP_EFFECT_DATA, stroke.data.data(), stroke.data.size()) == kResultRefused) {
      Fail("/strokes/" + std::to_string(index) + "/type",
           "the owner '" + FourCCText(stroke.kind) + "' could not read its big-endian data");
    }
  }

  void BuildPage(PagePlan& plan, size_t index, const JsonPath& path) {
    const PageRef ref = index == 0 ? document_.pages.front() : docs_.InsertPage(document_, index);
    Page& page = *docs_.FindPage(ref);
    // A new page comes with a layer; the file says which layers it has.
    while (!page.layers.empty()) docs_.RemoveLayer(ref, page.layers.back());
    page.name = plan.name;
    page.master = plan.master;
    page.type = plan.type;
    page.value = plan.value;
    page.rect = plan.rect;
    page.masterLink = plan.link;
    page.transition = plan.transition;
    page.frameDuration = plan.frameDuration;
    for (size_t layerIndex = 0; layerIndex < plan.layers.size(); ++layerIndex) {
      LayerPlan& layerPlan = plan.layers[layerIndex];
      if (layerPlan.instanceOf >= 0) {
        // A further page of a layer built before: the layer keeps its own
        // flags, the instance has the file's.
        const LayerRef layerRef = layersById_.at(layerPlan.instanceOf);
        Layer& layer = *docs_.FindLayer(layerRef);
        const uint32_t flags = layer.flags;
        docs_.AddLayerToPage(ref, layerRef, 0);
        layer.flags = flags;
        layer.InstanceOn(ref)->flags = layerPlan.flags & kInstanceFlags;
        continue;
      }
      const LayerRef layerRef = docs_.NewLayer(document_, layerPlan.name);
      docs_.AddLayerToPage(ref, layerRef, 0);
      Layer& layer = *docs_.FindLayer(layerRef);
      layer.flags = layerPlan.flags;
      layer.InstanceOn(ref)->flags = layerPlan.flags & kInstanceFlags;
      layer.passwordHash = layerPlan.passwordHash;
      layer.color = layerPlan.color;
      if (layerPlan.id >= 0) layersById_[layerPlan.id] = layerRef;
      const JsonPath objects = path + "/layers/" + std::to_string(layerIndex) + "/objects/";
      for (size_t i = 0; i < layerPlan.objects.size(); ++i) {
        const JsonPath at = objects + std::to_string(i);
        const ObjectRef object = BuildObject(layerPlan.objects[i], at);
        if (docs_.Place(object, layerRef, 0) != kResultOk) Fail(at, "could not be placed");
      }
      // Protected once its objects are on it: the tool reading the file may
      // not be the one that protected it.
      docs_.FindLayer(layerRef)->protector = layerPlan.protector;
    }
  }

  // As deep as the file's groups: the frame that recurses holds little.
  // What the plan holds moves into the object, and the members' plans go
  // once they are built, so that a document's plans and its objects do not
  // stand in memory whole at once.
  ObjectRef BuildObject(ObjectPlan& plan, const JsonPath& path) {
    const ObjectRef ref = docs_.NewObject();
    DrawingObject* made = docs_.FindObject(ref);
    if (made == nullptr || docs_.MakeKind(*made, plan.kind) != kResultOk) Fail(path, "could not be made");
    // Members first: adding them recomputes the group's bounds, which the
    // file then sets as they were saved.
    std::vector<ObjectRef> members;
    members.reserve(plan.members.size());
    for (size_t i = 0; i < plan.members.size(); ++i) {
      members.push_back(BuildObject(plan.members[i], path + "/members/" + std::to_string(i)));
    }
    if (const size_t joined = docs_.AppendMembers(ref, members); joined < members.size()) {
      Fail(path + "/members/" + std::to_string(joined), "could not join its group");
    }
    std::vector<ObjectPlan>().swap(plan.members);
    SetFields(*docs_.FindObject(ref), plan);
    if (Foreign(std::nullopt)) SwapEffectRecords(*docs_.FindObject(ref), path);
    if (ObjectPlan::Stored* stored = plan.stored.Find()) {
      for (ObjectPlan& linked : stored->linkedObject) {
        const ObjectRef linkedRef = BuildObject(linked, path + "/linkedObject");
        docs_.FindObject(ref)->linked = linkedRef;
      }
      for (ObjectPlan& transparency : stored->transparencyObject) {
        const ObjectRef made = BuildObject(transparency, path + "/transparencyObject");
        docs_.FindObject(ref)->transparency = made;
      }
    }
    ReadContent(*docs_.FindObject(ref), plan, path);
    return ref;
  }

  [[gnu::noinline]] void SetFields(DrawingObject& object, ObjectPlan& plan) {
    const ObjectRef ref = object.ref;
    ObjectHeader& header = object.header;
    header.bounds = plan.header.bounds;
    header.frame = plan.header.frame;
    header.flags = plan.header.flags;
    header.word32 = plan.header.word32;
    header.word44 = plan.header.word44;
    if (plan.fill >= 0) docs_.SetFillInk(object, inks_[size_t(plan.fill)]);
    if (plan.pen >= 0) docs_.SetPenInk(object, inks_[size_t(plan.pen)]);
    if (plan.stroke >= 0) docs_.SetStroke(object, strokes_[size_t(plan.stroke)]);
    if (plan.hasPoints) object.points = std::move(plan.points);
    object.cornerRadii = plan.cornerRadii;
    object.penOffset = plan.penOffset;
    object.owner = plan.owner;
    SetExtras(object, plan);
    if (ObjectPlan::Stored* stored = plan.stored.Find(); stored && !IsGroupKind(plan.kind)) {
      object.record = std::move(stored->record);
    }
    if (plan.id >= 0) objectsById_[plan.id] = ref;
  }

  // The fields most objects leave at their defaults: an object the file
  // gives none of them keeps none.
  static void SetExtras(DrawingObject& object, ObjectPlan& plan) {
    DrawingObject::Extras* given = plan.extras.Find();
    if (given == nullptr) return;
    DrawingObject::Extras& extras = object.editExtras();
    extras.name = std::move(given->name);
    for (const auto& [selector, value] : given->fields) extras.fields[selector] = value;
    extras.transform = given->transform;
    extras.baseBounds = given->baseBounds;
    extras.fillMatrix = given->fillMatrix;
    extras.penMatrix = given->penMatrix;
    extras.fillLayout = given->fillLayout;
    extras.penLayout = given->penLayout;
    extras.attributes = given->attributes;
    extras.tagged = std::move(given->tagged);
  }

  // What the object's owner and codec read back, once its members are in.
  [[gnu::noinline]] void ReadContent(DrawingObject& object, const ObjectPlan& plan, const JsonPath& path) {
    const ObjectRef ref = object.ref;
    if (plan.link >= 0) links_.emplace_back(ref, plan.link);
    if (plan.kind == kObjectPlugin && !IsGuideStoreOwner(plan.owner)) ReadOwnerData(object, plan, path);
    if (const json* content = plan.stored.get().content) {
      std::string problem;
      if (!FindObjectContentCodec(int16_t(plan.kind))->load(host_, *content, object, problem)) {
        FailBelow(path + "/content", problem);
      }
      if (plan.kind == kObjectText && plan_.version < kReadingOrderVersion) TurnSeenRunsToReadingOrder(host_, object);
      if (plan.kind == kObjectText && StoredLinkOf(object.extras().text)) textLinks_.emplace_back(ref, path.Text());
      if (plan.kind == kObjectText) texts_.emplace_back(ref, path.Text());
    }
  }

  // An effect record written in the other byte order is turned by its owner.
  void SwapEffectRecords(DrawingObject& object, const JsonPath& path) {
    if (!object.rare.edited()) return;
    std::vector<TaggedBlock>& tagged = object.editExtras().tagged;
    for (size_t i = 0; i < tagged.size(); ++i) {
      if (!SwapForeignEffectRecord(host_, tagged[i])) {
        Fail(path + "/tagged/" + std::to_string(i) + "/data",
             "the owner '" + FourCCText(LoadLE32(tagged[i].bytes.data())) +
                 "' could not read its effect record of the other byte order");
      }
    }
  }

  bool Foreign(const std::optional<bool>& bigEndian) const {
    return bigEndian.value_or(plan_.bigEndian) != (std::endian::native == std::endian::big);
  }

  // Made empty first, so that attachments can hold each other; their owners
  // then map the references their data holds from the file's to the new ones
  // (after swapping it into this machine's byte order when it is foreign).
  void BuildAttachments() {
    Attachments& registry = docs_.attachments();
    std::map<int, int32_t> refsById(objectsById_.begin(), objectsById_.end());
    std::vector<AttachmentRef> made;
    for (const AttachmentPlan& plan : plan_.attachments) {
      const AttachmentRef ref = registry.New({}, plan.owner, plan.mask, plan.key, plan.data);
      if (ref == kNoRef) Fail(plan.path, "could not be made");
      Attachment& attachment = *registry.Find(ref);
      attachment.suspended = plan.suspended;
      attachment.detached = plan.detached;
      if (plan.id >= 0) refsById[plan.id] = ref;
      made.push_back(ref);
    }
    std::vector<ObjectRefPair> pairs;
    for (const auto& [id, ref] : refsById) pairs.push_back({id, ref});
    const ObjectRefMap map{int32_t(pairs.size()), pairs.data()};
    for (size_t i = 0; i < made.size(); ++i) {
      Attachment& attachment = *registry.Find(made[i]);
      for (int member : plan_.attachments[i].members) attachment.members.push_back(refsById.at(member));
      attachment.MembersChanged();
      if (attachment.data.empty() || host_.tools().Find(attachment.owner) < 0 || docs_.quiet()) continue;
      if (Foreign(std::nullopt)) {
        registry.Deliver(attachment, TM_SWAP_TOOL_DATA, attachment.data.data(), uintptr_t(attachment.data.size()));
      }
      ObjectsDuplicatedRecord remap{attachment.ref, kRemapAfterRead, &map};
      if (registry.Deliver(*registry.Find(made[i]), TM_OBJECTS_DUPLICATED, &remap) == kRemapDataRefused) {
        Fail(plan_.attachments[i].path + "/data",
             "the owner '" + FourCCText(plan_.attachments[i].owner) + "' refused its data");
      }
    }
  }

  // The owner reads its stored form back into the object before the object is
  // placed, so its changes make no undo steps. An owner that is not loaded
  // leaves it as it is stored; one that is swaps data of the other byte
  // order, as a block before it reads it (TM_OBJECT_SWAP_BLOCK) or, when it
  // does not take the block, once it has read it (TM_SWAP_OBJECT_DATA).
  void ReadOwnerData(DrawingObject& object, const ObjectPlan& plan, const JsonPath& path) {
    Files& files = host_.files();
    const ObjectPlan::Stored& stored = plan.stored.get();
    std::vector<std::byte> bytes = stored.pluginData;
    bool foreign = Foreign(stored.bigEndian);
    const int16_t owner = host_.tools().Find(object.owner);
    if (!stored.pluginStored) return GiveOwnerDefault(object, owner >= 0, path);
    // A quiet read keeps the stored form for its owner to draw from.
    if (owner < 0 || docs_.quiet()) {
      object.editExtras().opaque = DrawingObject::Opaque{bytes, stored.bigEndian.value_or(plan_.bigEndian)};
      return;
    }
    // An owner that checks its record as it reads it turns the stored block
    // around first; the others swap the object they have read.
    if (foreign) {
      ObjectSwapBlockRecord swap{bytes.data(), uint32_t(bytes.size())};
      if (docs_.SendToOwner(object, TM_OBJECT_SWAP_BLOCK, &swap) == 1) foreign = false;
    }
    InputPipe* pipe = files.AdoptPipe(MakeMemoryInputPipe(bytes.data(), uint32_t(bytes.size())));
    ObjectReadRecord record{object.ref,
                            uint32_t(bytes.size()),
                            bytes.data(),
                            pipe,
                            static_cast<void*>(static_cast<DocumentFileTables*>(this)),
                            0};
    const int32_t answer = docs_.SendToOwner(object, TM_OBJECT_READ, &record);
    if (files.IsLive(pipe)) files.ClosePipe(pipe);
    if (answer != 1 || record.status != 0) {
      Fail(path + "/plugin", "the owner '" + FourCCText(object.owner) + "' refused its data (answer " +
                                 std::to_string(answer) + ", status " + std::to_string(record.status) + ")");
    }
    if (foreign) {
      host_.tools().Send(owner, TM_SWAP_OBJECT_DATA, reinterpret_cast<void*>(intptr_t(object.ref)), bytes.size());
    }
  }

  // A plug-in object written without data is a new one: its owner gives it
  // its default record, as for an object made on the page.
  void GiveOwnerDefault(DrawingObject& object, bool ownerLoaded, const JsonPath& path) {
    const std::string owner = FourCCText(object.owner);
    if (!ownerLoaded) Fail(path + "/plugin", "missing, and its owner '" + owner + "' is not loaded to give it data");
    ObjectInitDataRecord record{object.ref, -1};
    docs_.SendToOwner(object, TM_OBJECT_INIT_DATA, &record);
    if (record.result != 0) Fail(path + "/plugin", "missing, and its owner '" + owner + "' gives no default data");
  }

  Host& host_;
  Documents& docs_;
  Document& document_;
  DocumentPlan& plan_;
  std::vector<InkRef> inks_;
  std::vector<StrokeRef> strokes_;
  // Linked text frames name their neighbours by file ids until every
  // object is built; then they name them by reference.
  void ResolveTextLinks() {
    for (const auto& [ref, path] : textLinks_) {
      DrawingObject& object = *docs_.FindObject(ref);
      const size_t at = ReadShapeBlock(object.extras().text.shapeBlock).linkOffset;
      TextLinkData link;
      std::memcpy(&link, object.extras().text.shapeBlock.data() + at, sizeof link);
      const std::string where = path + "/content/shape/link/";
      for (ObjectRef* side : {&link.previous, &link.next}) {
        const char* name = side == &link.previous ? "previous" : "next";
        if (*side == 0) continue;  // no neighbour on this side
        const int id = *side - 1;
        const auto found = objectsById_.find(id);
        if (found == objectsById_.end()) Fail(where + name, "no object has id " + std::to_string(id));
        // A link to something that is not another frame is not followed:
        // the frame keeps its text, on that side alone.
        const DrawingObject* neighbour = docs_.FindObject(found->second);
        if (neighbour == nullptr || neighbour->kind() != kObjectText || found->second == ref) {
          const char* why = found->second == ref ? "a text frame links to itself" : "not another text object";
          std::fprintf(stderr, "lumaro: %s%s: %s; the link is dropped\n", where.c_str(), name, why);
          *side = 0;
          continue;
        }
        *side = found->second;
      }
      link.self = ref;
      std::memcpy(object.editExtras().text.shapeBlock.data() + at, &link, sizeof link);
    }
    // Following next from any frame never comes back to a frame met before.
    for (const auto& [ref, path] : textLinks_) {
      std::set<ObjectRef> seen{ref};
      for (std::optional<TextLinkData> link = StoredLinkOf(docs_.FindObject(ref)->extras().text);
           link && link->next > 0; link = StoredLinkOf(docs_.FindObject(link->next)->extras().text)) {
        if (!seen.insert(link->next).second) Fail(path + "/content/shape/link/next", "linked frames form a cycle");
      }
    }
  }

  std::vector<std::pair<ObjectRef, std::string>> textLinks_;
  std::vector<std::pair<ObjectRef, std::string>> texts_;
  std::map<int, ObjectRef> objectsById_;
  std::map<int, LayerRef> layersById_;
  std::vector<std::pair<ObjectRef, int>> links_;
};

}  // namespace

[[noreturn]] void FailBelow(const JsonPath& path, const std::string& problem) {
  if (problem.empty()) Fail(path, "not valid");
  const size_t colon = problem.find(": ");
  if (problem[0] == '/' && colon != std::string::npos) Fail(path + problem.substr(0, colon), problem.substr(colon + 2));
  Fail(path, problem);
}

void BuildDocument(Host& host, Document& document, DocumentPlan& plan) { Builder(host, document, plan).Build(); }

ObjectRef BuildFlattenedObject(Host& host, Document& document, DocumentPlan& paint, ObjectPlan& object) {
  return Builder(host, document, paint).BuildLoose(object);
}

}  // namespace lm::host::docfile

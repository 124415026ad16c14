// Linking the text frames of an import: every text object that starts a
// link gets a text-flow attachment ('TexU') holding the frames its chain
// reaches, backwards first and then forwards, and the first frame names the
// last one. A chain that comes back to a frame it passed is followed once.
#include "import/text_links.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "import/import_state.h"
#include "objects/object_record.h"
#include "sdk/host_services.h"
#include "sdk/procs/memory_types.h"
#include "sdk/services/page_service.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_records.h"
#include "sdk/text_tool_messages.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kTextFlowEvents = 0x6000100;

TextLinkData* FrameLink(ObjectRef object) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.shapeBlock == nullptr) return nullptr;
  return Host().GetTextLinkData(const_cast<void*>(info.shapeBlock));
}

// The frame before (`forward` false) or after the text object in its story; 0 for none.
ObjectRef LinkedFrame(ObjectRef object, bool forward) {
  const TextLinkData* link = FrameLink(object);
  if (link == nullptr) return 0;
  return forward ? link->next : link->previous;
}

bool LinkChain(ObjectRef first, LayerRef layer) {
  PageService& pages = *Services().page;
  pages.SetCurrentLayer(layer);
  const AttachmentRef attachment = Host().NewAttachment(1, &first, kTextFlowTool, kTextFlowEvents, nullptr, 1);
  if (attachment == -1) return false;
  Host().SetObjectField(first, int32_t(kTextFlowTool), kFieldOwner);
  std::set<ObjectRef> seen{first};
  ObjectRef last = first;
  for (const bool forward : {false, true}) {
    for (ObjectRef at = LinkedFrame(first, forward); at > 0 && seen.insert(at).second; at = LinkedFrame(at, forward)) {
      Host().AddAttachmentMembers(attachment, 1, &at);
      Host().SetObjectField(at, int32_t(kTextFlowTool), kFieldOwner);
      if (forward) last = at;
    }
  }
  if (last != first) {
    Host().SetLinkedObject(first, last, kFieldLink);
    Host().GetObjectStackPosition(last);
  }
  return true;
}

}  // namespace

ObjectRef LinkedTextFrame(DocumentReader& reader, int32_t own, int32_t number) {
  if (number == 0) return 0;
  const uint8_t* record = number != own ? reader.RecordAt(number) : nullptr;
  if (record == nullptr || record[8] != kStoredText) {
    Import().unrecognisedData = true;
    return 0;
  }
  auto& frames = Import().textFrames;
  if (auto at = frames.find(number); at != frames.end()) return at->second.object;
  const ObjectRef object = Host().NewObject();
  if (object != kNoObject) frames[number] = {object, false};
  return object;
}

ObjectRef TextFrameOf(int32_t number) {
  const auto& frames = Import().textFrames;
  const auto at = frames.find(number);
  return at != frames.end() ? at->second.object : Host().NewObject();
}

void NoteTextFrame(int32_t number, ObjectRef object, bool made) {
  auto& frames = Import().textFrames;
  if (made) {
    frames[number] = {object, true};
  } else {
    // Disposed of by the caller: only the links naming it are left to mend.
    frames.erase(number);
    Import().lostFrames.push_back(object);
  }
}

bool GiveFrameLink(TextRecord* record, ObjectRef object, ObjectRef previous, ObjectRef next) {
  if (record->shapeBlock == nullptr) {
    record->shapeBlock = Host().AllocMemBlock(kLinkOnlyShapeBlockSize, kMemFlagsZeroedTracked);
    if (record->shapeBlock == nullptr) return false;
    std::memset(record->shapeBlock, 0, kLinkOnlyShapeBlockSize);
    auto* header = static_cast<TextShapeHeader*>(record->shapeBlock);
    header->kind = kShapeLinked;
    header->owner = kTextFlowTool;
    header->endRow = kLinkOnlyEndRow;
  }
  TextLinkData* link = Host().GetTextLinkData(record->shapeBlock);
  if (link == nullptr) return false;
  // The frame holds what its height holds; the story goes on in the next one.
  const Rect16& frame = record->rect;
  *link = TextLinkData{int16_t(std::max(frame.bottom - frame.top, 1)), 0, previous, next, 0, 0, 0, 0, object};
  record->flags |= kTextLinked;
  record->autoWidth = 0;
  Host().SetObjectField(object, 0, kFieldTextFollows);
  return true;
}

void DropUnmadeFrames() {
  ImportState& s = Import();
  std::set<ObjectRef> gone(s.lostFrames.begin(), s.lostFrames.end());
  for (const auto& [number, frame] : s.textFrames) {
    if (frame.made) continue;
    gone.insert(frame.object);
    Host().DisposeObject(frame.object);
  }
  if (gone.empty()) return;
  for (const auto& [object, layer] : s.textLinks) {
    TextLinkData* link = FrameLink(object);
    if (link == nullptr) continue;
    if (gone.count(link->previous) != 0) link->previous = 0;
    if (gone.count(link->next) != 0) link->next = 0;
  }
}

bool LinkTextFrames() {
  PageService& pages = *Services().page;
  const LayerRef current = pages.GetCurrentLayer();
  bool ok = true;
  // A story is linked once, from the first of its frames the import noted.
  std::set<ObjectRef> linked;
  for (const auto& [object, layer] : Import().textLinks) {
    // A frame left with no neighbours (they did not open) is a text alone.
    if (linked.count(object) != 0 || (LinkedFrame(object, false) <= 0 && LinkedFrame(object, true) <= 0)) continue;
    for (const bool forward : {false, true})
      for (ObjectRef at = LinkedFrame(object, forward); at > 0 && linked.insert(at).second;
           at = LinkedFrame(at, forward)) {
      }
    linked.insert(object);
    if (!LinkChain(object, layer)) {
      ok = false;
      break;
    }
  }
  pages.SetCurrentLayer(current);
  return ok;
}

}  // namespace lm::legacydoc

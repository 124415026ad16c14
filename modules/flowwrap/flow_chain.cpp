#include "flow_chain.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "curve_flow.h"
#include "flowwrap_ids.h"
#include "shell/module_globals.h"
#include "text_geometry.h"

namespace lm::flowwrap {
namespace {

bool IsTextFrameKind(int32_t kind) { return kind == kTextObjectKind || kind == kRemovedTextKind; }

// The next frame of a linked text object, 0 at the end of its chain.
ObjectRef NextOf(ObjectRef object) {
  TextLinkData link{};
  return GetLinkDataOf(object, &link) ? link.next : 0;
}

}  // namespace

int16_t LinkTextRecord(TextRecord* record, ObjectRef object, const TextLinkData* initial) {
  // A block the text has already (a wrap, a slant, an older link) keeps its
  // bytes and gains the link data behind them.
  void* block = record->shapeBlock;
  const uint32_t size = block != nullptr ? Host().GetBlockSize(block) : 0;
  const bool hadBlock = size >= sizeof(TextShapeHeader);
  uint16_t kind = kShapeLinked;
  uint32_t needed = kLinkOnlyShapeBlockSize;
  if (hadBlock) {
    const auto* header = static_cast<const TextShapeHeader*>(block);
    kind = uint16_t(header->kind | kShapeLinked);
    const bool wrap = kind < kShapeSlant && (kind & kShapeWrap) != 0;
    needed = uint32_t(sizeof(TextShapeHeader) +
                      (wrap ? std::max<int16_t>(header->bandCount, 0) * sizeof(WrapBand) : 0) + sizeof(TextLinkData));
  }
  if (block == nullptr) {
    block = Host().AllocMemBlock(needed, kMemFlagsZeroedTracked);
    if (block == nullptr) return kResultOutOfMemory;
  } else if (size < needed && Host().ResizeMemBlock(&block, needed) != kMemNoError) {
    return kResultOutOfMemory;
  }
  if (!hadBlock) std::memset(block, 0, needed);
  record->shapeBlock = block;
  Host().SetObjectField(object, 0, kFieldTextFollows);
  record->autoWidth = 0;
  record->flags |= kTextLinked;
  auto* header = static_cast<TextShapeHeader*>(block);
  header->kind = kind;
  header->owner = kTextUtilitiesCode;
  if (!hadBlock) header->endRow = kLinkOnlyEndRow;
  TextLinkData* stored = Host().GetTextLinkData(block);
  if (stored == nullptr) return kResultOutOfMemory;
  *stored = *initial;
  stored->self = object;
  return 0;
}

bool GetLinkDataOf(ObjectRef object, TextLinkData* link) {
  if (object <= 0) return false;
  if (IsCurveTextObject(object)) return CurveChainLinksOf(object, link);
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || (info.flags & kTextLinked) == 0) return false;
  const TextLinkData* stored = InfoLink(info);
  if (stored == nullptr) return false;
  *link = *stored;
  return true;
}

void SetStoredLinkFlag(ObjectRef object, bool on) {
  auto* data = static_cast<TextObjectData*>(Host().GetTextObjectData(object));
  if (data == nullptr || Host().GetObjectKind(object) != kTextObjectKind) return;
  data->flags = on ? data->flags | kTextLinked : data->flags & ~kTextLinked;
}

void DisposeRemovedFrame(ObjectRef object) {
  if (Host().GetObjectKind(object) != kRemovedTextKind) return;
  Host().SetObjectKind(object, kTextObjectKind);
  Host().DisposeObject(object);
}

int32_t StoredTextLength(ObjectRef object) {
  TextObjectInfo info{};
  return Host().GetTextObjectInfo(object, &info) == 0 ? info.length : 0;
}

TextLinkData* StoredFrameLink(ObjectRef object) {
  TextObjectInfo info{};
  if (object <= 0 || Host().GetTextObjectInfo(object, &info) != 0 || (info.flags & kTextLinked) == 0) return nullptr;
  return const_cast<TextLinkData*>(InfoLink(info));
}

const TextLinkData* InfoLink(const TextObjectInfo& info) {
  const auto* header = static_cast<const TextShapeHeader*>(info.shapeBlock);
  if (header == nullptr || (header->kind & kShapeLinked) == 0) return nullptr;
  return Host().GetTextLinkData(const_cast<void*>(info.shapeBlock));
}

ObjectRef ChainHead(ObjectRef object) {
  std::set<ObjectRef> seen{object};
  ObjectRef head = object;
  TextLinkData link{};
  while (GetLinkDataOf(head, &link) && link.previous > 0 && seen.insert(link.previous).second) head = link.previous;
  return head;
}

PrevNext GetPrevNext(ObjectRef object, ObjectRef* self) {
  if (self != nullptr) *self = 0;
  if (object <= 0 || !IsTextFrameKind(Host().GetObjectKind(object))) return {};
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || (info.flags & kTextLinked) == 0) return {};
  const TextLinkData* link = InfoLink(info);
  if (link == nullptr) return {};
  if (self != nullptr) *self = link->self;
  return {link->previous, link->next};
}

bool IsEmptyOrUnlinked(ObjectRef object) {
  TextObjectInfo info{};
  if (object <= 0 || GetTextInfoAny(object, &info) != 0) return true;
  return (info.flags & kTextLinked) == 0 || InfoLink(info) == nullptr || info.length == 0;
}

bool FindFrameWithText(ObjectRef object, ObjectRef* found) {
  std::set<ObjectRef> seen;
  for (ObjectRef frame = object; frame > 0 && seen.insert(frame).second; frame = NextOf(frame)) {
    TextObjectInfo info{};
    if (GetTextInfoAny(frame, &info) != 0 || (info.flags & kTextLinked) == 0 || InfoLink(info) == nullptr) {
      return false;
    }
    if (info.length != 0) {
      if (found != nullptr) *found = frame;
      return true;
    }
  }
  return false;
}

int16_t GetTextInfoAny(ObjectRef object, TextObjectInfo* info) {
  if (object == Context().editObject && Context().activeText != nullptr) {
    return Host().GetTextEditInfo(&Context().activeText, info);
  }
  if (TextRecord** open = Host().FindOpenTextRecord(object)) return Host().GetTextEditInfo(open, info);
  return Host().GetTextObjectInfo(object, info);
}

uint8_t SameObjectAt4(const void* item, const void* key) {
  return static_cast<const ChainItem*>(item)->self == static_cast<const ChainItem*>(key)->self ? 1 : 0;
}

uint8_t SameFirstWord(const void* item, const void* key) {
  return static_cast<const ChainItem*>(item)->object == static_cast<const ChainItem*>(key)->object ? 1 : 0;
}

int32_t RememberChainObject(ItemList* list, const ChainItem& item) {
  const int32_t found = Host().FindListItem(list, &SameObjectAt4, &item);
  if (found > 0) return found;
  Host().AddListItem(list, &item);
  return 0;
}

void RefreshActiveLinkBlock() {
  TextRecord* record = Context().activeText;
  TextObjectInfo info{};
  if (record == nullptr || Host().GetTextObjectInfo(Context().editObject, &info) != 0) return;
  // The link data itself, not the whole block: the stored block may be
  // shorter than the record's.
  const TextLinkData* stored = InfoLink(info);
  TextLinkData* active = Host().GetTextLinkData(record->shapeBlock);
  if (stored != nullptr && active != nullptr) *active = *stored;
  record->flags = info.flags;
}

}  // namespace lm::flowwrap

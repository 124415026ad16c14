#include "remove_wrap.h"

#include <cstring>
#include <vector>

#include "flowwrap_ids.h"
#include "frame_text.h"
#include "later_parts.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_records.h"

namespace lm::flowwrap {
namespace {

constexpr ObjectRef kRemoveWrapSelection = 1;

void UnslantRecordRect(TextRecord* record, const TextShapeHeader* block) {
  FixedRect rect{};
  FixedRectFromParts(&rect, &record->rect, record->rectFraction);
  SlantRectRule(block, &rect, (record->flags & kTextVertical) != 0);
  TruncateFixedRect(&rect, &record->rect);
  const Fixed sides[4] = {rect.top, rect.left, rect.bottom, rect.right};
  for (int i = 0; i < 4; ++i) record->rectFraction[i] = uint16_t(sides[i] & 0xFFFF);
}

}  // namespace

void RemoveShapeOf(TextRecord** handle) {
  TextRecord* record = handle != nullptr ? *handle : nullptr;
  if (record == nullptr || record->shapeBlock == nullptr) return;
  auto* header = static_cast<TextShapeHeader*>(record->shapeBlock);
  if (header->kind > 15) UnslantRecordRect(record, header);
  if ((header->kind & kShapeLinked) != 0) {
    const TextLinkData* stored = Host().GetTextLinkData(record->shapeBlock);
    const TextLinkData link = stored != nullptr ? *stored : TextLinkData{};
    // What is left is the block a link alone is made with.
    const uint32_t owner = header->owner;
    std::memset(header, 0, sizeof *header);
    header->kind = kShapeLinked;
    header->owner = owner;
    header->endRow = kLinkOnlyEndRow;
    *Host().GetTextLinkData(record->shapeBlock) = link;
    void* block = record->shapeBlock;
    if (Host().ResizeMemBlock(&block, kLinkOnlyShapeBlockSize) == kMemNoError) record->shapeBlock = block;
  } else {
    Host().FreeMemBlock(record->shapeBlock);
    record->shapeBlock = nullptr;
    record->flags &= ~uint32_t(kTextLinked);
  }
  Host().RecalcText(handle);
}

void RemoveWrapShape() { RemoveShapeOf(&Context().activeText); }

void RemoveWrap(ObjectRef object, int16_t recordUndo) {
  const bool selection = object == kRemoveWrapSelection;
  std::vector<ObjectRef> texts;
  if (selection) {
    if (Host().CountSelectedObjects() == 0) return;
    Services().document->RefreshObject(kRemoveWrapSelection);
    for (int32_t i = 0, n = Host().CountMemberObjects(kRemoveWrapSelection); i < n; ++i) {
      texts.push_back(Host().GetMemberObject(kRemoveWrapSelection, i));
    }
  } else {
    texts.push_back(object);
  }
  const ObjectRef editedBefore = Context().editObject;
  bool removed = false;
  for (ObjectRef text : texts) {
    if (Host().GetObjectKind(text) != kTextObjectKind || (Host().GetObjectFlags(text) & kObjectHidden) != 0) continue;
    if (selection || recordUndo != 0) RecordWrapUndo(text);
    if (Host().SetEditObject(text) != 0 || Context().editObject != text) continue;
    if (Context().activeText->shapeBlock != nullptr) {
      RemoveWrapShape();
      StoreTextOrUpdate(nullptr, text);
      if (const AttachmentRef wrap = FindTextAttachment(text, kWrapAttachmentKey); wrap != kNoObject) {
        Host().DisposeAttachment(wrap);
      }
      removed = true;
    }
    // Taking a wrap off does not leave the text in edit.
    if (text != editedBefore) Host().EndEditObject(text, 0);
  }
  if (removed && !selection) Services().document->RefreshObject(object);
}

}  // namespace lm::flowwrap

#include "slant_margin.h"

#include <cstring>
#include <optional>
#include <vector>

#include "flowwrap_ids.h"
#include "frame_text.h"
#include "remove_wrap.h"
#include "sdk/procs/undo_types.h"
#include "sdk/services/undo_service.h"
#include "sdk/text_layout_records.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "slant_hook.h"
#include "text_geometry.h"
#include "wrap_records.h"
#include "wrap_undo.h"

namespace lm::flowwrap {
namespace {

constexpr uint32_t kSlantBlockSize = 50;

// The link data of the text whose block is being replaced, written into
// the new block so that a linked text stays linked.
std::optional<TextLinkData> gSavedLink;

bool IsSlantKind(uint16_t kind) { return (kind & ~uint16_t(kShapeLinked)) >= kShapeSlant; }

// What a slant undo gives back: the text's frame, its record's rectangle
// and linked flag, and the bytes of its shape block (none: no block).
struct SlantUndoHeader {
  ObjectRef text;
  FixedRect frame;
  Rect16 rect;
  uint16_t fraction[4];
  uint32_t shaped;
  uint32_t blockSize;
};

struct SlantSnapshot {
  SlantUndoHeader header{};
  std::vector<uint8_t> block;
};

// The text's slant state, read from its record in edit; the text is left
// as it was (in edit or not).
std::optional<SlantSnapshot> Snapshot(ObjectRef text) {
  const ObjectRef before = Context().editObject;
  if (Host().SetEditObject(text) != 0 || Context().editObject != text || Context().activeText == nullptr)
    return std::nullopt;
  const TextRecord& record = *Context().activeText;
  SlantSnapshot snapshot;
  snapshot.header.text = text;
  Host().GetObjectFrame(text, &snapshot.header.frame);
  snapshot.header.rect = record.rect;
  std::memcpy(snapshot.header.fraction, record.rectFraction, sizeof snapshot.header.fraction);
  snapshot.header.shaped = record.flags & kTextLinked;
  if (record.shapeBlock != nullptr) {
    const auto* bytes = static_cast<const uint8_t*>(record.shapeBlock);
    snapshot.block.assign(bytes, bytes + Host().GetBlockSize(record.shapeBlock));
  }
  snapshot.header.blockSize = uint32_t(snapshot.block.size());
  if (text != before) Host().EndEditObject(text, 0);
  return snapshot;
}

void Restore(const SlantSnapshot& snapshot) {
  const ObjectRef text = snapshot.header.text;
  const ObjectRef before = Context().editObject;
  Host().InvalidateObject(text, 1);
  Host().SetObjectFrame(text, &snapshot.header.frame);
  if (Host().SetEditObject(text) != 0 || Context().editObject != text || Context().activeText == nullptr) return;
  TextRecord& record = *Context().activeText;
  MemBlock block = nullptr;
  if (!snapshot.block.empty()) {
    block = Host().AllocMemBlock(uint32_t(snapshot.block.size()), 2);
    if (block == nullptr) return;
    std::memcpy(block, snapshot.block.data(), snapshot.block.size());
  }
  if (record.shapeBlock != nullptr) Host().FreeMemBlock(record.shapeBlock);
  record.shapeBlock = block;
  record.rect = snapshot.header.rect;
  std::memcpy(record.rectFraction, snapshot.header.fraction, sizeof snapshot.header.fraction);
  record.flags = (record.flags & ~uint32_t(kTextLinked)) | snapshot.header.shaped;
  Host().RecalcText(&Context().activeText);
  StoreTextOrUpdate(nullptr, text);
  Host().RecalcObjectBounds(text, 0);
  Host().InvalidateObject(text, 1);
  if (text != before) Host().EndEditObject(text, 0);
}

bool StoreSnapshot(UndoRecord* record, const SlantSnapshot& snapshot) {
  if (Host().SetUndoRecordDataSize(record, uint32_t(sizeof(SlantUndoHeader) + snapshot.block.size())) == 0)
    return false;
  auto* data = static_cast<uint8_t*>(Host().GetUndoRecordData(record));
  std::memcpy(data, &snapshot.header, sizeof snapshot.header);
  if (!snapshot.block.empty()) std::memcpy(data + sizeof snapshot.header, snapshot.block.data(), snapshot.block.size());
  return true;
}

std::optional<SlantSnapshot> StoredSnapshot(UndoRecord* record) {
  const auto* data = static_cast<const uint8_t*>(Host().GetUndoRecordData(record));
  const uint32_t size = Host().GetUndoRecordDataSize(record);
  if (data == nullptr || size < sizeof(SlantUndoHeader)) return std::nullopt;
  SlantSnapshot snapshot;
  std::memcpy(&snapshot.header, data, sizeof snapshot.header);
  if (size - sizeof(SlantUndoHeader) < snapshot.header.blockSize) return std::nullopt;
  snapshot.block.assign(data + sizeof(SlantUndoHeader), data + sizeof(SlantUndoHeader) + snapshot.header.blockSize);
  return snapshot;
}

// Undo and redo alike swap the recorded state with the text's own.
uint8_t SlantUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (code != TM_UNDO && code != TM_REDO) return code >= TM_UNDO && code <= TM_UNDO_CENSUS ? 1 : 0;
  gSavedLink.reset();
  const std::optional<SlantSnapshot> recorded = StoredSnapshot(record);
  if (!recorded) return 1;
  // Handles drawn for the frame as it was would be wrong after the swap.
  if (SlantedObject() == recorded->header.text) EndSlantHook();
  const std::optional<SlantSnapshot> current = Snapshot(recorded->header.text);
  Restore(*recorded);
  if (current) StoreSnapshot(record, *current);
  return 1;
}

// The undo record of a slant change of the text, posted; null when none
// could be made (the change is still made).
UndoRecord* RecordSlantUndo(ObjectRef text) {
  const std::optional<SlantSnapshot> snapshot = Snapshot(text);
  if (!snapshot) return nullptr;
  const UndoProcHandle proc{Guarded<&SlantUndoProc>, nullptr};
  UndoRecord* record = Host().NewUndoRecord(&proc, kTextUtilitiesCode);
  if (record == nullptr) return nullptr;
  if (!StoreSnapshot(record, *snapshot) || Host().PostUndoRecord(record, kTextUtilitiesCode) != 0) {
    Host().DiscardUndoRecord(record, 0, 0);
    return nullptr;
  }
  return record;
}

bool HasDropCaps(ObjectRef text) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(text, &info) != 0 || info.paragraphs == nullptr) return false;
  const ParagraphFormat* formats = FormatsOf(const_cast<TextStyleBlock*>(info.paragraphs));
  for (int32_t i = 0; i < info.paragraphs->formatCount; ++i) {
    if (formats[i].dropCap != 0) return true;
  }
  return false;
}

// Slanted text has no drop caps: every paragraph of the text in edit loses
// its drop cap.
void RemoveDropCaps(ObjectRef text) {
  if (Context().activeText == nullptr) return;
  Host().ActivateText(&Context().activeText);
  Context().activeText->selStart = 0;
  Context().activeText->selEnd = Context().activeText->length;
  ParagraphFormat plain{};
  Host().ApplyParagraphStyle(&Context().activeText, kParaDropCap, &plain);
  StoreTextOrUpdate(nullptr, text);
  Host().SetEditObject(text);
}

void UnslantRecord(TextRecord& record, const TextShapeHeader& block) {
  FixedRect rect{};
  FixedRectFromParts(&rect, &record.rect, record.rectFraction);
  // The extent is the plain width plus one point.
  TextShapeHeader plain = block;
  plain.firstRow -= 1 << 16;
  SlantRectRule(&plain, &rect, (record.flags & kTextVertical) != 0);
  TruncateFixedRect(&rect, &record.rect);
  const Fixed sides[4] = {rect.top, rect.left, rect.bottom, rect.right};
  for (int i = 0; i < 4; ++i) record.rectFraction[i] = uint16_t(sides[i] & 0xFFFF);
}

// Takes a wrap or an earlier slant off the record in edit, keeping its link.
void PrepareBlock(ObjectRef text) {
  TextRecord& record = *Context().activeText;
  if (const AttachmentRef wrap = FindTextAttachment(text, kWrapAttachmentKey); wrap != kNoObject) {
    RecordTextWrapUndo(text);
    Host().DisposeAttachment(wrap);
  }
  Host().BeginObjectChanges();
  Host().DeselectForEdit(text);
  auto& header = *static_cast<TextShapeHeader*>(record.shapeBlock);
  uint16_t kind = header.kind;
  if ((kind & kShapeLinked) != 0) {
    if (const TextLinkData* link = Host().GetTextLinkData(record.shapeBlock)) gSavedLink = *link;
  }
  kind = uint16_t(kind & ~kShapeLinked);
  record.flags &= ~uint32_t(kTextLinked);
  // A slanted frame is brought back to its plain rectangle before the
  // handles are shown on it.
  if (kind >= kShapeSlant) UnslantRecord(record, header);
  header.kind = kind;
  if (gSavedLink) {
    record.flags |= kTextLinked;
    header.kind |= kShapeLinked;
    if (TextLinkData* room = Host().GetTextLinkData(record.shapeBlock)) *room = *gSavedLink;
  }
}

bool StartHandles(ObjectRef text) {
  FixedRect bounds{};
  Host().GetObjectBounds(text, &bounds);
  FrameHandleBlock* handles = Host().NewFrameHandles(&bounds);
  if (handles == nullptr) return false;
  handles->pointCount = 4;
  if (!StartSlantHook(text, handles, gSavedLink)) {
    Host().FreeMemBlock(handles);
    return false;
  }
  Host().InvalidateObject(text, 1);
  return true;
}

}  // namespace

void SlantMargins() {
  gSavedLink.reset();
  ViewProcs& view = *Context().viewProcs;
  view.BeginViewDrawing();
  const ObjectRef text = Host().CountMemberObjects(1) == 1 ? Host().GetMemberObject(1, 0) : kNoObject;
  if (text != kNoObject && Host().GetObjectKind(text) == kTextObjectKind &&
      (Host().GetObjectFlags(text) & kObjectHidden) == 0) {
    Host().BeginUndoStep();
    Services().undo->SetUndoText(ToolString().FromResource(kStrUndoSlant).Text(),
                                 ToolString().FromResource(kStrRedoSlant).Text());
    // The command itself changes only a text with a drop cap, a wrap or a
    // slant; a plain text's step stays empty until its first drag, which
    // is a step of its own as every later one is.
    const bool dropCaps = HasDropCaps(text);
    const bool shaped = GetStoredShapeKind(text) != 0 || FindTextAttachment(text, kWrapAttachmentKey) != kNoObject;
    if (shaped) RecordSlantUndo(text);
    if (Host().SetEditObject(text) == 0 && Context().editObject == text && Context().activeText != nullptr) {
      if (dropCaps) RemoveDropCaps(text);
      if (shaped && Context().activeText != nullptr && Context().activeText->shapeBlock != nullptr) PrepareBlock(text);
      if (Context().activeText != nullptr) Host().RecalcText(&Context().activeText);
      StoreTextOrUpdate(nullptr, text);
      Host().SelectOnly(text);
      Host().RefreshSelectionDisplay();
      Host().EndEditObject(text, 0);
    }
    Host().BeginObjectChanges();
    StartHandles(text);
    Host().EndUndoStep();
  }
  view.EndViewDrawing();
}

int32_t ApplySlant(Fixed amount, int16_t corner, const std::optional<TextLinkData>& link) {
  TextRecord* record = Context().activeText;
  if (record == nullptr) return kResultRefused;
  const auto* old = static_cast<const TextShapeHeader*>(record->shapeBlock);
  const bool slanted = old != nullptr && (record->flags & kTextLinked) != 0 && IsSlantKind(old->kind);
  const TextShapeHeader previous = slanted ? *old : TextShapeHeader{};
  void* block = record->shapeBlock;
  if (block == nullptr) {
    block = Host().AllocMemBlock(kSlantBlockSize, 2);
    if (block == nullptr) return kResultOutOfMemory;
  } else if (const int16_t error = Host().ResizeMemBlock(&block, kSlantBlockSize); error != kMemNoError) {
    return error;
  }
  record->shapeBlock = block;
  std::memset(block, 0, kSlantBlockSize);
  const bool vertical = (record->flags & kTextVertical) != 0;
  Rect16& rect = record->rect;
  int16_t extent = 0;
  if (slanted) {
    // Back to the extent the earlier slant kept, from the edge it anchored.
    // The extent is the plain width plus one point.
    extent = int16_t((previous.firstRow >> 16) - 1);
    const bool negative = previous.endRow < 0;
    if (vertical) {
      if ((negative && (corner == 0 || corner == 3)) || (!negative && (corner == 1 || corner == 2))) {
        rect.top = int16_t(rect.bottom - extent);
      } else {
        rect.bottom = int16_t(rect.top + extent);
      }
    } else if ((negative && (corner == 2 || corner == 3)) || (!negative && (corner == 0 || corner == 1))) {
      rect.left = int16_t(rect.right - extent);
    } else {
      rect.right = int16_t(rect.left + extent);
    }
  } else {
    extent = int16_t(vertical ? rect.bottom - rect.top : rect.right - rect.left);
  }
  const Rect16 remembered = rect;
  auto& header = *static_cast<TextShapeHeader*>(block);
  header.kind = kShapeSlant;
  header.owner = kTextUtilitiesCode;
  header.slantSign = int16_t(amount < 0 ? -1 : 0);
  header.slantCorner = corner;
  header.firstRow = Fixed(extent + 1) << 16;
  header.endRow = amount;
  if (link) {
    header.kind |= kShapeLinked;
    if (TextLinkData* room = Host().GetTextLinkData(block)) *room = *link;
  }
  record->autoWidth = 0;
  record->flags |= kTextLinked;
  Host().SetObjectField(Context().editObject, 0, kFieldTextFollows);
  Host().RecalcText(&Context().activeText);
  // One edge keeps its place when the layout moved the rectangle.
  record = Context().activeText;
  int16_t dv = 0, dh = 0;
  if (corner <= 1) {
    const Fixed signedAmount = vertical && corner == 1 ? -amount : amount;
    if (vertical) {
      dv = int16_t(signedAmount >= 0 ? remembered.top - record->rect.top : remembered.bottom - record->rect.bottom);
    } else {
      dh = int16_t(amount < 0 ? remembered.left - record->rect.left : remembered.right - record->rect.right);
    }
  } else if (corner == 2 && vertical) {
    dv = int16_t(amount < 0 ? remembered.top - record->rect.top : remembered.bottom - record->rect.bottom);
  }
  record->rect = Rect16{int16_t(record->rect.top + dv), int16_t(record->rect.left + dh),
                        int16_t(record->rect.bottom + dv), int16_t(record->rect.right + dh)};
  return 0;
}

UndoRecord* RecordSlantChange(ObjectRef text) { return RecordSlantUndo(text); }

}  // namespace lm::flowwrap

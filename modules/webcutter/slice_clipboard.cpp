#include "slice_clipboard.h"

#include <cstring>

#include "sdk/byte_order.h"
#include "sdk/sdk.h"
#include "sdk/services/clipboard_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "slice_changes.h"
#include "slice_layer.h"
#include "slice_moves.h"
#include "slice_objects.h"
#include "slice_selection.h"
#include "slicer_ids.h"

namespace lm::webcutter {
namespace {

ClipboardService& Clipboards() { return *Services().clipboard; }

ClipFormat gFormat{0, kSliceClipTag, 0, kClipItemBlock};

// The entry's copy of a record: what ties it to the slice it came from
// (number, selection, visible pieces) is cleared.
void ClearIdentity(SliceRecord& record) {
  std::memset(record.bytes + kFieldSliceNumber, 0, 8);
  std::memset(record.bytes + kFieldSelected, 0, kFieldSliceName - kFieldSelected);
  if (record.bytes[kFieldCheckByte] != kNoCheckByte) record.bytes[kFieldCheckByte] = SliceCheckSum(record.bytes);
}

void Terminate(SliceRecord& record, size_t field, size_t size) { record.bytes[field + size - 1] = '\0'; }

// A record as pasted: sound, of this version and its texts ended within
// their fields. The name keeps its '#' and '&' (a template numbers the
// pasted slices); the name rules make it safe wherever it is used.
bool MakeSound(SliceRecord& record) {
  if (CheckSliceRecord(record.bytes) != RecordOrder::kNative) return false;
  if (record.bytes[kFieldVersion] != kSliceRecordVersion || record.bytes[kFieldRecordKind] != kSliceRecordKind)
    return false;
  Terminate(record, kFieldSliceName, kSliceNameSize);
  Terminate(record, kFieldAltText, kAltTextSize);
  Terminate(record, kFieldImageTitle, kImageTitleSize);
  ClearIdentity(record);
  return true;
}

bool SoundRect(const FixedRect& r) { return r.left < r.right && r.top < r.bottom; }

// The entries of the clipboard's slicer item; none when it has no sound one.
std::vector<SliceClipEntry> ReadClipboard(Clipboard* clipboard) {
  if (clipboard == nullptr || Clipboards().HasClipboardData(clipboard, GetSliceClipFormat()) == 0) return {};
  ClipItem item{};
  if (Clipboards().GetClipboardItem(clipboard, GetSliceClipFormat(), &item) != 0) return {};
  if (item.kind != kClipItemBlock || item.data == nullptr) return {};
  const uint32_t size = item.size != 0 ? item.size : Host().GetBlockSize(item.data);
  return ParseSliceClip(static_cast<const uint8_t*>(item.data), size);
}

void EnableItem(MenuHandle item, bool on) {
  if (on) {
    Host().SetMenuItemEnabled(item, 1);
  } else {
    Host().DisableMenuItem(item);
  }
}

MemBlock SlicesToWrite(MemBlock list) { return list != nullptr ? list : CollectSelectedSlices(); }

}  // namespace

const ClipFormat* GetSliceClipFormat() {
  if (gFormat.format == 0) gFormat.format = Clipboards().RegisterClipboardFormat("LmImageSlicerClipFormat", 0);
  return &gFormat;
}

std::vector<SliceClipEntry> ParseSliceClip(const uint8_t* block, uint32_t size) {
  if (block == nullptr || size < kSliceClipHeaderSize) return {};
  const uint32_t count = LoadUnsigned<uint32_t>(block + 8, kNativeOrder);
  // The count is checked against the bytes there are before any entry is read.
  if (count == 0 || count > (size - kSliceClipHeaderSize) / kSliceClipEntrySize) return {};
  std::vector<SliceClipEntry> entries(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* at = block + kSliceClipHeaderSize + size_t(i) * kSliceClipEntrySize;
    Fixed v[4];
    for (int k = 0; k < 4; ++k) v[k] = Fixed(LoadUnsigned<uint32_t>(at + 4 * k, kNativeOrder));
    entries[i].bounds = FixedRect{v[0], v[1], v[2], v[3]};
    std::memcpy(entries[i].record.bytes, at + 16, kSliceRecordSize);
    if (!SoundRect(entries[i].bounds) || !MakeSound(entries[i].record)) return {};
  }
  return entries;
}

int32_t CountClipboardSlices(Clipboard* clipboard) {
  if (clipboard == nullptr) clipboard = Clipboards().GetCurrentClipboard();
  if (clipboard == nullptr) return -1;
  return int32_t(ReadClipboard(clipboard).size());
}

int32_t WriteSliceClip(Clipboard* clipboard, bool cut, MemBlock list) {
  MemBlock slices = SlicesToWrite(list);
  const uint32_t count = SliceCount(slices);
  int32_t stored = 0;
  MemBlock block = nullptr;
  if (count > 0 && Host().NewMemBlock(&block, count * kSliceClipEntrySize + kSliceClipHeaderSize) == 0 &&
      block != nullptr) {
    auto* bytes = static_cast<uint8_t*>(block);
    std::memset(bytes, 0, count * kSliceClipEntrySize + kSliceClipHeaderSize);
    uint32_t written = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const SliceRecord* record = GetSliceRecord(SliceAt(slices, i), true);
      if (record == nullptr) continue;
      uint8_t* at = bytes + kSliceClipHeaderSize + size_t(written++) * kSliceClipEntrySize;
      const FixedRect b = BoundsOf(SliceAt(slices, i));
      const Fixed v[4] = {b.top, b.left, b.bottom, b.right};
      for (int k = 0; k < 4; ++k) StoreUnsigned<uint32_t>(at + 4 * k, uint32_t(v[k]), kNativeOrder);
      SliceRecord copy = *record;
      ClearIdentity(copy);
      std::memcpy(at + 16, copy.bytes, kSliceRecordSize);
    }
    DocumentRef document = 0;
    Services().document->GetCurrentDocument(&document);
    StoreUnsigned<uint32_t>(bytes, uint32_t(document), kNativeOrder);
    StoreUnsigned<uint32_t>(bytes + 4, uint32_t(Services().page->GetCurrentPage()), kNativeOrder);
    StoreUnsigned<uint32_t>(bytes + 8, written, kNativeOrder);
    const ClipItem item{kClipItemBlock, block, written * kSliceClipEntrySize + kSliceClipHeaderSize};
    if (written > 0 && Clipboards().PutClipboardData(clipboard, GetSliceClipFormat(), &item, 0) == 0) {
      stored = 1;  // the clipboard took the block over
    } else {
      Host().FreeMemBlock(block);
    }
  }
  // Only what the clipboard holds is cut.
  if (stored == 1 && cut) DeleteSlice(slices, false);
  if (list == nullptr && slices != nullptr) Host().FreeMemBlock(slices);
  return stored;
}

int32_t CopySlicesToClipboard(ObjectRef slice, MemBlock list, bool cut) {
  Clipboard* clipboard = Clipboards().GetClipboard();
  if (clipboard == nullptr) return 0;
  MemBlock one = list == nullptr && slice > 0 ? MakeSliceList({slice}) : nullptr;
  int32_t status = Clipboards().SetClipboard(nullptr);
  if (status == 0) {
    status = Clipboards().BeginClipboardWrite(clipboard);
    if (status == 0) {
      const int32_t written = WriteSliceClip(clipboard, cut, list != nullptr ? list : one);
      status = Clipboards().EndClipboardWrite();
      if (written != 1) status = -1;
    }
  }
  if (status == 0 && Clipboards().IsClipboardFilled(clipboard) != 0) status = Clipboards().SetClipboard(clipboard);
  clipboard->procs->Release(clipboard);
  if (one != nullptr) Host().FreeMemBlock(one);
  return status == 0 ? 1 : 0;
}

int32_t PasteSlices(Clipboard* clipboard) {
  if (clipboard == nullptr) clipboard = Clipboards().GetCurrentClipboard();
  const std::vector<SliceClipEntry> entries = ReadClipboard(clipboard);
  if (entries.empty() || !BeginSliceChange()) return 0;
  // The selection flags are no undoable state: a failed paste puts them back itself.
  MemBlock before = CollectSelectedSlices();
  if (before != nullptr) SyncSliceSelection(true);
  bool failed = false;
  for (const SliceClipEntry& entry : entries) {
    SliceRecord record = entry.record;
    const ObjectRef made = CreateSlice(entry.bounds, record, true);
    if (made <= 0) {
      failed = true;
      break;
    }
    SetSliceSelected(made, kSelect);
  }
  FinishSliceCommand(failed, entries.size() == 1 ? kMsgCopySlice : kMsgCopySlices, kMsgPasteFailed);
  if (failed) {
    for (ObjectRef slice : SlicesOf(before)) SetSliceSelected(slice, kSelect);
  }
  if (before != nullptr) Host().FreeMemBlock(before);
  SyncSliceSelection(false);
  return failed ? 0 : 1;
}

void CopySliceProperties(SliceRecord& target, const SliceRecord& source) {
  std::memcpy(target.bytes + kFieldSettingMode, source.bytes + kFieldSettingMode, kFieldSelected - kFieldSettingMode);
  std::memcpy(target.bytes + kFieldAltText, source.bytes + kFieldAltText, kAltTextSize);
  std::memcpy(target.bytes + kFieldImageTitle, source.bytes + kFieldImageTitle, kImageTitleSize);
  // A fixed name would give two slices the same file; a template numbers them.
  const char* name = source.sliceName();
  if (name[0] != '\0' && std::strpbrk(name, "#&") != nullptr) target.SetSliceName(name);
}

int32_t PasteSliceProperties(ObjectRef slice, MemBlock list) {
  Clipboard* clipboard = Clipboards().GetCurrentClipboard();
  if (clipboard == nullptr) return 0;
  const std::vector<SliceClipEntry> entries = ReadClipboard(clipboard);
  if (entries.empty() || !BeginSliceChange()) return 0;
  int32_t result = 1;
  if (entries.size() == 1) {
    MemBlock one = list == nullptr ? MakeSliceList({slice}) : nullptr;
    for (ObjectRef target : SlicesOf(list != nullptr ? list : one)) {
      const SliceRecord* live = GetSliceRecord(target, true);
      if (live == nullptr) {
        result = 0;
        continue;
      }
      SliceRecord changed = *live;
      CopySliceProperties(changed, entries.front().record);
      SliceRecord old{};
      if (SetSliceRecord(target, changed, &old)) PostSliceUndo(kUndoSliceRecordChanged, target, old, nullptr);
    }
    if (one != nullptr) Host().FreeMemBlock(one);
  } else {
    result = 0;
  }
  EndSliceChange(0, entries.size() == 1 ? kMsgCopySlice : kMsgCopySlices);
  return result;
}

int32_t AnswerCanCopy(EditCanCopyRecord& record) {
  EnableItem(record.item, AnySliceSelected(nullptr));
  return 1;
}

int32_t AnswerCanPaste(EditCanPasteRecord& record) {
  EnableItem(record.item, CountClipboardSlices(record.clipboard) >= 1);
  return 1;
}

int32_t AnswerCopy(EditCopyRecord& record) {
  if (WriteSliceClip(record.clipboard, record.cut != 0, nullptr) == 1) return 1;
  SaySliceFailure(kMsgCopyFailed);
  return 0;
}

int32_t AnswerPaste(EditPasteRecord& record) { return PasteSlices(record.clipboard); }

}  // namespace lm::webcutter

// Slices on the host clipboard under the slicer's own data type: copy, cut
// and paste of whole slices (rectangle and record) and the pasting of one
// copied slice's image and page settings onto others. A block read back is
// outside input: another module or document may have written it.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/clipboard_service.h"
#include "slice_record.h"

namespace lm {
struct Clipboard;
struct ClipFormat;
}  // namespace lm

namespace lm::webcutter {

inline constexpr uint32_t kSliceClipTag = 0x11142000;
inline constexpr uint32_t kSliceClipHeaderSize = 12;
inline constexpr uint32_t kSliceClipEntrySize = 208;

struct SliceClipEntry {
  FixedRect bounds{};
  SliceRecord record{};
};

const ClipFormat* GetSliceClipFormat();
// The sound entries of a block of `size` bytes; none when any part of it
// fails its checks.
std::vector<SliceClipEntry> ParseSliceClip(const uint8_t* block, uint32_t size);
// The slices on the clipboard (the current one when null): 0 when it holds
// none or an unsound block, -1 when there is no clipboard.
int32_t CountClipboardSlices(Clipboard* clipboard);
// Writes the slices (the selected ones when null); with `cut` they are
// deleted once the clipboard holds them. 1 when stored.
int32_t WriteSliceClip(Clipboard* clipboard, bool cut, MemBlock list);
// Copy and Cut of the context menu: a fresh clipboard made the application's.
int32_t CopySlicesToClipboard(ObjectRef slice, MemBlock list, bool cut);
// New selected slices where the copied ones were; a paste that fails
// part-way is taken back whole and answers 0.
int32_t PasteSlices(Clipboard* clipboard);
// 1 when every target took the settings of the one copied slice.
int32_t PasteSliceProperties(ObjectRef slice, MemBlock list);
void CopySliceProperties(SliceRecord& target, const SliceRecord& source);
// The Edit menu's messages to the slicer's tools: whether Copy and Paste
// are enabled, and the copy (or cut) and paste themselves.
int32_t AnswerCanCopy(EditCanCopyRecord& record);
int32_t AnswerCanPaste(EditCanPasteRecord& record);
int32_t AnswerCopy(EditCopyRecord& record);
int32_t AnswerPaste(EditPasteRecord& record);

}  // namespace lm::webcutter

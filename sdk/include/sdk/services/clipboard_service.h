// ClipboardService: the application's clipboard and the clipboards that a
// cut or copy fills. A clipboard holds items, each under a data type
// (ClipFormat) and each a memory block the clipboard owns once it is stored.
// Modules register the formats of their own data by name.
//
// The Edit menu reaches the current palette tool with the messages below;
// the tool puts its items into the clipboard it is given, or reads them.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/procs/ui_types.h"

namespace lm {

// The 16-byte description of a data type that every clipboard call is given.
struct ClipFormat {
  uint32_t reserved;  // 0
  uint32_t tag;       // the owner's tag of its data type
  uint32_t format;    // what RegisterClipboardFormat answered
  uint32_t kind;      // kClipItemBlock
};
static_assert(sizeof(ClipFormat) == 16);

inline constexpr uint32_t kClipItemBlock = 4096;

// An item as stored and read back: a memory block and the bytes of it that
// hold the item (0 when the item is the whole block).
struct ClipItem {
  uint32_t kind;  // kClipItemBlock
  MemBlock data;
  uint32_t size;
};

// A clipboard object. Its table's third operation releases it.
struct Clipboard;
struct ClipboardObjectProcs {
  int32_t (*QueryInterface)(Clipboard* clipboard, uint32_t id, void** out);
  int32_t (*AddRef)(Clipboard* clipboard);
  int32_t (*Release)(Clipboard* clipboard);
};
struct Clipboard {
  const ClipboardObjectProcs* procs;
};

struct ClipboardService {
  // Nonzero when the clipboard holds an item of the format.
  int32_t (*HasClipboardData)(Clipboard* clipboard, const ClipFormat* format);
  // The format's number, the same for the same name; 0 when refused.
  uint32_t (*RegisterClipboardFormat)(const char* name, int32_t flags);
  // The application's clipboard (no reference is taken); null when empty.
  Clipboard* (*GetCurrentClipboard)();
  // A new empty clipboard with one reference for the caller.
  Clipboard* (*GetClipboard)();
  // Makes the clipboard the application's (null empties it); 0 when done.
  int32_t (*SetClipboard)(Clipboard* clipboard);
  // Brackets the items put into a clipboard; 0 when done.
  int32_t (*BeginClipboardWrite)(Clipboard* clipboard);
  int32_t (*EndClipboardWrite)();
  // Stores the item under the format; the clipboard takes the block over.
  // Refused (-1, the block stays the caller's) when the item's size is more
  // than the block holds or the block is not a memory block.
  int32_t (*PutClipboardData)(Clipboard* clipboard, const ClipFormat* format, const ClipItem* item, int32_t flags);
  // The item stored under the format, in place: its block stays the
  // clipboard's, `size` the bytes stored. 0 when there is one.
  int32_t (*GetClipboardItem)(Clipboard* clipboard, const ClipFormat* format, ClipItem* item);
  // Nonzero when the clipboard holds any item.
  int32_t (*IsClipboardFilled)(Clipboard* clipboard);
  // The application's clipboard when it holds anything; 0 when so.
  int32_t (*GetScrap)(Clipboard** scrap);
};

// Edit-menu messages to the current palette tool (answered 1 when handled).
inline constexpr uint32_t TM_TOOL_EDIT_CAN_COPY = 0x3D000001;
inline constexpr uint32_t TM_TOOL_EDIT_CAN_PASTE = 0x3D000002;
inline constexpr uint32_t TM_TOOL_EDIT_COPY = 0x3D000003;
inline constexpr uint32_t TM_TOOL_EDIT_PASTE = 0x3D000004;

struct EditCanCopyRecord {
  uint32_t reserved;  // +0
  MenuHandle item;    // +4: enable or disable it
};
struct EditCanPasteRecord {
  MenuHandle item;       // +0
  uint32_t reserved;     // +4
  Clipboard* clipboard;  // +8: the one a paste would read
};
struct EditCopyRecord {
  uint32_t cut;          // +0: nonzero for a cut
  Clipboard* clipboard;  // +4: the clipboard to fill
};
struct EditPasteRecord {
  Clipboard* clipboard;  // +0
};

}  // namespace lm

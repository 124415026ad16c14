// Pane state of the document windows and its settings stream.
#include "type_panes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "fontstyler_ids.h"
#include "sdk/procs/files_types.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

SharedSlot PaneSlot() { return Host().FindSharedSlot(kTypeOwner, kSlotPanes); }

void FreeSlotBlock(int32_t number) {
  const SharedSlot slot = Host().FindSharedSlot(kTypeOwner, number);
  if (slot == 0) return;
  if (void* block = Host().GetSharedSlotValue(slot)) {
    Host().SetSharedSlotValue(slot, nullptr);
    Host().FreeMemBlock(MemBlock(block));
  }
}

}  // namespace

PaneState* CurrentPaneState(bool make) {
  const SharedSlot slot = PaneSlot();
  if (slot == 0 || !Host().HasActiveDocument()) return nullptr;
  auto* state = static_cast<PaneState*>(Host().GetSharedSlotValue(slot));
  if (state != nullptr || !make) return state;
  state = static_cast<PaneState*>(Host().AllocMemBlock(sizeof(PaneState), 0x42));
  if (state == nullptr) return nullptr;
  if (Host().SetSharedSlotValue(slot, state) == 0) {
    Host().FreeMemBlock(MemBlock(state));
    return nullptr;
  }
  return state;
}

uint32_t CurrentPaneFlags() {
  const PaneState* state = CurrentPaneState(false);
  if (state == nullptr || !state->paletteShown) return 0;
  return state->verticalRulerShown ? kPaneVerticalRuler : kPanePalette;
}

void TogglePanes(uint32_t flags) {
  PaneState* state = CurrentPaneState(true);
  if (state == nullptr) return;
  // The document block tells a later opening that its stored word applies.
  if (Host().FindDocBlock(kTypeOwner, 0) == 0) Host().NewDocBlock(kTypeOwner, 0);
  state->paletteShown = (flags & kPanePalette) ? 1 : 0;
  state->verticalRulerShown = (flags & kPaneVerticalRuler) == kPaneVerticalRuler ? 1 : 0;
}

void ToggleRulerCommand(int32_t command) {
  const uint32_t flags = CurrentPaneFlags();
  if (command == kCmdTextRuler) {
    TogglePanes(flags != 0 ? 0 : kPanePalette);
  } else if (command == kCmdVerticalRuler) {
    TogglePanes(flags == kPaneVerticalRuler ? kPanePalette : kPaneVerticalRuler);
  }
}

void ShowRulerPanes(bool show) {
  PaneState* state = CurrentPaneState(false);
  if (state == nullptr) return;
  if (!show) {
    state->savedPaletteShown = state->paletteShown;
    state->savedVerticalRulerShown = state->verticalRulerShown;
    state->paletteShown = state->verticalRulerShown = 0;
    return;
  }
  const uint32_t flags = state->savedPaletteShown == 0         ? 0
                         : state->savedVerticalRulerShown != 0 ? kPaneVerticalRuler
                                                               : kPanePalette;
  TogglePanes(flags);
}

int32_t GetPaneSizes(const PaneSizesRecord& record) {
  if (record.paletteHeight == nullptr) return 0;
  const PaneState* state = Host().HasActiveDocument() ? CurrentPaneState(false) : nullptr;
  *record.paletteHeight = 0;
  if (state == nullptr || state->paletteShown == 0) return 1;
  *record.paletteHeight = kPaletteBandHeight;
  if (state->verticalRulerShown != 0 && record.rulerWidth != nullptr) *record.rulerWidth = kVerticalRulerBandWidth;
  return 1;
}

void UpdateRulerMenuItem(const MenuCommandRecord& record) {
  if (record.item == nullptr) return;
  const bool vertical = record.command == kCmdVerticalRuler;
  const PaneState* state = Host().HasActiveDocument() ? CurrentPaneState(false) : nullptr;
  const bool shown = state != nullptr && state->paletteShown != 0 && (!vertical || state->verticalRulerShown != 0);
  const int32_t text =
      vertical ? (shown ? kStrHideVerticalRuler : kStrVerticalRuler) : (shown ? kStrHideTextRuler : kStrTextRuler);
  // The new text's label with the item's own shortcut: one the user set stays.
  std::string label = ToolString().FromResource(text).Text();
  label.erase(std::min(label.find('\t'), label.size()));
  char current[256] = {};
  Host().GetMenuItemText(record.item, current, sizeof current);
  if (const char* shortcut = std::strchr(current, '\t')) label += shortcut;
  if (label != current) Host().SetMenuItemText(record.item, label.c_str());
  if (Host().HasActiveDocument()) {
    Host().SetMenuItemEnabled(record.item, 1);
  } else {
    Host().DisableMenuItem(record.item);
  }
}

void GetPaneState(void* record) {
  const PaneState* state = CurrentPaneState(false);
  if (record == nullptr || state == nullptr) return;
  const PaneStateRecord out{state->paletteShown, state->verticalRulerShown, state->savedPaletteShown,
                            state->savedVerticalRulerShown};
  std::memcpy(record, &out, sizeof out);
}

void SettingsSize(void* record) {
  if (record == nullptr) return;
  static_cast<SettingsStreamRecord*>(record)->size = sizeof(uint32_t);
}

void SettingsWrite(void* record) {
  if (record == nullptr) return;
  auto& settings = *static_cast<SettingsStreamRecord*>(record);
  settings.handled = 1;
  const uint32_t flags = CurrentPaneFlags();
  settings.ok = Host().WritePipeBytes(settings.output, &flags, sizeof flags) == 0 ? 1 : 0;
}

void SettingsRead(void* record) {
  if (record == nullptr) return;
  auto& settings = *static_cast<SettingsStreamRecord*>(record);
  settings.handled = 1;
  uint32_t word = 0;
  const int16_t status = Host().ReadPipeBytes(settings.input, &word, sizeof word);
  // Only the flags this module writes are taken from the stream.
  Module().savedPaneFlags = word & kPaneVerticalRuler;
  settings.ok = status == 0 ? 1 : 0;
}

void SettingsSwap(void* record) {
  if (record == nullptr) return;
  auto& settings = *static_cast<SettingsStreamRecord*>(record);
  // The stream swapped is this module's when it is the document's 'type' 0 block.
  const DocBlock own = Host().FindDocBlock(kTypeOwner, 0);
  if (own == 0 || settings.block == nullptr || Host().GetDocBlockData(own) != settings.block) return;
  Host().SwapLong(&Module().savedPaneFlags);
  settings.ok = 1;
  settings.handled = 1;
}

int32_t TrackDocumentPanes(ProcRecord*, int32_t, uint32_t code, void*) {
  if (code != TM_NOTIFY_DOCUMENT_OPENED) return 0;
  TypeModule& module = Module();
  if (!Host().HasActiveDocument()) return 1;
  const PaneState* state = CurrentPaneState(false);
  const bool differs = state == nullptr || !state->paletteShown || !state->verticalRulerShown;
  if (Host().FindDocBlock(kTypeOwner, 0) != 0 && module.savedPaneFlags != 0 && differs) {
    TogglePanes(module.savedPaneFlags);
  }
  module.savedPaneFlags = 0;
  return 1;
}

int32_t DropDocumentPanes(ProcRecord*, int32_t, uint32_t code, void*) {
  if (code != TM_NOTIFY_DOCUMENT_CLOSING) return 0;
  FreeSlotBlock(kSlotPanes);
  FreeSlotBlock(kSlotRuler);
  return 1;
}

}  // namespace lm::fontstyler

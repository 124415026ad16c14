// Pane state of the document windows and its settings stream.
#include "type_panes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "fontstyler_ids.h"
#include "platform/windows.h"
#include "sdk/host_globals.h"
#include "sdk/procs/files_types.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "text_ruler.h"
#include "type_palette.h"
#include "type_tool.h"
#include "vertical_ruler.h"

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

// Moves a pane window, and the item of it that runs along its length, to
// `place`: the item keeps its own top and left.
void PlacePane(DialogWindow* window, const Rect16& place, int32_t item) {
  HostProcs& host = Host();
  host.MoveDialogItem(window, 0, &place);
  if (auto* frame = static_cast<platform::HWND>(host.GetDialogItemWindow(window, 0)))
    platform::MoveWindow(frame, place.left, place.top, place.right - place.left, place.bottom - place.top,
                         platform::TRUE);
  Rect16 along{};
  host.GetDialogItemRect(window, item, &along);
  along.right = int16_t(along.left + std::max(1, place.right - place.left - along.left));
  along.bottom = int16_t(along.top + std::max(1, place.bottom - place.top - along.top));
  host.MoveDialogItem(window, item, &along);
}

int16_t Clamped(int32_t value) { return int16_t(std::clamp<int32_t>(value, 1, INT16_MAX)); }

}  // namespace

bool PanesSuppressed() { return ModuleHostGlobals != nullptr && ModuleHostGlobals->panesSuppressed != 0; }

bool DocumentRulersShown() { return Host().ShowDocumentRulers(-1) == 1; }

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

void ShowPaneWindows() {
  const uint32_t flags = CurrentPaneFlags();
  if ((flags & kPanePalette) != 0) {
    OpenTypePalette();
  } else if (DialogWindow* palette = Host().FindPalette(kTypeOwner, kTypePaletteState)) {
    Host().ClosePalette(palette);
  }
  // The vertical ruler has its own window beside the palette.
  if (flags == kPaneVerticalRuler) {
    OpenVerticalRuler();
  } else {
    CloseVerticalRuler();
  }
}

void ToggleRulerCommand(int32_t command) {
  if (PanesSuppressed()) return;
  const uint32_t flags = CurrentPaneFlags();
  // The panes dock beside the document's own rulers: unless both panes are
  // up, the rulers come first.
  if (flags != kPaneVerticalRuler && !DocumentRulersShown()) Host().ShowDocumentRulers(1);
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
    ShowPaneWindows();
    return;
  }
  const uint32_t flags = state->savedPaletteShown == 0         ? 0
                         : state->savedVerticalRulerShown != 0 ? kPaneVerticalRuler
                                                               : kPanePalette;
  TogglePanes(flags);
  ShowPaneWindows();
}

int32_t GetPaneSizes(const PaneSizesRecord& record) {
  if (PanesSuppressed() || record.paletteHeight == nullptr) return 0;
  const PaneState* state = Host().HasActiveDocument() ? CurrentPaneState(false) : nullptr;
  *record.paletteHeight = 0;
  if (state == nullptr || state->paletteShown == 0) return 1;
  *record.paletteHeight = kPaletteBandHeight;
  if (state->verticalRulerShown != 0 && record.rulerWidth != nullptr) *record.rulerWidth = kVerticalRulerBandWidth;
  return 1;
}

int32_t ResizePanes(const PaneResizeRecord& record) {
  // A palette opened from the Palettes menu with the panes hidden floats.
  const PaneState* state = CurrentPaneState(false);
  if (PanesSuppressed() || state == nullptr || state->paletteShown == 0) return 0;
  DialogWindow* palette = Host().FindPalette(kTypeOwner, kTypePaletteState);
  if (palette == nullptr) return 0;
  // The palette spans the top band over the view and its scroll bar; its
  // ruler runs the whole width.
  const int16_t width = Clamped(record.width + platform::GetSystemMetrics(platform::SM_CXVSCROLL));
  PlacePane(palette, Rect16{0, 0, kPaletteBandHeight, width}, kRulerItem);
  // The vertical ruler stands in the side band, right of the view.
  if (DialogWindow* ruler = VerticalRulerWindow()) {
    const int16_t left = Clamped(record.width - kVerticalRulerBandWidth);
    // The low 16 bits of the height, kept on the screen's coordinates.
    const int32_t height = std::min<int32_t>(record.height & 0xFFFF, INT16_MAX - kPaletteBandHeight);
    PlacePane(
        ruler,
        Rect16{kPaletteBandHeight, left, Clamped(kPaletteBandHeight + height), int16_t(left + kVerticalRulerBandWidth)},
        kVerticalRulerItem);
  }
  return 1;
}

void UpdateRulerMenuItem(const MenuCommandRecord& record) {
  if (record.item == nullptr) return;
  const bool vertical = record.command == kCmdVerticalRuler;
  const PaneState* state = Host().HasActiveDocument() ? CurrentPaneState(false) : nullptr;
  // With the document's rulers hidden no pane is shown.
  const bool shown = state != nullptr && state->paletteShown != 0 && (!vertical || state->verticalRulerShown != 0) &&
                     DocumentRulersShown();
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
  if (record == nullptr || PanesSuppressed()) return;
  static_cast<SettingsStreamRecord*>(record)->size = sizeof(uint32_t);
}

void SettingsWrite(void* record) {
  if (record == nullptr || PanesSuppressed()) return;
  auto& settings = *static_cast<SettingsStreamRecord*>(record);
  settings.handled = 1;
  const uint32_t flags = CurrentPaneFlags();
  settings.ok = Host().WritePipeBytes(settings.output, &flags, sizeof flags) == 0 ? 1 : 0;
}

void SettingsRead(void* record) {
  if (record == nullptr || PanesSuppressed()) return;
  auto& settings = *static_cast<SettingsStreamRecord*>(record);
  settings.handled = 1;
  uint32_t word = 0;
  const int16_t status = Host().ReadPipeBytes(settings.input, &word, sizeof word);
  // Only the flags this module writes are taken from the stream.
  Module().savedPaneFlags = word & kPaneVerticalRuler;
  settings.ok = status == 0 ? 1 : 0;
}

void SettingsSwap(void* record) {
  if (record == nullptr || PanesSuppressed()) return;
  auto& settings = *static_cast<SettingsStreamRecord*>(record);
  // The stream swapped is this module's when it is the document's 'type' 0 block.
  const DocBlock own = Host().FindDocBlock(kTypeOwner, 0);
  if (own == 0 || settings.block == nullptr || Host().GetDocBlockData(own) != settings.block) return;
  Host().SwapLong(&Module().savedPaneFlags);
  settings.ok = 1;
  settings.handled = 1;
}

int32_t TrackDocumentPanes(ProcRecord*, int32_t, uint32_t code, void* data) {
  if (code != TM_NOTIFY_DOCUMENT_OPENED && code != TM_NOTIFY_RULERS_CHANGED) return 0;
  TypeModule& module = Module();
  if (PanesSuppressed() || !Host().HasActiveDocument()) return 1;
  if (code == TM_NOTIFY_RULERS_CHANGED) {
    // The panes go with the document's rulers: hidden, they take the panes
    // away; shown, the windows of the panes shown are brought up. A palette
    // floating with no pane shown is left as it is.
    if (CurrentPaneFlags() == 0) return 1;
    // The notice's data, when given, is one byte: whether the rulers are shown.
    if (data == nullptr || *static_cast<const uint8_t*>(data) == 0) TogglePanes(0);
    ShowPaneWindows();
    return 1;
  }
  const PaneState* state = CurrentPaneState(false);
  const bool differs = state == nullptr || !state->paletteShown || !state->verticalRulerShown;
  if (Host().FindDocBlock(kTypeOwner, 0) != 0 && module.savedPaneFlags != 0 && differs) {
    // The panes come back docked beside the rulers, as the ruler commands
    // show them.
    if (!DocumentRulersShown()) Host().ShowDocumentRulers(1);
    TogglePanes(module.savedPaneFlags);
    ShowPaneWindows();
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

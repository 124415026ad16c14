#include "layout_palette.h"

#include "layout_ids.h"
#include "layout_tool_data.h"
#include "palette/palette_window.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

WindowState SavedState() {
  WindowState state{};
  state.version = 1;
  Host().GetWindowState(kLayoutOwner, kPaletteStateId, &state);
  return state;
}

DialogWindow* MakeLayoutPalette(bool show, const WindowState& state) {
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kPaletteDialogId;
  record.dialog.proc = &LayoutPaletteProc;
  ToolString title;
  CopyFixedText(record.dialog.title, sizeof record.dialog.title, title.FromResource(kStrDocumentLayoutTitle).Text());
  record.dialog.sizes[0] = 3000;
  record.dialog.sizes[1] = 180;
  record.dialog.sizes[2] = 3000;
  record.dialog.sizes[3] = 180;
  record.owner = kLayoutOwner;
  record.stateId = kPaletteStateId;
  DialogWindow* window = Host().OpenPaletteDialog(&record, int16_t(state.left), int16_t(state.top));
  if (window == nullptr) {
    ToolString operation;
    Host().ShowErrorAlert(int16_t(kResultRefused), operation.FromResource(kStrDisplayDocumentInformation), "");
    return nullptr;
  }
  LayoutToolData* data = ToolData();
  data->paletteWindow = window;
  data->paletteMade = 1;
  Host().HideDialogItem(window, 0);
  if (state.width != 0 && state.height != 0) {
    const Rect16 frame{int16_t(state.top), int16_t(state.left), int16_t(state.top + state.height),
                       int16_t(state.left + state.width)};
    Host().MoveDialogItem(window, 0, &frame);
  }
  if (show) Host().ShowDialogItem(window, 0);
  return window;
}

}  // namespace

DialogWindow* LivePalette() {
  LayoutToolData* data = ToolData();
  if (data->paletteWindow != nullptr && Host().FindPalette(kLayoutOwner, kPaletteStateId) != data->paletteWindow) {
    data->paletteWindow = nullptr;
  }
  return data->paletteWindow;
}

void ShowLayoutPalette(bool show) {
  if (DialogWindow* window = LivePalette()) {
    Host().BringWindowToFront(window);
    return;
  }
  MakeLayoutPalette(show, SavedState());
}

DialogWindow* EnsureLayoutPalette() {
  if (DialogWindow* window = LivePalette()) return window;
  return MakeLayoutPalette(false, SavedState());
}

void RestoreLayoutPalette() {
  const WindowState state = SavedState();
  if (state.open == 0) return;
  DialogWindow* window = LivePalette();
  if (window == nullptr) window = MakeLayoutPalette(false, state);
  if (window == nullptr) return;
  Host().ShowDialogItem(window, 0);
  if (state.activate != 0) Host().ActivateWindowState(window);
}

void PlaceLayoutPalette(const LayoutPlacePaletteRecord& record) {
  DialogWindow* window = EnsureLayoutPalette();
  if (window == nullptr) return;
  Host().HideDialogItem(window, 0);
  if (record.vertical < kLayoutPlaceKeep && record.horizontal < kLayoutPlaceKeep) {
    Rect16 frame{};
    Host().GetDialogItemRect(window, 0, &frame);
    const int16_t height = int16_t(frame.bottom - frame.top);
    const int16_t width = int16_t(frame.right - frame.left);
    const Rect16 moved{record.vertical, record.horizontal, int16_t(record.vertical + height),
                       int16_t(record.horizontal + width)};
    Host().MoveDialogItem(window, 0, &moved);
  }
  Host().ShowDialogItem(window, 0);
}

}  // namespace lm::sheetdeck

// The menus of the model toolbar's drop-down buttons: one per model, its
// items the panes of that model, the current pane checked.
#include "color_model_menu.h"

#include <algorithm>

#include "color_manager_dialog.h"
#include "color_toolbar.h"
#include "palettekit/toolbar_control.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

using namespace platform;

constexpr int32_t kSeparator = -1;

// The items of each button's menu: string ids (a pane's is 1570 + its
// number) and separators, up to the first 0.
struct ModelMenu {
  int32_t button;
  int32_t items[8];
};
constexpr ModelMenu kModelMenus[] = {
    {kModelButtons[0], {1570, 1571, 1572}},
    {kModelButtons[1], {1574, 1575, kSeparator, 1580}},
    {kModelButtons[2], {1578, 1577}},
    {kModelButtons[3], {1582, 1583, 1584, 1585, 1586, kSeparator, 1593}},
};

}  // namespace

int32_t ShowModelMenu(ColorManagerState& state, int32_t button) {
  const ModelMenu* model = nullptr;
  for (const ModelMenu& menu : kModelMenus) {
    if (menu.button == button) model = &menu;
  }
  auto* toolbar = static_cast<palettekit::ToolbarControl*>(state.toolbar);
  if (model == nullptr || toolbar == nullptr || toolbar->window() == nullptr) return 0;
  const HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return 0;
  UINT first = 0, last = 0;
  for (int32_t id : model->items) {
    if (id == 0) break;
    if (id == kSeparator) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    ToolString text;
    text.FromResource(id);
    AppendMenuA(menu, MF_STRING, UINT_PTR(id), text.Text());
    first = first == 0 ? UINT(id) : std::min(first, UINT(id));
    last = std::max(last, UINT(id));
  }
  CheckMenuRadioItem(menu, first, last, UINT(kPaneTitleStrings + state.pane), MF_BYCOMMAND);
  SetMenuDefaultItem(menu, 0, TRUE);
  // Below the button, at its left edge.
  RECT rect{};
  SendMessageA(toolbar->window(), TB_GETRECT, WPARAM(button), LPARAM(&rect));
  POINT corner{rect.left, rect.bottom};
  ClientToScreen(toolbar->window(), &corner);
  const int32_t chosen = int32_t(TrackPopupMenuEx(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, corner.x, corner.y,
                                                  GetParent(toolbar->window()), nullptr));
  DestroyMenu(menu);
  if (chosen != 0) OnColorManagerCommand(state, chosen);
  return chosen;
}

}  // namespace lm::colors

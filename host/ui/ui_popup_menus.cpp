// Pop-up menus: the user's choice comes from the script, and what was shown
// is kept for tests; the check marks of items, and the host's answers about
// what a click means.
#include <functional>

#include "host/broker.h"
#include "host/host.h"
#include "host/ui.h"
#include "sdk/services/paint_tool_ui_suite.h"
#include "sdk/suite_broker.h"
#include "ui_internal.h"
#include "ui_panel_procs.h"

namespace lm::host {

MenuNode* Ui::PopUp(MenuNode* menu, Point16 at) {
  if (!Live(menu) || !menu->isMenu) return nullptr;
  ShownPopup shown;
  shown.at = at;
  std::function<void(const MenuNode&, int32_t)> list = [&](const MenuNode& node, int32_t depth) {
    for (const MenuNode* item : node.items) {
      shown.lines.push_back({item->text, depth, item->enabled, item->checked});
      if (item->isMenu) list(*item, depth + 1);
    }
  };
  list(*menu, 0);
  MenuNode* chosen = nullptr;
  if (!script_.empty() && script_.front().kind == UserAction::Kind::kChooseMenu &&
      script_.front().menu == UserScript::kPopupMenu) {
    const std::string text = script_.Take().text;
    // An item is reached through enabled submenus only.
    std::function<MenuNode*(MenuNode&)> find = [&](MenuNode& node) -> MenuNode* {
      for (MenuNode* item : node.items) {
        if (!item->enabled) continue;
        if (item->isMenu) {
          if (MenuNode* inner = find(*item)) return inner;
        } else if (item->text == text) {
          return item;
        }
      }
      return nullptr;
    };
    chosen = find(*menu);
  }
  shown.chosen = chosen != nullptr ? chosen->text : "";
  shownPopups_.push_back(std::move(shown));
  return chosen;
}

MenuNode* PopUpMenuAt(MenuNode* menu, Point16 point, int32_t) { return CurrentHost().ui().PopUp(menu, point); }

namespace {

void SetMenuItemChecked(MenuNode* item, int32_t checked) {
  if (CurrentHost().ui().Live(item)) item->checked = checked != 0;
}

void NotifyBrushChanging() { CurrentHost().ui().NoteBrushChanging(); }

// Alt centres a shape on the click.
uint8_t IsClickQueryKeyDown(int32_t key) {
  return key == 2 && (CurrentHost().ui().modifiers() & kModifierAlt) != 0 ? 1 : 0;
}

// This host keeps no rectangles for clicks to pick.
uint8_t HasClickRectangles(int32_t) { return 0; }

PaintToolUiSuite gSuite{&PopUpMenuAt, &SetMenuItemChecked, &NotifyBrushChanging, &IsClickQueryKeyDown,
                        &HasClickRectangles};

}  // namespace

void PublishPaintToolUiSuite(Host& host) {
  host.broker().PublishHostSuite(kPaintToolUiSuiteName, 1, &gSuite, sizeof(gSuite) / sizeof(SuiteProc));
}

}  // namespace lm::host

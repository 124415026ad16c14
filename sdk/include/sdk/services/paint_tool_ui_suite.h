// "LM Paint Tool UI Suite" version 1: what the paint tools ask of the
// host's user interface beyond the toolbox: pop-up menus with check marks,
// the note that the brush changes, and what a click means.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm {

struct MenuNode;

inline constexpr char kPaintToolUiSuiteName[] = "LM Paint Tool UI Suite";

struct PaintToolUiSuite {
  // Shows `menu` at the window point until the user chooses one of its
  // enabled items (those of its enabled submenus among them) or clicks
  // outside it; answers the chosen item, null for none. `flags` is 0.
  MenuNode* (*PopUpMenuAt)(MenuNode* menu, Point16 point, int32_t flags);
  // The check mark beside an item.
  void (*SetMenuItemChecked)(MenuNode* item, int32_t checked);
  // Tells the host that the painting tools' brush is about to change.
  void (*NotifyBrushChanging)();
  // Nonzero while the key that changes what a click means is held (2: the
  // key that centres a shape on the click, Alt).
  uint8_t (*IsClickQueryKeyDown)(int32_t key);
  // Nonzero when the host keeps rectangles of `kind` that a click can pick.
  uint8_t (*HasClickRectangles)(int32_t kind);
};

}  // namespace lm

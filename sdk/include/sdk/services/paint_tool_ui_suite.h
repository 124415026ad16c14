// "LM Paint Tool UI Suite" version 1: what the paint tools ask of the
// host's user interface beyond the toolbox: pop-up menus with check marks,
// the note that the brush changes, and what a click means.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm {

struct MenuNode;

// What a click asks of the host's click rectangles.
struct ClickRectangleQuery {
  uint8_t active;  // 1
  int16_t count;   // 1: one point
  uint8_t reserved[4];
  double h;  // the click's document point
  double v;
  // Set by QueryClickRectangle: the rectangle found.
  FixedRect found;
};
// The kinds the Marquee asks for: whether there are any, and the query.
inline constexpr int32_t kClickRectangleKinds = 45;
inline constexpr int32_t kClickObjectFrames = 4;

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
  // Nonzero when one of the host's rectangles of `kind` holds the query's
  // point; GetClickRectangle then gives it, in document points. This host
  // keeps one kind (kClickObjectFrames): the frames of the current page's
  // objects on its visible layers, images aside; a point in several frames
  // picks the smallest.
  uint8_t (*QueryClickRectangle)(ClickRectangleQuery* query, int32_t kind);
  uint8_t (*GetClickRectangle)(const ClickRectangleQuery* query, FixedRect* out);
};

}  // namespace lm

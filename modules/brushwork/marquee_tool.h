// The Marquee: four palette tools of one group that select a rectangle, an
// ellipse, one pixel row or one pixel column of the edited image, dragged
// with constraints (square, centred, fixed size) and combined with the
// selection in the four modes; one undo step, recorded and replayed.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/image_records.h"
#include "sdk/paint_records.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"
#include "selection_building.h"

namespace lm::brushwork {

// The variants by their resource id (the tools' toolMenuId).
inline constexpr int16_t kMarqueeRect = 16190;
inline constexpr int16_t kMarqueeOval = 16200;
inline constexpr int16_t kMarqueeRow = 16210;
inline constexpr int16_t kMarqueeColumn = 16220;
inline constexpr uint32_t kMarqueeAction = 26801;

// The options all four tools share (stored under 16090, version 0x100).
struct MarqueeOptions {
  int32_t fixedSize;
  int32_t width;
  int32_t height;
  int32_t ovalWidth;
  int32_t ovalHeight;
  int32_t reserved;
};
static_assert(sizeof(MarqueeOptions) == 24);
inline constexpr MarqueeOptions kDefaultMarqueeOptions{0, 100, 100, 100, 100, 0};
// The largest fixed size the options dialog takes.
inline constexpr int32_t kMaxMarqueeFixedSize = 1000;

// One press or replay.
struct MarqueeState {
  SelectionTarget target;
  int16_t shape;
  Rect32 rect;  // bottom and right exclusive
  int16_t mode;
};

int32_t MarqueeToolCallback(PaletteTool* tool, uint32_t code, void* data);
struct PaintToolInstance;
// The options dialog of the rectangle and oval tools; 1.
int32_t RunMarqueeOptions(PaintToolInstance& instance);
// The options kept in a tool's settings bytes, and back.
MarqueeOptions MarqueeOptionsOf(const std::vector<uint8_t>& settings);
void StoreMarqueeOptions(std::vector<uint8_t>& settings, const MarqueeOptions& options);

// The selection of the state's shape, installed; *item is its undo item.
int32_t BuildMarqueeSelection(const MarqueeState& state, PaintUndoItem** item);
// The soft ellipse the oval Marquee renders into the mask inside `rect`.
int32_t RenderOval(Channel* mask, const Rect32& rect);
// TM_ACTION_PLAY with kMarqueeAction.
int32_t ReplayMarquee(ActionDescriptor* descriptor);

}  // namespace lm::brushwork

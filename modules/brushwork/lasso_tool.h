// The Lasso: a freehand outline that follows the pointer while the button
// is held (Alt at the release turns it into straight segments between
// clicks), or a polygon of clicks; the outline is closed, rendered into a
// mask (hard-edged, anti-aliased or feathered), optionally stripped of the
// pixels of one colour and combined with the selection in the four modes:
// one undo step, recorded and replayed.
#pragma once

#include <cstdint>
#include <vector>

#include "feather.h"
#include "sdk/geometry.h"
#include "sdk/paint_records.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/image_map_suites.h"
#include "selection_building.h"

namespace lm::brushwork {

inline constexpr int32_t kLassoPipl = 16070;
inline constexpr int16_t kPolygonLassoMenu = 10564;
inline constexpr uint32_t kLassoAction = 26803;
inline constexpr uint32_t kLassoSettingsVersion = 0x102;

// The options both Lasso tools share (key 16070, version 0x102, 4 bytes).
struct LassoOptions {
  int16_t featherRadius;  // 0..250 pixels, 0: none
  uint8_t antiAliased;
  uint8_t colourFlags;  // kOmitColour, and which colour: kOmitBackground or kOmitClickColour
};
static_assert(sizeof(LassoOptions) == 4);
inline constexpr LassoOptions kDefaultLassoOptions{0, 1, 0};
inline constexpr uint8_t kOmitColour = 0x01, kOmitBackground = 0x10, kOmitClickColour = 0x20;
inline constexpr int16_t kMaxLassoFeather = 250;
// A feather reach above this would grow a tile past the feather buffer.
inline constexpr int32_t kMaxLassoReach = 223;

LassoOptions LassoOptionsOf(const std::vector<uint8_t>& settings);
void StoreLassoOptions(std::vector<uint8_t>& settings, const LassoOptions& options);

// One press or replay: the outline (image pixels, horizontal first) and how
// it becomes a mask.
struct LassoState {
  SelectionTarget target{};
  std::vector<PolygonPoint> points;
  int32_t capacity = 0;    // bytes the recorded point block holds
  Rect16 outlineBounds{};  // the smallest and the largest point coordinates
  bool antiAliased = false;
  int16_t mode = kSelectionReplace;
  int16_t featherRadius = 0;
  uint8_t colourFlags = 0;
  double kernel[kMaxFeatherTaps] = {};
  uint32_t spare[256] = {};
  int32_t kernelCount = 0;
  int32_t variant = 0;  // 1 freehand, 2 polygon, 0 replayed
};

// Adds a point and widens the bounds; -108 when memory runs out (nothing added).
int32_t AddLassoPoint(LassoState& state, PolygonPoint point);
// Builds the outline's mask and installs it; on success *item is its undo item.
int32_t BuildLassoSelection(const LassoState& state, const ImageMapPolygonRenderSuite& renderer, PaintUndoItem** item);

struct PaintToolInstance;
int32_t LassoToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data);
// The options dialog 5270; 1.
int32_t RunLassoOptions(PaintToolInstance& instance);
// TM_ACTION_PLAY with kLassoAction.
int32_t ReplayLasso(ActionDescriptor* descriptor);

}  // namespace lm::brushwork

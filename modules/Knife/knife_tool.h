// The knife tool: its registration and option, the drag across the
// drawing with its feedback, and the press that cuts what the drag crosses.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/paths_types.h"
#include "sdk/procs/pointer_types.h"

namespace lm::knife {

// Which objects a press cuts: the stored option byte.
enum KnifeScope : uint8_t {
  kScopeSelected = 0,
  kScopeLayer = 1,
};

inline constexpr int32_t kPrefId = 0;
inline constexpr int32_t kStrTip = 17501;
inline constexpr int32_t kStrOperation = 17502;
inline constexpr int32_t kStrOptionsTitle = 17503;
inline constexpr int32_t kStrUndo = 17509;
inline constexpr int32_t kStrRedo = 17510;
inline constexpr int32_t kStrToolName = 17511;
inline constexpr int32_t kStrPaintEditMode = 17516;
inline constexpr int32_t kStrOnlySelected = 17517;
inline constexpr int32_t kStrEditSession = 17519;
inline constexpr int32_t kStrNoKnifePath = 17521;
inline constexpr int32_t kStrCrossedNothing = 17522;
inline constexpr int32_t kIconId = 1816;
inline constexpr int32_t kCursorId = 1830;
// The status with which a press ends quietly.
inline constexpr int32_t kQuietStatus = 1820;
// The drag is sampled at most this often.
inline constexpr uint32_t kSampleMilliseconds = 83;

// Registers the tool and creates the option block; 0, the registration's
// result or -108.
int32_t KnifeInit();
int32_t RegisterKnifeTool();

// The stored scope (kScopeLayer when there is no block).
uint8_t ReadScope();

// The press at `window`, tracked to its release, then the cut.
void KnifeMouseDown(const WindowPoint& window);

// Follows the drag from `window` until the button is released: `knife`
// becomes the track as a Bezier path (no subpath for a track of 2 points or
// fewer) and `bounds` the rectangle of the samples. 0 or -108.
int32_t TrackKnifeDrag(KnifePath& knife, const WindowPoint& window, FixedRect& bounds);

}  // namespace lm::knife

#include "blend_behavior.h"

namespace lm::brushwork {
namespace {

struct Behavior {
  uint16_t colorModel;
  uint8_t foregroundFirst;
  uint8_t toTransparent;
};

// Foreground to background, foreground to transparent, transparent to
// foreground, clockwise spectrum (decreasing hue), counter-clockwise
// spectrum (increasing hue).
constexpr Behavior kBehaviors[kBlendBehaviorCount] = {{1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {2, 0, 0}, {3, 1, 0}};

}  // namespace

int32_t BlendBehaviorOf(const BlendSettings& settings) {
  if (settings.colorModel == 2) return 4;
  if (settings.colorModel == 3) return 5;
  if (settings.foregroundFirst == 0) return 3;
  return settings.toTransparent != 0 ? 2 : 1;
}

bool ApplyBlendBehavior(BlendSettings& settings, int32_t entry) {
  if (entry < 1 || entry > kBlendBehaviorCount) return false;
  const Behavior& b = kBehaviors[entry - 1];
  settings.colorModel = b.colorModel;
  settings.foregroundFirst = b.foregroundFirst;
  settings.toTransparent = b.toTransparent;
  return true;
}

}  // namespace lm::brushwork

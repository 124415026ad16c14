// The slide transitions: each effect reveals the new slide over the old one
// piece by piece on a screen of 32-bit pixels, pausing between steps, and ends
// with one full copy of the new slide so that an interrupted or imprecise
// effect always leaves the whole slide on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace lm::presenter {

struct TransitionInfo {
  const char* name;
  int16_t speed;
  int16_t delay;
  int16_t direction;
  int16_t directionMenu;  // 0: the effect has no direction
};

inline constexpr int32_t kTransitionCount = 20;

// Number 1..20; nullptr outside.
const TransitionInfo* FindTransition(int32_t number);
// Whether the options dialog has anything to offer for the effect.
bool TransitionHasOptions(int32_t number);

// The minimal standard generator (16807, 2^31 - 1) the effects draw their
// random orders from.
class MinimalRandom {
 public:
  explicit MinimalRandom(int32_t seed) : seed_(seed) {}
  int32_t Next();
  // A whole number below `limit`.
  int32_t Below(int32_t limit);

 private:
  int32_t seed_;
};

// The tap mask of the Galois shift register over `bits` bits (2..32) whose
// values give Dissolve its order; 0 outside.
uint32_t DissolveTapMask(int32_t bits);

// The part of the screen an effect changed since it was last cleared, as
// half-open pixel bounds; empty when right <= left.
struct ChangedArea {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct TransitionSurface {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t>* screen = nullptr;      // width x height, row-major
  const std::vector<uint32_t>* next = nullptr;  // the new slide, same size
  // Called after every step with the milliseconds to sleep; false (a key was
  // pressed) ends the effect at once.
  std::function<bool(int32_t)> pause;
  // Called where an effect that does not pause (Dissolve) shows its progress.
  std::function<void()> present;
  // Grown by every piece the effect copies; the callbacks may clear it.
  ChangedArea changed;
};

// Plays effect `number` with speed `speed` (taken into 1..100), step delay
// `delay` and direction `direction`. A number without an effect here shows
// the new slide at once.
void RunTransition(int32_t number, TransitionSurface& surface, int32_t speed, int32_t delay, int32_t direction);

}  // namespace lm::presenter

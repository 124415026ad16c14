// What the host and a module that offers slide transitions hand each other:
// the record in a transition handler's data and the codes it is called with.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm {

// The handler's data (GetProcRecordData): the host fills it before each call
// and reads the answers back from it.
struct TransitionRecord {
  int32_t number;  // the transition, as registered
  int16_t speed;   // fill defaults: the transition's own settings
  int16_t delay;
  int16_t direction;
  uint8_t hasOptions;  // has options: 1 when the options dialog offers anything
  uint8_t reserved;
  PageRef page;  // the slide whose settings are edited or previewed from
};

// The settings a slide can keep, as the host's slide show plays them: speed
// 1..100, a step delay of 0..100 and a direction of 0..8 (0: none).
inline constexpr int16_t kTransitionSpeedMin = 1, kTransitionSpeedMax = 100;
inline constexpr int16_t kTransitionDelayMax = 100;
inline constexpr int16_t kTransitionDirectionMax = 8;

inline constexpr uint32_t kTransitionFillDefaults = 0x20000001;
inline constexpr uint32_t kTransitionRunOptions = 0x20000003;
inline constexpr uint32_t kTransitionHasOptions = 0x20000004;
inline constexpr uint32_t kTransitionPreview = 0x20000005;

}  // namespace lm

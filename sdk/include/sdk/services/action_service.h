// ActionService: action recording and playback, and the ordered descriptors
// in which actions keep their parameters.
#pragma once

#include <cstdint>

namespace lm {

class Action;
// An ordered list of (key, type, value) items.
struct ActionDescriptor;

// Replay modes.
inline constexpr int32_t kReplayDialogsAllowed = 1;
inline constexpr int32_t kReplayNoDialogs = 4;

struct ActionService {
  int32_t (*PerformAction)(Action* action, int32_t context);
  int32_t (*ReplayAction)(Action* action, ActionDescriptor** holder, int32_t mode);
  int32_t (*ForwardActionCall)(ActionDescriptor** holder);
  int32_t (*IsCollectingParameters)();
  void (*DisposeDescriptor)(ActionDescriptor* descriptor);
};

}  // namespace lm

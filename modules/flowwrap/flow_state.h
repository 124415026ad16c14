// What the text flow keeps between messages (one module instance, the
// host's user-interface thread): how reflows that arrive while one runs are
// handled, the mode and targets the chain operations set before they ask
// for a reflow, and the guards against re-entry through host notices.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

enum FlowMode : int16_t {
  kFlowNormal = 0,
  kFlowPushAll = 1,       // the whole text of the frame moves on
  kFlowPullToTarget = 2,  // pull until the character target is reached
  kFlowCutAtTarget = 4,   // the next fit cuts the frame at the cut target
};

enum DeferralMode : int16_t {
  kDeferNever = 0,
  kDeferWhileRunning = 1,
  kDeferAlways = 2,
};

struct FlowState {
  int16_t reflowRunning = 0;
  int16_t deferralMode = kDeferWhileRunning;
  int16_t giveBackEnabled = 1;
  int16_t flowMode = kFlowNormal;
  int32_t characterTarget = 0;
  int32_t cutTarget = 0;
  // The record being cut while its overflow goes into a record of the next
  // frame: the fit of that record reads the frame's tables from here.
  TextRecord* sourceRecord = nullptr;
  ObjectRef sourceFrame = 0;
  // The record a mover inserts into: the reflows its changes ask for are
  // queued, once, to run when the move is done.
  TextRecord* fillingRecord = nullptr;
  // Set while a TM_FLOW_TEXT that came as code 236 runs.
  int16_t flowQuiet = 0;
  // Set while the overflow of a changed length is distributed.
  int16_t distributionRunning = 0;
  int16_t keepLinesRunning = 0;
  // The chain reflow task: running, and whether it may queue itself again.
  int16_t chainTaskBusy = 0;
  int16_t keepQueuing = 0;
  ProcRecord* pendingReflowTask = nullptr;
  ProcRecord* pendingChainTask = nullptr;
  // The undo step of the latest change that queued each task: what the task
  // changes joins that step while it is still the last one done.
  uint32_t reflowCause = 0;
  uint32_t chainCause = 0;
  // The deferred check of the chains of objects the host reported changed.
  ProcRecord* pendingChainCheck = nullptr;
  // The objects a chain repair deferred (the chain repair's list).
  ItemList* deferredObjects = nullptr;
};

FlowState& Flow();

// Sets a field for a scope and puts its value back at the end.
template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& field, T value) : field_(field), saved_(field) { field_ = value; }
  ~ScopedValue() { field_ = saved_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& field_;
  T saved_;
};

}  // namespace lm::flowwrap

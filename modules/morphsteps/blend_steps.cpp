#include "blend_steps.h"

#include <algorithm>

#include "blend_records.h"
#include "blend_state.h"
#include "colours.h"
#include "easing.h"
#include "outlines.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

constexpr int32_t kBlendingString = 1102;

PageService& StepsPages() { return *Services().page; }

bool IsGroup(ObjectRef object) { return Host().GetObjectKind(object) == kObjectGroup; }

ObjectRef Outermost(ObjectRef object) {
  ObjectRef top = object;
  for (ObjectRef up = Host().GetEnclosingGroup(top); up != kNoObject; up = Host().GetEnclosingGroup(top)) top = up;
  return top;
}

// Where the next step of a static blend goes on its layer (from 1).
int32_t& PendingPosition() {
  static int32_t position = 0;
  return position;
}

}  // namespace

bool CanBlendObject(ObjectRef object) {
  if (IsGroup(object)) return true;
  MemBlock outline = Host().ConvertObjectToPath(object, 1);
  if (outline == nullptr) return false;
  Host().FreeMemBlock(outline);
  return true;
}

int32_t GetObjectDrawingOrder(ObjectRef object) {
  ObjectPosition position{};
  if (StepsPages().FindObjectLayer(0, object, &position) == 0) return -1;
  return position.index;
}

void MakeBlendSteps(ObjectRef keyA, ObjectRef keyB, const StepOptions& options, ObjectRef path, StepList& steps,
                    uint8_t first, int32_t* lowPosition, int32_t* highPosition) {
  BlendEngineState& state = Engine();
  state.refreshKeyAttributes = 1;
  ForgetOutlines();
  const Fixed u = Host().FixedRatio(options.startPercent, 100);
  const Fixed v = Host().FixedRatio(options.endPercent, 100);
  Fixed lo = u;
  Fixed hi = v;
  if (IsDefaultStepRange(options.shapeCount, options.startPercent, options.endPercent) == 1) {
    lo = 0;
    hi = kFixedOne;
  }
  const bool isStatic = state.container == kSelectionContainer;
  if (isStatic) {
    StackRangeOfPair(keyA, keyB, lowPosition, highPosition);
    if (first != 0) {
      MoveToStackPosition(keyA, int16_t(*lowPosition));
      if (*lowPosition == *highPosition) {
        ++*lowPosition;
        ++*highPosition;
      }
    }
  }
  StatusService& status = *Services().status;
  status.BeginProgressText(ToolString().FromResource(kBlendingString).Text());
  const int32_t total = options.shapeCount - 2;
  for (int32_t i = 1; i <= total; ++i) {
    if (status.IsProgressCancelled() != 0) {
      state.error = kErrorCancelled;
      break;
    }
    status.SetProgress(double(i), double(total));
    const Fixed t = u + Host().FixedMul(Host().FixedRatio(i, options.shapeCount - 1), v - u);
    const ObjectRef step = BlendPair(keyA, keyB, t, lo, hi, options, path);
    if (step == kNoObject) break;
    PlaceStepInStack(step, lowPosition, highPosition, t);
    if (state.insertionIndex == -1) {
      if (AddToBlendContainer(step) != 0) break;
    } else {
      InsertIntoGroup(step, state.container, state.insertionIndex);
      ++state.insertionIndex;
    }
    AppendStep(step, steps);
  }
  status.EndProgress();
  if (isStatic) {
    MoveToStackPosition(keyB, int16_t(*highPosition));
    ++*highPosition;
  }
  ForgetOutlines();
}

ObjectRef BlendPair(ObjectRef keyA, ObjectRef keyB, Fixed t, Fixed lo, Fixed hi, const StepOptions& options,
                    ObjectRef path) {
  if (!CanBlendObject(keyA) || !CanBlendObject(keyB)) {
    Engine().error = kErrorNotBlendable;
    return kNoObject;
  }
  if (!IsGroup(keyA) && !IsGroup(keyB)) return BlendShapes(keyA, keyB, t, lo, hi, options);
  const ObjectRef group = Host().NewObject();
  if (group == kNoObject) return kNoObject;
  Host().MakeObjectOfKind(kObjectGroup, group);
  auto count = [](ObjectRef object) { return IsGroup(object) ? Host().CountMemberObjects(object) : 1; };
  const int32_t countA = count(keyA);
  const int32_t countB = count(keyB);
  const int32_t m = std::max(countA, countB);
  auto member = [m](ObjectRef object, int32_t n, int32_t k) {
    if (!IsGroup(object)) return object;
    return Host().GetMemberObject(object, n == m ? k : (k * n) / m);
  };
  for (int32_t k = 0; k < m; ++k) {
    // Each member pair has outlines of its own.
    ForgetOutlines();
    const ObjectRef made = BlendPair(member(keyA, countA, k), member(keyB, countB, k), t, lo, hi, options, path);
    if (made == kNoObject) break;
    Host().AppendChildObject(group, made);
  }
  ForgetOutlines();
  return group;
}

ObjectRef BlendShapes(ObjectRef keyA, ObjectRef keyB, Fixed t, Fixed lo, Fixed hi, const StepOptions& options) {
  BlendEngineState& state = Engine();
  if (state.outlineA == nullptr || state.outlineB == nullptr) {
    if (!PrepareOutlines(keyA, keyB, options.flags)) {
      if (state.error == kErrorNone) state.error = kErrorCancelled;
      return kNoObject;
    }
  }
  const Fixed tp = EaseFraction(t, lo, hi, options.positionEasing);
  MemBlock mixed = InterpolatePaths(state.outlineA, state.outlineB, tp);
  if (mixed == nullptr) return kNoObject;
  const ObjectRef step = MakeStepObject(mixed);
  Host().FreeMemBlock(mixed);
  if (state.error != kErrorNone || step == kNoObject) {
    if (state.error == kErrorNone) state.error = kErrorNoMemory;
    return kNoObject;
  }
  InterpolateStroke(step, keyA, keyB, tp, lo, hi, options.colourMode, options.colourEasing, options.wheelDirection);
  Host().RecalcObjectBounds(step, 0);
  return step;
}

ObjectRef MakeStepObject(MemBlock pathData) {
  BlendEngineState& state = Engine();
  if (PointCount(pathData) < 2) {
    state.error = kErrorTooFewPoints;
    return kNoObject;
  }
  const ObjectRef object = Host().NewObject();
  if (object == kNoObject) {
    state.error = kErrorNoMemory;
    return kNoObject;
  }
  if (Host().MakeObjectOfKind(kObjectBezier, object) != 0 || SetStepOutline(object, pathData) != 0) {
    Host().DisposeObject(object);
    state.error = kErrorNoMemory;
    return kNoObject;
  }
  return object;
}

int16_t SetStepOutline(ObjectRef step, MemBlock pathData) {
  SnapPathClosure(pathData);
  JoinSegmentEnds(pathData);
  if (Host().SetObjectPoints(step, Points(pathData), PointCount(pathData)) != 0) return -1;
  Host().SetObjectFlags(step, kObjectClosed, IsPathClosed(pathData) ? 1 : 0);
  return 0;
}

int16_t AddToBlendContainer(ObjectRef object) {
  BlendEngineState& state = Engine();
  if (state.container == kSelectionContainer) {
    // The key objects of a static blend are in the selection already.
    if (Services().selection->IsObjectSelected(object) != 0) return 0;
    const int32_t before = Host().CountSelectedObjects();
    ObjectPosition position{};
    if (StepsPages().FindObjectLayer(0, object, &position) == 0) {
      position.layer = StepsPages().GetCurrentLayer();
      position.index = PendingPosition() > 0 ? PendingPosition() : StepsPages().GetObjectCount(position.layer) + 1;
      StepsPages().InsertObjectAt(&position, object);
    }
    PendingPosition() = 0;
    Services().selection->SelectObject(object, nullptr, 0, 0);
    if (Host().CountSelectedObjects() == before + 1) return 0;
  } else if (state.container != kNoObject) {
    const int32_t before = Host().CountMemberObjects(state.container);
    // A key object leaves its layer for the group's end.
    Host().SetLinkedObject(object, state.container, kFieldGroup);
    if (Host().CountMemberObjects(state.container) == before + 1 &&
        Host().GetLinkedObject(object, kFieldGroup) == state.container) {
      return 0;
    }
  }
  state.error = kErrorNoMemory;
  return -1;
}

void InsertIntoGroup(ObjectRef object, ObjectRef group, int32_t index) {
  // The host keeps the group's member count with its members.
  Host().SetLinkedObject(object, group, kFieldGroup);
  const int32_t count = Host().CountMemberObjects(group);
  if (index < 0 || index >= count - 1) return;
  // Moves the member to `index` by taking the ones after it to the end.
  for (int32_t i = index; i < count - 1; ++i) {
    const ObjectRef later = Host().GetMemberObject(group, index);
    Host().RemoveGroupMember(group, later);
    Host().AppendChildObject(group, later);
  }
}

int32_t GroupIndexOf(ObjectRef group, ObjectRef member) {
  const int32_t count = Host().CountMemberObjects(group);
  for (int32_t i = 0; i < count; ++i) {
    if (Host().GetMemberObject(group, i) == member) return i;
  }
  return -1;
}

void StackRangeOfPair(ObjectRef keyA, ObjectRef keyB, int32_t* low, int32_t* high) {
  const int32_t a = GetObjectDrawingOrder(Outermost(keyA));
  const int32_t b = GetObjectDrawingOrder(Outermost(keyB));
  *low = std::max(*low, std::min(a, b));
  *high = std::max(*high, std::max(a, b));
}

void MoveToStackPosition(ObjectRef object, int16_t position) {
  const ObjectRef target = Outermost(object);
  const bool selected = Services().selection->IsObjectSelected(object) != 0;
  ObjectPosition at{};
  if (StepsPages().FindObjectLayer(0, target, &at) == 0 || at.index == position) return;
  StepsPages().RemoveObjectAt(&at);
  const int32_t count = StepsPages().GetObjectCount(at.layer);
  ObjectPosition to{at.layer, std::clamp<int32_t>(position, 1, count + 1), 0};
  StepsPages().InsertObjectAt(&to, target);
  if (selected) Services().selection->SelectObject(object, nullptr, 0, 0);
}

void PlaceStepInStack(ObjectRef, int32_t* low, int32_t* high, Fixed t) {
  if (Engine().container != kSelectionContainer) return;
  if (t < 0) {
    PendingPosition() = *low;
    ++*high;
    ++*low;
  } else if (t <= kFixedOne) {
    PendingPosition() = *high;
    ++*high;
  } else {
    ++*high;
    PendingPosition() = *high;
  }
}

}  // namespace lm::morphsteps

// Choosing the start points of a pair's outlines: a click on an anchor of
// either outline, then one on the other.
#include <algorithm>
#include <cstdlib>

#include "blend_records.h"
#include "blend_state.h"
#include "choice_polling.h"
#include "choice_seams.h"
#include "choices.h"
#include "module_state.h"
#include "outlines.h"
#include "platform/windows.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

constexpr int32_t kAnchorReach = 2;

bool AnchorHitsPoint(const FixedPoint& point, WindowPoint window) {
  WindowPoint at{};
  Host().DocToWindowPoint(&point, &at);
  return std::abs(at.h - window.h) <= kAnchorReach && std::abs(at.v - window.v) <= kAnchorReach;
}

// The anchors a click may choose, each with the point the outline would
// then start at.
template <typename Visit>
void ForEachAnchor(MemBlock path, Visit&& visit) {
  const int32_t count = PointCount(path);
  const FixedPoint* points = Points(path);
  if (points == nullptr || count < 1) return;
  for (int32_t i = 4; i < count; i += 4) {
    if (visit(points[i - 1], i + 1)) return;
  }
  if (!IsPathClosed(path) && visit(points[0], 1)) return;
  visit(points[count - 1], count);
}

void DrawAnchorMarker(FixedPoint point) {
  const BlendToolData* tool = ToolData();
  if (tool != nullptr && tool->documentTransformState != 0)
    Host().UntransformFixedPoint(&point, &tool->documentTransform);
  Host().HighlightHandleAt(&point);
}

// Drawing the markers a second time takes them away.
void DrawPathAnchors(MemBlock path) {
  ForEachAnchor(path, [](const FixedPoint& point, int32_t) {
    DrawAnchorMarker(point);
    return false;
  });
}

// Follows the pointer until a click (true, its point in *click) or a cancel.
bool TrackPointChoice(WindowPoint* click, MemBlock a, MemBlock b) {
  CursorLabel label(kLabelChoosePoints);
  ChoicePoller poller;
  WindowPoint last{};
  Host().GetMouseWindowPoint(&last);
  PollAnswer answer = kPollKeepTracking;
  while ((answer = poller.Poll(click)) == kPollKeepTracking) {
    WindowPoint now{};
    Host().GetMouseWindowPoint(&now);
    if (now == last) continue;
    last = now;
    label.MoveTo(now);
    int32_t index = 0;
    ShowTargetCursor(HitPathAnchor(now, a, &index) || HitPathAnchor(now, b, &index));
  }
  return answer == kPollClick;
}

}  // namespace

bool HitPathAnchor(WindowPoint window, MemBlock path, int32_t* index) {
  bool hit = false;
  ForEachAnchor(path, [&](const FixedPoint& point, int32_t start) {
    if (!AnchorHitsPoint(point, window)) return false;
    if (index != nullptr) *index = start;
    hit = true;
    return true;
  });
  return hit;
}

void SetPathStart(MemBlock path, int32_t index) {
  const int32_t count = PointCount(path);
  FixedPoint* points = Points(path);
  if (index < 1 || points == nullptr || index > count) return;
  if (!IsPathClosed(path)) {
    if (index > 1) Host().ReversePathPoints(points, count);
    return;
  }
  // Segments start at 1, 5, 9 ...; the last point closes on the first.
  if ((index - 1) % 4 == 0 && index < count) std::rotate(points, points + (index - 1), points + count);
}

ChoiceResult ChoosePoints(MemBlock a, MemBlock b) {
  BlendEngineState& state = Engine();
  if (a == nullptr || b == nullptr) {
    state.error = kErrorNoPath;
    return kChoiceCancelled;
  }
  platform::HWND dialog = Host().GetActiveDialog();
  if (dialog != nullptr) {
    platform::UpdateWindow(dialog);
    platform::SetCapture(dialog);
  }
  const DocumentRef document = FrontDocument();
  const auto cancel = [&]() {
    // The markers went with a closed document's view.
    if (FrontDocument() == document) {
      DrawPathAnchors(a);
      DrawPathAnchors(b);
    }
    platform::ReleaseCapture();
    state.error = kErrorCancelled;
    return kChoiceCancelled;
  };
  DrawPathAnchors(a);
  DrawPathAnchors(b);
  // The first click may choose on either outline; the second chooses on
  // the other one.
  MemBlock first = a;
  MemBlock second = b;
  int32_t index = 0;
  WindowPoint click{};
  while (true) {
    if (!TrackPointChoice(&click, a, b)) return cancel();
    if (HitPathAnchor(click, b, &index)) {
      std::swap(first, second);
      break;
    }
    if (HitPathAnchor(click, a, &index)) break;
  }
  // Reversing or turning an outline keeps its anchors where they were, so
  // its markers still stand on them.
  SetPathStart(first, index);
  while (true) {
    if (!TrackPointChoice(&click, a, b)) return cancel();
    if (HitPathAnchor(click, second, &index)) break;
  }
  DrawPathAnchors(second);
  DrawPathAnchors(first);
  SetPathStart(second, index);
  platform::ReleaseCapture();
  return kChoiceDone;
}

}  // namespace lm::morphsteps

// A double click of the user's: on a ruler guide of the current page it
// asks for the guide's dialog (TM_GUIDE_DIALOG_REQUEST, kind 3, to whoever
// listens); elsewhere the running edit hooks take it first (TM_HOOK_END: an
// edit in place ends), then the chosen tool as TM_TOOL_DOUBLE_CLICK, and
// what it leaves alone the host's selection tool takes as the edit of the
// plug-in object under the point (TM_EDIT_OBJECT to its owner, or to the
// owner of its effect for an effect object). A play
// script's {"edit": [X, Y]} asks for that edit without the click.
#include <cmath>

#include "host/alerts.h"
#include "host/documents.h"
#include "host/effects.h"
#include "host/host.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "sdk/fixed.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"

namespace lm::host {
namespace {

// How near a guide the pointer must be to take it, in points.
constexpr double kGuideReach = 2.0;

// The guide under the point (from 1), or 0.
int32_t GuideAt(Host& host, PageRef page, double h, double v) {
  GuideService& guides = *host.services().guide;
  int32_t count = 0;
  if (guides.GetGuideCount(page, &count) != kResultOk) return 0;
  for (int32_t index = 1; index <= count; ++index) {
    int32_t orientation = 0;
    Fixed position = 0;
    if (guides.GetGuide(page, index, &orientation, &position) != kResultOk) continue;
    const double along = orientation == kGuideHorizontal ? v : h;
    if (std::abs(along - FixedToDouble(position)) <= kGuideReach) return index;
  }
  return 0;
}

}  // namespace

std::string Ui::DoubleClick(const UserAction& action) {
  double h = 0, v = 0;
  if (const std::string problem = PointOnPage(action, h, v); !problem.empty()) return problem;
  const PageRef page = host_.services().page->GetCurrentPage();
  if (const int32_t guide = GuideAt(host_, page, h, v); guide != 0) {
    GuideDialogRequest request{kGuideRequestGuide, guide, 0};
    host_.procs().BroadcastMessage(TM_GUIDE_DIALOG_REQUEST, &request);
    return "";
  }
  ToolMouseEvent event{};
  event.clicks = 2;
  event.point = FixedPoint{DoubleToFixed(v), DoubleToFixed(h)};
  host_.procs().DocToWindowPoint(&event.point, &event.window);
  // An edit in place hears it first: a double click ends the edit of the
  // hook that takes it (TM_HOOK_END).
  if (SendHookEvent(TM_HOOK_END, &event) != 0) return "";
  // What the chosen tool leaves alone the host's selection tool takes, as
  // the edit of the plug-in object under the point.
  int32_t answer = SendToolEvent(TM_TOOL_DOUBLE_CLICK, &event);
  if (answer == 0 && currentTool_ != nullptr && defaultTool_ != nullptr)
    answer = defaultTool_(nullptr, TM_TOOL_DOUBLE_CLICK, &event);
  if (currentTool_ == nullptr && answer == 0) return "nothing takes a double click there";
  return "";
}

std::string Ui::EditObjectAt(const UserAction& action) {
  double h = 0, v = 0;
  if (const std::string problem = PointOnPage(action, h, v); !problem.empty()) return problem;
  FixedPoint point{DoubleToFixed(v), DoubleToFixed(h)};
  WindowPoint window{};
  host_.procs().DocToWindowPoint(&point, &window);
  Documents& documents = host_.documents();
  DrawingObject* under = documents.FindObject(host_.procs().ObjectAtWindowPoint(window));
  if (under == nullptr) return "no object there to edit";
  DrawingObject& target = documents.Outermost(*under);
  if (IsEffectDrawn(target)) {
    documents.SelectOnly(target.ref);
    return SendEditToEffectOwner(host_, target) == 1 ? "" : "the owner of the object's effect does not edit it";
  }
  if (target.kind() != kObjectPlugin) return "the object there is no plug-in object, which its owner edits";
  documents.SelectOnly(target.ref);
  EditObjectRecord record{};
  record.object = target.ref;
  // An owner that refused with a reason (the host said the edit may not
  // run now) is not done for that reason.
  const size_t alerts = host_.alerts().shown().size();
  if (documents.SendToOwner(target, TM_EDIT_OBJECT, &record) != 1)
    return NotDoneBecause(host_, alerts, "the object's owner does not edit it");
  return "";
}

}  // namespace lm::host

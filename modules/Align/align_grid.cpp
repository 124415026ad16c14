// The grid reference: each object's reference point (an edge or the centre
// along each aligning axis) snapped to the current page's grid. A page
// without a grid gets one when the user agrees. The grid and snap switches
// are turned on for the run and put back on every way out.
#include "align_ids.h"
#include "align_objects.h"
#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::align {
namespace {

constexpr int32_t kAnswerCreate = 2;

// The three switches as the run found them; put back when it ends.
class SavedGridSwitches {
 public:
  explicit SavedGridSwitches(PageRef page) : page_(page), guides_(*Services().guide) {
    guides_.GetGridActive(page_, &active_);
    guides_.GetGridSnapToX(page_, &snapX_);
    guides_.GetGridSnapToY(page_, &snapY_);
    guides_.SetGridActive(page_, 1);
    guides_.SwitchGridSnapToX(page_, 1);
    guides_.SwitchGridSnapToY(page_, 1);
  }
  ~SavedGridSwitches() {
    guides_.SetGridActive(page_, active_);
    guides_.SwitchGridSnapToX(page_, snapX_);
    guides_.SwitchGridSnapToY(page_, snapY_);
  }
  SavedGridSwitches(const SavedGridSwitches&) = delete;
  SavedGridSwitches& operator=(const SavedGridSwitches&) = delete;

 private:
  PageRef page_;
  GuideService& guides_;
  int32_t active_ = 0;
  int32_t snapX_ = 0;
  int32_t snapY_ = 0;
};

Fixed Middle(Fixed a, Fixed b) { return Fixed((int64_t(a) + b) >> 1); }

// 0 when the page has a grid now; -999 (no change, no alert) when the user
// declined one; else the error of making it.
int32_t EnsureGrid(PageRef page) {
  GuideService& guides = *Services().guide;
  int32_t present = 0;
  if (guides.HasPageGrid(page, &present, 1) == 0 && present != 0) return 0;
  const int32_t answer =
      Host().ShowAlert(ToolString().FromResource(kStrNoGridQuestion), ToolString().FromResource(kHostStrFirstButton),
                       ToolString().FromResource(kHostStrSecondButton), ToolString(""));
  if (answer != kAnswerCreate) return kStatusDeclined;
  ObjectRef made = kNoObject;
  if (const int32_t status = guides.CreatePageGrid(page, 0, 0, &made); status != 0) return status;
  FixedRect rect{};
  if (Services().page->GetPageRect(page, &rect) == 0) Services().document->InvalidateDocumentRect(&rect);
  return 0;
}

// The snapped move along the axes that align; nothing for a point the grid
// does not take.
FixedPoint GridMove(PageRef page, const AlignSettings& settings, const FixedRect& o) {
  GuideService& guides = *Services().guide;
  FixedPoint move{0, 0};
  const Fixed centreV = Middle(o.top, o.bottom);
  const Fixed centreH = Middle(o.left, o.right);
  if (settings.horizontalMode == kModeAlign) {
    const int16_t kind = settings.horizontalKind;
    const FixedPoint point = kind == kKindLeft     ? FixedPoint{centreV, o.left}
                             : kind == kKindCentre ? FixedPoint{centreV, centreH}
                             : kind == kKindRight  ? FixedPoint{centreV, o.right}
                                                   : FixedPoint{0, 0};
    FixedPoint snapped{};
    int32_t taken = 0;
    if (guides.SnapPointToGrid(page, &point, &snapped, &taken) == 0 && taken != 0) move.h = snapped.h - point.h;
  }
  if (settings.verticalMode == kModeAlign) {
    const int16_t kind = settings.verticalKind;
    const FixedPoint point = kind == kKindTop      ? FixedPoint{o.top, centreH}
                             : kind == kKindCentre ? FixedPoint{centreV, centreH}
                             : kind == kKindBottom ? FixedPoint{o.bottom, centreH}
                                                   : FixedPoint{0, 0};
    FixedPoint snapped{};
    int32_t taken = 0;
    if (guides.SnapPointToGrid(page, &point, &snapped, &taken) == 0 && taken != 0) move.v = snapped.v - point.v;
  }
  return move;
}

}  // namespace

int32_t AlignToGrid(const AlignSettings& settings) {
  const PageRef page = Services().page->GetCurrentPage();
  const int32_t made = EnsureGrid(page);
  if (made == kStatusDeclined) return 0;
  if (made != 0) return made;
  // The switches come back however the run ends (a failed list included).
  SavedGridSwitches saved(page);
  std::vector<ListedObject> list = CollectAlignObjects(settings.outsideStroke != 0);
  DocumentService& document = *Services().document;
  for (ListedObject& listed : list) {
    const FixedPoint move = GridMove(page, settings, listed.bounds);
    document.RefreshObject(listed.object);
    if (move.h != 0 || move.v != 0) Host().OffsetObject(listed.object, move.h, move.v);
    document.RefreshObject(listed.object);
  }
  return 0;
}

}  // namespace lm::align

#include "line_targeting.h"

#include <algorithm>

#include "connection_sites.h"
#include "connector_ids.h"
#include "platform/cursors.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"
#include "tool_data.h"

namespace lm::connector {
namespace {

constexpr Fixed kOneThird = 21845, kTwoThirds = 43691;
constexpr int32_t kSlopPixels = 8;

int Third(Fixed fraction) { return fraction < kOneThird ? 0 : fraction <= kTwoThirds ? 1 : 2; }

// A smart line is tied to other lines only at their ends: the site falls to
// the nearer end along the line's main direction, and only 0 and 8 count.
bool ReduceToLineEnd(const FixedRect& site, int16_t& chosen) {
  const Fixed slop = Host().PixelsToDocumentUnits(kSlopPixels);
  const int row = chosen / 3, column = chosen % 3;
  if (site.right - site.left <= slop) {
    chosen = int16_t(row * 4);
  } else if (site.bottom - site.top <= slop) {
    chosen = int16_t(column * 4);
  }
  return chosen == 0 || chosen == 8;
}

// The hit of one object, `point` in the object's own space: a group's last
// member hit stands for it.
bool HitObject(ObjectRef object, FixedPoint point, int16_t* site, ObjectRef* hit) {
  const HostProcs& host = Host();
  FixedRect rect{};
  GetSiteRect(object, &rect);
  FixedRect grown{std::min(rect.top, rect.bottom), std::min(rect.left, rect.right), std::max(rect.top, rect.bottom),
                  std::max(rect.left, rect.right)};
  const Fixed slop = host.PixelsToDocumentUnits(kSlopPixels);
  grown = {grown.top - slop, grown.left - slop, grown.bottom + slop, grown.right + slop};
  if (host.PointInFixedRect(&point, &grown) == 0) return false;
  if (host.GetObjectKind(object) == kObjectGroup) {
    for (int32_t i = host.CountMemberObjects(object) - 1; i >= 0; --i) {
      if (HitObject(host.GetMemberObject(object, i), point, site, hit)) return true;
    }
    return false;
  }
  const Fixed width = rect.right - rect.left, height = rect.bottom - rect.top;
  const Fixed fh = width != 0 ? host.FixedDiv(point.h - rect.left, width) : kOneThird;
  const Fixed fv = height != 0 ? host.FixedDiv(point.v - rect.top, height) : kOneThird;
  int16_t chosen = int16_t(Third(fv) * 3 + Third(fh));
  if (IsSmartLine(object) && !ReduceToLineEnd(rect, chosen)) return false;
  *site = chosen;
  *hit = object;
  return true;
}

void SetCursorFor(bool overTarget) {
  if (overTarget) {
    if (const SmartLineToolData* data = ToolData(); data != nullptr && data->cursor != nullptr) {
      platform::SetCursor(static_cast<platform::HCURSOR>(data->cursor));
      return;
    }
  }
  platform::SetCursor(platform::LoadCursorA(nullptr, reinterpret_cast<platform::LPCSTR>(intptr_t(kHostPointerCursor))));
}

}  // namespace

ObjectRef FindTargetUnderPoint(ObjectRef excluded, FixedPoint point, int16_t* site) {
  PageService& pages = *Services().page;
  const LayerRef layer = pages.GetCurrentLayer();
  ObjectRef lineHit = 0;
  int16_t lineSite = 0;
  for (int32_t index = pages.GetObjectCount(layer); index >= 1; --index) {
    const ObjectRef object = pages.GetObjectByIndex(layer, index);
    if (object <= 0 || object == excluded) continue;
    FixedPoint local = point;
    Matrix matrix{};
    if (Services().transform->GetEffectiveTransform(object, &matrix) != 0) Host().TransformFixedPoint(&local, &matrix);
    ObjectRef hit = 0;
    int16_t hitSite = 0;
    if (!HitObject(object, local, &hitSite, &hit)) continue;
    if (!IsSmartLine(hit)) {
      *site = hitSite;
      return hit;
    }
    // An ordinary object lower in the stack wins over a line above it.
    lineHit = hit, lineSite = hitSite;
  }
  if (lineHit != 0) *site = lineSite;
  return lineHit;
}

ObjectRef TrackTarget(ObjectRef line, FixedPoint* out, int16_t* site, ObjectRef excluded) {
  FixedPoint point{};
  Host().GetMousePosition(&point, 0);
  const ObjectRef target = FindTargetUnderPoint(line, point, site);
  SetCursorFor(target != 0);
  if (target != 0 && target != excluded) {
    FixedRect rect{};
    GetSiteRect(target, &rect);
    GetSitePoint(target, &rect, *site, &point);
  }
  *out = point;
  return target;
}

}  // namespace lm::connector

#include "dxf_page_fitting.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "dxf_geometry.h"
#include "dxf_services.h"
#include "dxf_state.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr Fixed kSixteenthInch = 0x1000;
// The page's coordinates in points are 16.16 values.
constexpr double kPointRange = 32767.0;

// Page size in inches, cut towards zero to a 16.16 value.
double PageInches(const DxfImportState& s, Fixed points) {
  const double inches = double(points) / 65536.0 / ToDouble(s.pointsPerUnit);
  return std::trunc(inches * 65536.0) / 65536.0;
}

void FitScale(DxfImportState& s, double pageW, double pageH) {
  const double rw = pageW / s.drawingWidth;
  double rh = pageH / s.drawingHeight;
  if (rh > 1.0) rh = s.drawingHeight / pageH;
  s.documentWidth = pageW;
  s.documentHeight = pageH;
  s.importScale = rw > rh ? 1.0 / rh : 1.0 / rw;
}

void SetExtent(double width, double height) {
  const FixedRect extent{0, 0, Host().FixedMul(ToFixed(height), Import().pointsPerUnit),
                         Host().FixedMul(ToFixed(width), Import().pointsPerUnit)};
  Services().document->SetDocumentExtent(&extent);
}

// The drawing's and the document's sizes and the scale; true when the
// document takes the drawing's size (its extent is then set to it).
bool SizesStep(DxfImportState& s) {
  const DxfHeaderValues& h = s.header;
  const double pageW = PageInches(s, s.pageWidth), pageH = PageInches(s, s.pageHeight);
  s.drawingWidth = std::fabs(h.limMax.x - h.limMin.x);
  s.drawingHeight = std::fabs(h.limMax.y - h.limMin.y);
  const double extW = std::fabs(h.extMax.x - h.extMin.x), extH = std::fabs(h.extMax.y - h.extMin.y);
  // Header extents of 32000 units or more are taken for no extents; those
  // the entities reached are the drawing's, however large.
  if (s.extentsGiven || (extW < 32000 && extH < 32000)) {
    s.drawingWidth = std::max(s.drawingWidth, extW);
    s.drawingHeight = std::max(s.drawingHeight, extH);
  } else if (s.drawingWidth == 0 || s.drawingHeight == 0) {
    s.drawingWidth = pageW;
    s.drawingHeight = pageH;
  }
  bool fits = s.drawingWidth <= pageW && s.drawingHeight <= pageH;
  if (!fits && h.extMax.x != 0 && h.extMax.y != 0 && extW < pageW && extH < pageH) {
    fits = true;
    s.fitToPage = 1;
  }
  if (fits) {
    s.documentWidth = s.drawingWidth = pageW;
    s.documentHeight = s.drawingHeight = pageH;
    return false;
  }
  s.customScale = 1;
  if (s.fitToPage == 1) {
    FitScale(s, pageW, pageH);
  } else if (s.drawingWidth > 430 || s.drawingHeight > 430) {
    FitScale(s, pageW, pageH);
    s.fitToPage = 1;
    s.scaledToFit = true;
  } else {
    s.documentWidth = s.drawingWidth;
    s.documentHeight = s.drawingHeight;
  }
  return s.fitToPage != 1;
}

// Whole points cut towards zero to 16 bits, as the zero point keeps them.
Fixed WholePoints(double points) { return Fixed(int16_t(std::clamp(std::trunc(points), -32768.0, 32767.0))) << 16; }

// At 1:1 a drawing that reaches below zero keeps its zero at the rulers'
// origin: the origin moves by the negative extent.
bool MovesZeroPoint(const DxfImportState& s) {
  return s.fitToPage == 0 && (s.header.extMin.x < 0 || s.header.extMin.y < 0);
}

void ZeroPointStep() {
  const DxfImportState& s = Import();
  const DxfHeaderValues& h = s.header;
  if (!MovesZeroPoint(s)) return;
  FixedPoint zero{};
  Services().document->GetZeroPoint(&zero);
  if (h.extMin.x < 0) zero.h = WholePoints(ToDouble(zero.h) - h.extMin.x);
  if (h.extMin.y < 0) zero.v = WholePoints(ToDouble(zero.v) - h.extMin.y);
  Services().document->SetZeroPoint(&zero);
}

// Inches in 1/65536, as a 16.16 value counts them, without its limit: the
// origin of a drawing far from zero lies beyond it.
int64_t Wide(double inches) {
  constexpr double kLimit = 1.0e18;  // a few such sums stay within 64 bits
  return std::isnan(inches) ? 0 : std::llround(std::clamp(inches * 65536.0, -kLimit, kLimit));
}
double WideToDouble(int64_t v) { return double(v) / 65536.0; }

// The margin a drawing moved to an edge keeps: 1/16 inch, or, fitted to
// the page, what the page leaves beside the drawing when that is less, so
// that a drawing as wide (or high) as the page does not hang over its far
// edge. (At other scales the document grows to hold the drawing.)
Fixed Margin(const DxfImportState& s, double document, double extent) {
  if (s.fitToPage != 1) return kSixteenthInch;
  return std::clamp<Fixed>(ToFixed(document - extent / s.importScale), 0, kSixteenthInch);
}

void OriginStep(DxfImportState& s) {
  const DxfHeaderValues& h = s.header;
  const double scale = s.importScale;
  if (h.extMin.x < 0 && s.centreOrigin == 0) {
    s.originH -= Wide(h.extMin.x / scale);
  } else if (h.extMin.x > 0 && h.extMax.x > s.documentWidth && s.centreOrigin == 0) {
    s.originH = Wide(-h.extMin.x / scale) + Margin(s, s.documentWidth, h.extMax.x - h.extMin.x);
  }
  const double minY = h.extMin.y, maxY = h.extMax.y;
  int64_t v = 0;
  if (s.fitToPage == 1 && s.customScale == 0) {
    v = Wide(s.documentHeight);
    if (minY < 0)
      v += Wide(minY);
    else if (minY > 0 && maxY > s.documentHeight)
      v += Wide(minY / scale) - Margin(s, s.documentHeight, maxY - minY);
  } else if (s.customScale == 1 && maxY >= s.documentHeight) {
    v = Wide(maxY / scale);
  } else if (s.customScale == 1 && s.fitToPage == 1) {
    // A drawing scaled to the page rests its lowest point on the page's
    // bottom edge, below zero as above it: a drawing that reaches below
    // zero (texts hanging from their insertion points at 0) would otherwise
    // hang below the page.
    v = Wide(s.documentHeight);
    if (minY > 0) v += Wide(minY / scale) - Margin(s, s.documentHeight, maxY - minY);
    if (minY < 0) v += Wide(minY / scale);
  } else if (s.customScale == 1) {
    v = Wide(s.documentHeight / scale);
    if (minY < 0) {
      v += Wide(minY / scale);
      if (-minY == maxY && s.centreOrigin == 0) v += Wide(minY / scale);
    }
  } else {
    if (h.limMax.y > 0 && h.limMax.y > s.documentHeight)
      v = Wide(h.limMax.y);
    else if (minY > 0)
      v = Wide(s.documentHeight) + Wide(minY / scale) - kSixteenthInch;
    else
      v = Wide(s.documentHeight);
    if (minY < 0) v += Wide(minY);
  }
  s.originV = v == 0 ? Wide(s.documentHeight) : v;
  s.placementDone = 1;
}

// How far the bounds move to bring negative edges into the page, and where
// they are then.
FixedPoint MovedBounds(const FixedRect& b, FixedRect* moved) {
  FixedPoint by{};
  if (b.top < 0 || b.left < 0) {
    const int32_t top = b.top >> 16;
    by.v = Fixed(-(b.top < 0 ? top - 1 : top)) << 16;
    by.h = b.left < 0 ? Fixed(1 - (b.left >> 16)) << 16 : 0;
  }
  *moved = {SaturateToInt32(int64_t(b.top) + by.v), SaturateToInt32(int64_t(b.left) + by.h),
            SaturateToInt32(int64_t(b.bottom) + by.v), SaturateToInt32(int64_t(b.right) + by.h)};
  return by;
}

// Every object of every layer of the current page moves by (h, v).
int16_t MoveEverything(Fixed h, Fixed v) {
  PageService& pages = *Services().page;
  const PageRef page = pages.GetCurrentPage();
  const LayerRef current = pages.GetCurrentLayer();
  const int32_t layers = pages.GetLayerCount(page);
  for (int32_t i = 1; i <= layers; ++i) {
    const LayerRef layer = pages.GetLayerByIndex(page, i);
    const int32_t count = pages.GetObjectCount(layer);
    for (int32_t j = 1; j <= count; ++j) Host().MoveObjectBy(pages.GetObjectByIndex(layer, j), h, v);
  }
  pages.SetCurrentLayer(current);
  return kStatusOk;
}

// What places the entities: the scale, the origin and the sizes the page
// fitting settles (the document's extent among them).
auto PlacementOf(const DxfImportState& s) {
  return std::tie(s.importScale, s.originH, s.originV, s.fitToPage, s.customScale, s.scaledToFit, s.drawingWidth,
                  s.drawingHeight, s.documentWidth, s.documentHeight);
}

// The extents given for a further reading take the place of the header's.
void TakeGivenExtents(DxfImportState& s) {
  const DrawingExtents& e = s.givenExtents;
  s.header.extMin = DxfPoint3{e.minX, e.minY, 0};
  s.header.extMax = DxfPoint3{e.maxX, e.maxY, 0};
}

// The point conversion, far points kept at the edge of the range.
void ClampedPoint(const double point[2], FixedPoint* out) {
  const DxfImportState& s = Import();
  // Far points stay at the edge of the 16.16 range, never wrap.
  const Fixed h = SaturateToInt32(Wide(point[0] / s.importScale) + s.originH);
  const Fixed v = SaturateToInt32(s.originV - Wide(point[1] / s.importScale));
  out->h = Host().FixedMul(h, s.pointsPerUnit);
  out->v = Host().FixedMul(v, s.pointsPerUnit);
}

}  // namespace

bool UsableScale(double scale) { return std::isfinite(scale) && scale > 0.0; }

Fixed DxfLengthToFixed(double length) {
  return Host().FixedMul(ToFixed(length / Import().importScale), Import().pointsPerUnit);
}

void DxfPointToFixedPoint(const double point[2], FixedPoint* out) {
  DxfImportState& s = Import();
  // A point beyond the page's 16.16 range cannot be placed where the drawing
  // says: noted, and the import refused after its last section.
  const double perUnit = ToDouble(s.pointsPerUnit);
  const double h = (point[0] / s.importScale + WideToDouble(s.originH)) * perUnit;
  const double v = (WideToDouble(s.originV) - point[1] / s.importScale) * perUnit;
  if (!(std::fabs(h) < kPointRange && std::fabs(v) < kPointRange)) s.outOfRange = true;
  s.pointsMet.Add(point[0], point[1]);
  ClampedPoint(point, out);
}

void PageFitting() {
  DxfImportState& s = Import();
  const DxfHeaderValues& h = s.header;
  s.headerExtentsUnset = h.extMin.x == 0 && h.extMin.y == 0 && h.extMax.x == 0 && h.extMax.y == 0;
  if (s.extentsGiven) TakeGivenExtents(s);
  if (SizesStep(s)) SetExtent(s.documentWidth, s.documentHeight);
  ZeroPointStep();
  OriginStep(s);
}

bool TakeExtentsIfPlacedAlike(const DxfImportState& options, const DrawingExtents& given) {
  DxfImportState& s = Import();
  if (s.placementDone == 0) return false;
  DxfImportState again = options;
  again.header = s.header;
  again.extentsGiven = true;
  again.givenExtents = given;
  TakeGivenExtents(again);
  SizesStep(again);
  // Each reading moves the zero point by the extents below zero.
  if (MovesZeroPoint(again)) return false;
  OriginStep(again);
  if (PlacementOf(again) != PlacementOf(s)) return false;
  s.extentsGiven = true;
  s.givenExtents = given;
  TakeGivenExtents(s);
  return true;
}

int16_t CentreOrigin() {
  const DxfImportState& s = Import();
  // Half the drawing in points, kept whole in 32 bits (a large drawing in
  // drawing units does not fit 16 bits).
  const double perUnit = ToDouble(s.pointsPerUnit);
  const double h = std::clamp(std::trunc(perUnit * s.drawingWidth / 2.0), -32767.0, 32767.0);
  const double v = std::clamp(std::trunc(perUnit * s.drawingHeight / 2.0), -32767.0, 32767.0);
  const int16_t status = MoveEverything(Fixed(int32_t(h)) << 16, Fixed(-int32_t(v)) << 16);
  // The rulers' origin goes where drawing (0, 0) now is.
  const FixedPoint zero{WholePoints(v), WholePoints(h)};
  Services().document->SetZeroPoint(&zero);
  return status;
}

int16_t FitDocumentToBounds() {
  const FixedRect& b = Import().drawingBounds;
  if (b.top < 0 || b.left < 0) {
    FixedRect moved{};
    const FixedPoint by = MovedBounds(b, &moved);
    MoveEverything(by.h, by.v);
  }
  FixedRect extent{};
  Services().document->GetDocumentExtent(&extent);
  Fixed width = extent.right - extent.left, height = extent.bottom - extent.top;
  // The document reaches the bounds' far edges (after the move above), so
  // that nothing imported hangs over its right or bottom edge.
  FixedRect moved{};
  MovedBounds(b, &moved);
  const int64_t boundsW = std::max<int64_t>(std::llabs(int64_t(b.right) - b.left), moved.right);
  const int64_t boundsH = std::max<int64_t>(std::llabs(int64_t(b.bottom) - b.top), moved.bottom);
  constexpr int64_t kLimit = int64_t(32500) << 16;
  if (boundsW > width && boundsW < kLimit) width = Fixed(boundsW) + (1 << 16);
  if (boundsH > height && boundsH < kLimit) height = Fixed(boundsH) + (1 << 16);
  const FixedRect grown{extent.top, extent.left, extent.top + height, extent.left + width};
  return int16_t(Services().document->SetDocumentExtent(&grown));
}

void MatchPageToExtent() {
  FixedRect extent{}, page{};
  Services().document->GetDocumentExtent(&extent);
  Pages().GetPageRect(Pages().GetCurrentPage(), &page);
  const Fixed width = std::max(extent.right - extent.left, page.right - page.left);
  const Fixed height = std::max(extent.bottom - extent.top, page.bottom - page.top);
  if (width != page.right - page.left || height != page.bottom - page.top)
    Services().document->SetPageSize(width, height);
}

}  // namespace lm::cadbridge

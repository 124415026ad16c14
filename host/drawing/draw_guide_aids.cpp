#include "host/draw_guide_aids.h"

#include <cmath>
#include <vector>

#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/host.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"

namespace lm::host {
namespace {

// Guides without a layer colour of their own.
constexpr ColorRecord kGuideColor{0, {}, 65535, {0, 40000, 65535, 0}, FourCC("rgb ")};
// A grid finer than this many points draws no dots: they would fill the page.
constexpr double kFinestGridDots = 2.0;
constexpr double kDotSize = 1.0;

DrawState AidState(const ColorRecord& color) {
  DrawState state{};
  state.penInkOn = state.fillInkOn = 1;
  state.penInkKind = state.fillInkKind = kInkSolid;
  state.penColor = state.fillColor = color;
  state.penCap = 2;
  state.miterLimit = 10 << 16;
  state.fillRule = 1;
  return state;
}

void Line(RasterTarget& raster, const DrawState& state, DoublePoint from, DoublePoint to) {
  const DoublePoint points[2] = {from, to};
  const int32_t count = 2;
  raster.PaintPath(state, points, &count, 1, false, kPathStroke);
}

void GridDots(RasterTarget& raster, const DrawState& state, const FixedRect& rect, const PageGrid& grid) {
  const double across = FixedToDouble(grid.spacingH), down = FixedToDouble(grid.spacingV);
  if (across < kFinestGridDots || down < kFinestGridDots) return;
  const double left = FixedToDouble(rect.left), top = FixedToDouble(rect.top);
  const double right = FixedToDouble(rect.right), bottom = FixedToDouble(rect.bottom);
  std::vector<DoublePoint> points;
  std::vector<int32_t> counts;
  for (double v = top; v <= bottom; v += down) {
    for (double h = left; h <= right; h += across) {
      const double d = kDotSize / 2;
      points.insert(points.end(), {{h - d, v - d}, {h + d, v - d}, {h + d, v + d}, {h - d, v + d}});
      counts.push_back(4);
    }
  }
  // One path a row keeps the subpath count within its 16 bits.
  const size_t row = size_t(std::floor((right - left) / across)) + 1;
  for (size_t first = 0; first < counts.size(); first += row) {
    const size_t n = std::min(row, counts.size() - first);
    raster.PaintPath(state, points.data() + 4 * first, counts.data() + first, int16_t(n), false, kPathFill);
  }
}

// Each column's two edges, across the section (down it when vertical).
void ColumnGuides(RasterTarget& raster, const DrawState& state, const PageSections& sections) {
  if (sections.shown == 0) return;
  for (const PageSection& section : sections.list) {
    const double top = FixedToDouble(section.rect.top), left = FixedToDouble(section.rect.left);
    const double bottom = FixedToDouble(section.rect.bottom), right = FixedToDouble(section.rect.right);
    for (const SectionColumn& column : section.columns) {
      for (const Fixed edge : {column.start, column.end}) {
        const double at = FixedToDouble(edge);
        if (section.vertical != 0)
          Line(raster, state, {left, top + at}, {right, top + at});
        else
          Line(raster, state, {left + at, top}, {left + at, bottom});
      }
    }
  }
}

}  // namespace

void DrawGuideAids(Host& host, PageRef ref, RasterTarget& raster) {
  Documents& documents = host.documents();
  const Page* page = documents.FindPage(ref);
  if (page == nullptr) return;
  for (LayerRef layerRef : page->layers) {
    const Layer* layer = documents.FindLayer(layerRef);
    if (layer == nullptr) continue;
    const uint32_t flags = layer->FlagsOn(ref);
    if (!(flags & kLayerSpecial) || !(flags & kLayerVisible)) continue;
    const DrawState state = AidState((flags & kLayerHasColor) ? layer->color : kGuideColor);
    for (ObjectRef objectRef : layer->objects) {
      const DrawingObject* object = documents.FindObject(objectRef);
      if (object == nullptr || !IsGuideStoreObject(*object) || object->record.empty()) continue;
      if (object->owner == kGridObjectOwner) {
        const PageGrid grid = GridOf(*object);
        if (grid.shown != 0) GridDots(raster, state, page->rect, grid);
      } else if (object->owner == kSectionsObjectOwner) {
        ColumnGuides(raster, state, SectionsOf(*object));
      } else if (object->owner == kGuidesObjectOwner) {
        const PageGuides guides = GuidesOf(*object);
        if (guides.flagA == 0) continue;
        const FixedRect& r = page->rect;
        for (const PageGuide& guide : guides.list) {
          const double at = FixedToDouble(guide.position);
          if (guide.orientation == kGuideHorizontal)
            Line(raster, state, {FixedToDouble(r.left), at}, {FixedToDouble(r.right), at});
          else
            Line(raster, state, {at, FixedToDouble(r.top)}, {at, FixedToDouble(r.bottom)});
        }
      }
    }
  }
}

}  // namespace lm::host

// Stained Glass's picture: an edge map of the input (Sobel gradients of
// its grey), the grid's corners pulled once each toward the strongest edge
// near them after a random jitter, then every pane that can touch the
// output drawn shrunk about its centre over lead-coloured ground, so that a
// lead line of the border's width shows between panes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "cell_routines.h"
#include "sdk/image_records.h"
#include "sdk/services/image_mode_service.h"
#include "shell/module_globals.h"
#include "stained_glass.h"

namespace lm::pixelfx {

TileGrid gStainedGlassGrid;

void FreeStainedGlassGrid(StainedGlassSettings& s) {
  FreeTileGrid(gStainedGlassGrid);
  s.gridColumns = s.gridRows = 0;
}

int16_t BuildStainedGlassGrid(const FilterRecord& record, StainedGlassSettings& s) {
  const int16_t status = BuildTileGrid(record, s.tileSize, s.shape, gStainedGlassGrid);
  s.gridColumns = gStainedGlassGrid.view.columns;
  s.gridRows = gStainedGlassGrid.view.rows;
  return status;
}

namespace {

// Edge strength of each pixel of the input rectangle (h x w): 25 on its
// border, inside trunc(sqrt(X g + Y g)) held to 0..255, g the pixel's grey
// and X, Y its horizontal and vertical Sobel sums shifted right by 2 and
// held to 0..255. `map` holds 3 h w bytes; the strengths are its first h w.
void BuildEdgeMap(const FilterRecord& record, int32_t planes, uint8_t* map) {
  const int32_t h = record.inRect.bottom - record.inRect.top, w = record.inRect.right - record.inRect.left;
  uint8_t* grey = map;
  uint8_t* gx = map + int64_t(h) * w;
  uint8_t* gy = gx + int64_t(h) * w;
  const auto* in = static_cast<const uint8_t*>(record.inData);
  if (Services().imageMode->ConvertToMode(h, w, in, record.inRowBytes, planes, kModeGray, grey, w) != 0) {
    // No grey conversion for these planes: the first plane serves.
    for (int32_t r = 0; r < h; ++r)
      for (int32_t c = 0; c < w; ++c) grey[int64_t(r) * w + c] = in[int64_t(r) * record.inRowBytes + c * planes];
  }
  auto g = [&](int32_t r, int32_t c) { return int32_t(grey[int64_t(r) * w + c]); };
  for (int32_t r = 1; r + 1 < h; ++r) {
    for (int32_t c = 1; c + 1 < w; ++c) {
      const int32_t sx =
          g(r - 1, c - 1) - g(r - 1, c + 1) + 2 * g(r, c - 1) - 2 * g(r, c + 1) + g(r + 1, c - 1) - g(r + 1, c + 1);
      const int32_t sy =
          g(r - 1, c - 1) + 2 * g(r - 1, c) + g(r - 1, c + 1) - g(r + 1, c - 1) - 2 * g(r + 1, c) - g(r + 1, c + 1);
      gx[int64_t(r) * w + c] = uint8_t(std::clamp(sx >> 2, 0, 255));
      gy[int64_t(r) * w + c] = uint8_t(std::clamp(sy >> 2, 0, 255));
    }
  }
  for (int32_t r = 0; r < h; ++r) {
    for (int32_t c = 0; c < w; ++c) {
      const int64_t i = int64_t(r) * w + c;
      if (r == 0 || c == 0 || r == h - 1 || c == w - 1) {
        grey[i] = 25;
        continue;
      }
      const double strength = std::sqrt(double(gx[i]) * grey[i] + double(gy[i]) * grey[i]);
      grey[i] = uint8_t(std::clamp(int32_t(std::trunc(strength)), 0, 255));
    }
  }
}

// Every corner inside the input rectangle (its ends included) not moved
// yet: jittered by up to R on each axis, then put on the strongest pixel
// of the window of side 2R + 1 around it that beats the window's first.
void MoveCorners(const FilterRecord& record, const StainedGlassSettings& s, const uint8_t* strength) {
  const Rect16 in = record.inRect;
  const int32_t w = in.right - in.left;
  const auto size = int32_t(std::trunc(s.tileSize));
  const double reach = double(size / (s.shape == kCellHexagonal ? 6 : 4));
  const CellGridView& grid = gStainedGlassGrid.view;
  const int64_t count = int64_t(grid.rows) * grid.columns * (grid.shape == kCellHexagonal ? 4 : 1);
  for (int64_t i = 0; i < count; ++i) {
    CellPoint& p = grid.points[i];
    if (p.mark != 0 || p.y < in.top || p.y > in.bottom || p.x < in.left || p.x > in.right) continue;
    Rect16 window{int16_t(std::trunc(p.y)), int16_t(std::trunc(p.x)), int16_t(std::trunc(p.y)),
                  int16_t(std::trunc(p.x))};
    GrowRect(window, in, int16_t(reach));
    double x = std::trunc(RandomDouble(-reach, reach)) + p.x - in.left;
    double y = std::trunc(RandomDouble(-reach, reach)) + p.y - in.top;
    // A corner on the bottom or right end with no reach has no pixel to search.
    if (window.top < window.bottom && window.left < window.right) {
      int32_t best = strength[int64_t(window.top - in.top) * w + (window.left - in.left)];
      for (int32_t r = window.top - in.top; r < window.bottom - in.top; ++r) {
        for (int32_t c = window.left - in.left; c < window.right - in.left; ++c) {
          const int32_t e = strength[int64_t(r) * w + c];
          if (e > best) best = e, x = c, y = r;
        }
      }
    }
    p.x = in.left + x;
    p.y = in.top + y;
    p.mark = 1;
  }
}

// One pane: its colour (the input at its centre, or the foreground colour),
// then its points drawn toward the centre by 1 - border / size. The
// brightness draws keep the generator's sequence; they change no colour.
int16_t DrawStainedTile(const CellVertex* points, int16_t count, FilterRecord& record, const StainedGlassSettings& s,
                        int32_t planes) {
  if (s.fromImage != 0) RandomDouble(0.0, s.brightness);
  RandomInt(0, 100);
  const PointExtent e = PolygonExtent(points, count);
  const auto capacity = int32_t(e.maxY * 4.0 - e.minY * 4.0) + 4;
  const double k = std::max(0.0, 1.0 - s.border / s.tileSize);
  double cx = 0, cy = 0;
  for (int16_t i = 0; i < count; ++i) cx += points[i].x, cy += points[i].y;
  cx /= count;
  cy /= count;
  uint8_t colour[16] = {};
  if (s.fromImage != 0) {
    auto whole = [](double v) { return int16_t(std::clamp(std::trunc(v), -32768.0, 32767.0)); };
    Point16 centre{whole(cy), whole(cx)};
    FetchClampedPixel(centre, record.inRect, static_cast<const uint8_t*>(record.inData), record.inRowBytes, colour,
                      int16_t(std::min(planes, 16)));
  } else {
    std::memcpy(colour, record.foreColor, sizeof record.foreColor);
  }
  // A border as wide as the tile leaves the pane no glass: only lead shows.
  if (k == 0.0) return 0;
  CellVertex shrunk[kMostPolygonVertices];
  for (int16_t i = 0; i < count; ++i) shrunk[i] = {cx + k * (points[i].x - cx), cy + k * (points[i].y - cy)};
  return FillCellWithSpans(shrunk, count, record, capacity, colour, s.antiAlias != 0);
}

}  // namespace

int16_t RenderStainedGlass(FilterRecord& record, StainedGlassSettings& s) {
  const int32_t planes = RenderedPlanes(record);
  int16_t result = 0;
  record.outLoPlane = record.inLoPlane = 0;
  record.outHiPlane = record.inHiPlane = int16_t(planes - 1);
  record.outRect = record.hostProc->renderRect;
  Rect16 in = record.outRect;
  GrowRect(in, record.filterRect, int16_t(2 * std::trunc(s.tileSize)));
  record.inRect = in;
  result = record.advanceState();
  if (result == 0 && (record.outData == nullptr || record.inData == nullptr || gStainedGlassGrid.block == nullptr))
    result = kFilterDescriptorFailed;
  MemBlock map = nullptr;
  if (result == 0) result = Host().NewMemBlock(&map, uint32_t(3 * int64_t(Area(record.inRect))));
  if (result == 0) {
    auto* strength = static_cast<uint8_t*>(map);
    BuildEdgeMap(record, planes, strength);
    MoveCorners(record, s, strength);
    FillOutputBackground(record, false);
    result = ForEachGridTile(gStainedGlassGrid.view, [&](const CellVertex* points, int16_t count) -> int16_t {
      if (!BoundsMeet(record.outRect, PolygonBounds(points, count))) return 0;
      return DrawStainedTile(points, count, record, s, planes);
    });
    Host().FreeMemBlock(map);
  }
  if (result == 0) result = CountRenderProgress(record, s.progress, Area(record.outRect) * planes);
  if (result != 0) FreeStainedGlassGrid(s);
  ClearRenderCall(record, planes);
  return result;
}

}  // namespace lm::pixelfx

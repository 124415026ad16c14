// "QZX Image Map Polygon Render" and "QZX Image Map Bitmap Operations": the
// polygon suite over the host's polygon coverage (polygon_coverage.cpp), the
// bitmap suite over the pixel library's one-bit mask routines.
#include "host/broker.h"
#include "host/host.h"
#include "host/polygon_render.h"
#include "pixelkit/mask_selectors.h"

namespace lm::host {
namespace {

int32_t Render(const Rect32* clip, int32_t polygonCount, const int32_t* pointCounts, int32_t totalPoints,
               const PolygonPoint* points, const uint8_t* value, const PolygonDestination* destination,
               const PolygonPoint* pointsEnd, int32_t subPixelBits) {
  if (clip == nullptr || pointCounts == nullptr || points == nullptr || value == nullptr || destination == nullptr ||
      polygonCount < 0 || totalPoints < 0 || pointsEnd != points + totalPoints) {
    return kPolygonBadArguments;
  }
  int64_t sum = 0;
  for (int32_t i = 0; i < polygonCount; ++i) sum += pointCounts[i] < 0 ? INT32_MIN : pointCounts[i];
  if (sum != totalPoints) return kPolygonBadArguments;
  return RenderPolygonCoverage(*clip, {pointCounts, size_t(polygonCount)}, points, subPixelBits, *value,
                               destination->pixels, destination->rowBytes, destination->step);
}

int32_t RenderPolygons(const Rect32* clip, int32_t polygonCount, const int32_t* pointCounts, int32_t totalPoints,
                       const PolygonPoint* points, int32_t, const uint8_t* value, const PolygonDestination* destination,
                       int32_t, const PolygonPoint* pointsEnd) {
  return Render(clip, polygonCount, pointCounts, totalPoints, points, value, destination, pointsEnd, 0);
}

int32_t RenderPolygonsAntialiased(const Rect32* clip, int32_t polygonCount, const int32_t* pointCounts,
                                  int32_t totalPoints, const PolygonPoint* points, int32_t, const uint8_t* value,
                                  const PolygonDestination* destination, int32_t, const PolygonPoint* pointsEnd,
                                  int32_t subPixelBits, void*) {
  return Render(clip, polygonCount, pointCounts, totalPoints, points, value, destination, pointsEnd, subPixelBits);
}

ImageMapPolygonRenderSuite gPolygons{&RenderPolygons, &RenderPolygonsAntialiased};
ImageMapBitmapOpsSuite gBitmapOps{};

}  // namespace

void PublishImageMapSuites(Host& host) {
  Broker& broker = host.broker();
  broker.PublishHostSuite(kPolygonRenderSuiteName, 1, &gPolygons, sizeof(gPolygons) / sizeof(SuiteProc));
  static_assert(sizeof(gBitmapOps) / sizeof(SuiteProc) == pixelkit::kBitmapOpCount);
  pixelkit::SetupBitmapOps(reinterpret_cast<SuiteProc*>(&gBitmapOps));
  broker.PublishHostSuite(kBitmapOpsSuiteName, 1, &gBitmapOps, sizeof(gBitmapOps) / sizeof(SuiteProc));
}

}  // namespace lm::host

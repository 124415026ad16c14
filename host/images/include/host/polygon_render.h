// The host's polygon rasteriser behind "QZX Image Map Polygon Render":
// non-zero winding, sampled on 2^subPixelBits rows a pixel with exact
// crossings at 1 / 2^subPixelBits pixel across (0 bits: pixel centres).
#pragma once

#include <cstdint>
#include <span>

#include "sdk/services/image_map_suites.h"

namespace lm::host {

// Writes value x coverage into every covered pixel of `clip` (the clip's
// top-left pixel at `pixels`); uncovered pixels stay. Points are in
// 1 / 2^subPixelBits pixels. Answers 0 or kPolygonBadArguments.
int32_t RenderPolygonCoverage(const Rect32& clip, std::span<const int32_t> pointCounts, const PolygonPoint* points,
                              int32_t subPixelBits, uint8_t value, uint8_t* pixels, int32_t rowBytes, int32_t step);

// Publishes the polygon and bitmap-operation suites.
class Host;
void PublishImageMapSuites(Host& host);

}  // namespace lm::host

#include "image_histograms.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sdk/fourcc.h"

namespace lm::pixelfx {

using pixelkit::AccumulateHistogram;
using pixelkit::FinishHistogram;
using pixelkit::ResetHistogram;

namespace {

using TileVisit = void (*)(const FilterRecord& record, int32_t rows, int32_t columns, void* context);

// Every tile of filterRect, rows of tiles top to bottom, with the planes
// lo..hi delivered.
int16_t WalkTiles(FilterRecord& record, int16_t lo, int16_t hi, TileVisit visit, void* context) {
  const Rect16 area = record.filterRect;
  auto next = [](int32_t at, int32_t end) { return std::min((at / kTileSide + 1) * kTileSide, end); };
  for (int32_t top = area.top; top < area.bottom; top = next(top, area.bottom)) {
    for (int32_t left = area.left; left < area.right; left = next(left, area.right)) {
      record.inRect = {int16_t(top), int16_t(left), int16_t(next(top, area.bottom)), int16_t(next(left, area.right))};
      record.inLoPlane = lo;
      record.inHiPlane = hi;
      if (const int16_t status = record.advanceState(); status != 0) return status;
      if (record.inData == nullptr) continue;
      visit(record, record.inRect.bottom - record.inRect.top, record.inRect.right - record.inRect.left, context);
    }
  }
  return 0;
}

struct Counting {
  HistogramRecord* histogram;
  uint8_t* buffer;
  int16_t mode;
};

void CountPlane(const FilterRecord& record, int32_t rows, int32_t columns, void* context) {
  AccumulateHistogram(rows, columns, static_cast<const uint8_t*>(record.inData), record.inRowBytes, 1,
                      static_cast<Counting*>(context)->histogram);
}

void CountGray(const FilterRecord& record, int32_t rows, int32_t columns, void* context) {
  auto& counting = *static_cast<Counting*>(context);
  const auto* in = static_cast<const uint8_t*>(record.inData);
  if (counting.mode == kModeRGB) {
    pixelkit::RgbToGray(rows, columns, in, record.inRowBytes, 3, 1, counting.buffer, kTileSide);
  } else {
    pixelkit::CmykToGray(rows, columns, in, record.inRowBytes, 4, 1, counting.buffer, kTileSide);
  }
  AccumulateHistogram(rows, columns, counting.buffer, kTileSide, 1, counting.histogram);
}

int16_t CountPlaneInto(FilterRecord& record, int16_t plane, HistogramRecord* histogram) {
  Counting counting{histogram, nullptr, 0};
  return WalkTiles(record, plane, plane, &CountPlane, &counting);
}

int16_t CountGrayInto(FilterRecord& record, int16_t mode, HistogramRecord* histogram, uint8_t* buffer) {
  Counting counting{histogram, buffer, mode};
  return WalkTiles(record, 0, int16_t(mode == kModeRGB ? 2 : 3), &CountGray, &counting);
}

int32_t ColourCount(int16_t mode) { return mode == kModeRGB ? 3 : mode == kModeCMYK ? 4 : 0; }

}  // namespace

int16_t FilterImageMode(FilterRecord& record) {
  intptr_t mode = 0;
  if (record.getPropertyObsolete == nullptr ||
      record.getPropertyObsolete(FourCC("8BIM"), FourCC("mode"), 0, &mode, nullptr) != 0)
    return 0;
  return int16_t(mode);
}

bool PlanesHoldColours(const FilterRecord& record, int32_t count) {
  const int32_t planes = std::clamp<int32_t>(record.planes, 0, 32);
  const int16_t* first = record.hostProc->planeChannels;
  for (int32_t channel = 0; channel < count; ++channel) {
    if (std::find(first, first + planes, int16_t(channel)) == first + planes) return false;
  }
  return count > 0;
}

int16_t GatherPlaneHistograms(FilterRecord& record, HistogramRecord* histograms, int32_t count, uint8_t* tileBuffer) {
  // Histograms of an earlier image would show for planes or modes not counted now.
  for (int32_t i = 0; i < count; ++i) ResetHistogram(&histograms[i]);
  const int16_t mode = FilterImageMode(record);
  const bool perPlane = mode == kModeGray || mode == kModeIndexed || mode == kModeMultichannel ||
                        mode == kModeDuotone || mode == kModeLab;
  const int32_t colours = ColourCount(mode);
  if (!perPlane && colours == 0) return 0;
  const bool composite = colours > 0 && PlanesHoldColours(record, colours);
  const int32_t first = composite ? 1 : 0;
  for (int16_t p = 0; p < record.planes && p + first < count; ++p) {
    HistogramRecord* h = &histograms[p + first];
    ResetHistogram(h);
    if (const int16_t status = CountPlaneInto(record, p, h); status != 0) return status;
    FinishHistogram(h);
  }
  if (!composite) return 0;
  ResetHistogram(&histograms[0]);
  if (const int16_t status = CountGrayInto(record, mode, &histograms[0], tileBuffer); status != 0) return status;
  FinishHistogram(&histograms[0]);
  return 0;
}

int16_t GatherGrayHistogram(FilterRecord& record, HistogramRecord* histogram, uint8_t* tileBuffer) {
  const int16_t mode = FilterImageMode(record);
  ResetHistogram(histogram);
  int16_t status = 0;
  const int32_t colours = ColourCount(mode);
  if (colours > 0 && PlanesHoldColours(record, colours)) {
    status = CountGrayInto(record, mode, histogram, tileBuffer);
  } else if (mode == kModeLab) {
    status = CountPlaneInto(record, 0, histogram);
  } else if (colours > 0 || mode == kModeGray || mode == kModeMultichannel || mode == kModeDuotone) {
    for (int16_t p = 0; p < record.planes && status == 0; ++p) status = CountPlaneInto(record, p, histogram);
  }
  if (status == 0) FinishHistogram(histogram);
  return status;
}

int32_t BalanceLevel(const HistogramRecord& h) {
  int64_t below = 0, best = h.total;
  int32_t level = 0;
  for (int32_t t = 0; t < 256; ++t) {
    const int64_t above = int64_t(h.total) - below;
    if (const int64_t difference = above > below ? above - below : below - above; difference < best) {
      best = difference;
      level = t;
    }
    below += h.counts[t];
  }
  return level;
}

void GetChannelName(FilterRecord& record, int32_t channel, char* name, int32_t size) {
  MemBlock block = nullptr;
  if (record.getPropertyObsolete != nullptr &&
      record.getPropertyObsolete(FourCC("8BIM"), FourCC("nmch"), channel, nullptr, &block) == 0 && block != nullptr) {
    const int32_t length = std::clamp(record.handleProcs->GetSize(block), 0, size - 1);
    std::memcpy(name, record.handleProcs->Lock(block, 0), size_t(length));
    record.handleProcs->Unlock(block);
    record.handleProcs->Dispose(block);
    name[length] = '\0';
    return;
  }
  std::snprintf(name, size_t(size), "#%d", int(channel + 1));
}

}  // namespace lm::pixelfx

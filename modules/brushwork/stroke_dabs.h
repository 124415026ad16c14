// What the brush strokes share: the stroke record, the buffers of a stroke,
// where a dab lands, its size and strength as the stroke fades or the pen
// presses, the brush mask at that size, and the walk of a dab's rectangle
// in the tiles of the image grid.
#pragma once

#include <algorithm>
#include <cstdint>

#include "sdk/filter_records.h"
#include "sdk/geometry.h"
#include "stroke_renderer.h"

namespace lm::brushwork {

// The record of one brush stroke, filled by the TM_PAINT_STROKE handler and
// by stroke begin.
struct BrushStroke {
  PaintSession head;  // blend mode, start ticks, mask tile buffer
  uint8_t amount = 0;
  int16_t fadeSteps = 0;  // 0: no fade
  uint8_t fadeAmount = 0;
  uint8_t fadeSize = 0;
  uint8_t fadeReserved = 0;
  uint8_t pressureAmount = 0;
  uint8_t pressureSize = 0;
  uint8_t pressureReserved = 0;
  uint8_t subPixel = 0;    // dabs of a small brush placed at fractions of a pixel
  int16_t dabCounter = 0;  // pointer positions since the last dab
  double fade = 1.0;
  Rect16 pending{};  // dab area not composited yet; all 0 for none
  double lastCompositing = 0;
  int32_t lastPointerV = -1;
  int32_t lastPointerH = -1;
  uint8_t* scaledMask = nullptr;  // brush height x width bytes
};

// The pen pressure that means full.
inline constexpr int32_t kFullPressure = 65536;

inline bool IsEmptyRect(const Rect16& r) { return r.bottom <= r.top || r.right <= r.left; }
inline int32_t RectArea(const Rect16& r) { return IsEmptyRect(r) ? 0 : (r.bottom - r.top) * (r.right - r.left); }
Rect16 IntersectRects(const Rect16& a, const Rect16& b);
Rect16 UniteRects(const Rect16& a, const Rect16& b);
// The pending area with `r` added (r alone when nothing is pending).
// Whether the pending area is composited before a dab joins it: when the
// two together would cover more than a few pixels that neither does, or a
// second has passed since the last compositing.
inline constexpr int32_t kWastedPixels = 8;
bool WastefulFlushDue(const Rect16& pending, const Rect16& dab, double lastCompositing);
inline Rect16 PendingWith(const Rect16& pending, const Rect16& r) {
  return IsEmptyRect(pending) ? r : UniteRects(pending, r);
}
// A 32-bit coordinate kept to 16 bits.
int16_t ClampTo16(int32_t v);

// Where a dab may land: the filter's area, the image itself (no tile may
// reach past it into a buffer of one tile) and, for a floating selection,
// the whole image it floats over.
Rect16 ClipDab(const FilterRecord& record, const Rect16& dab);

// The pen pressure, 0 (none) to full.
int32_t PenPressure(const PaintParams& params);
// The dab's size factor: the fade when the fade sizes, times the pressure.
double DabSize(const BrushStroke& stroke, const PaintParams& params);
// The dab's strength from the amount: times the fade when the fade weakens,
// times the pressure.
uint8_t DabStrength(const BrushStroke& stroke, const PaintParams& params);
// One step of the fade; it stops for good at 0.
void StepFade(BrushStroke& stroke);

// The brush at a size: rows and columns, the rectangle under the pointer,
// that rectangle clipped.
struct DabPlace {
  int32_t rows = 0, columns = 0;
  Rect16 dab{};
  Rect16 clipped{};
};
DabPlace PlaceDab(const FilterRecord& record, double size);

// A mask and its row bytes.
struct DabMask {
  const uint8_t* bytes = nullptr;
  int32_t rowBytes = 0;
};
// The brush's own mask at size 1; otherwise the brush shrunk into the
// stroke's scaled mask, its rows first and then its columns in place.
DabMask SizedMask(const PaintParams& params, BrushStroke& stroke, const DabPlace& place, double size);

// Brushes narrower and shorter than this are placed at fractions of a pixel.
inline constexpr int32_t kSubPixelBrushLimit = 33;
bool IsSmallBrush(const PaintParams& params);
// The mask of a dab at full size placed at the pointer's fraction of a
// pixel, in a buffer of 33 x 33 bytes.
DabMask SubPixelMask(const PaintParams& params, const DabPlace& place, uint8_t (&buffer)[33 * 33]);

using CoverageRaise = void (*)(int32_t rows, int32_t columns, const uint8_t* mask, uint8_t* dst, int32_t maskRowBytes,
                               int32_t dstRowBytes, uint8_t level);
// The clipped dab in tiles of the 128 grid: each tile of the coverage
// raised through the mask at `level`; the first error.
int16_t RaiseDabCoverage(FilterRecord& record, const DabPlace& place, const DabMask& mask, CoverageRaise raise,
                         uint8_t level);
// Lands the coverage written so far: every rectangle emptied, advanceState.
int16_t SettleCoverage(FilterRecord& record);

// Stroke begin's buffers: the mask tile buffer and the scaled mask. When the
// scaled mask cannot be had the mask tile buffer is released again (-108).
int16_t AllocDabBuffers(FilterRecord& record, BrushStroke& stroke);
void FreeDabBuffers(FilterRecord& record, BrushStroke& stroke);
// The scaled mask alone (-108 when it cannot be had), and its release.
int16_t AllocScaledMask(const FilterRecord& record, BrushStroke& stroke);
void FreeScaledMask(BrushStroke& stroke);
// Stroke begin's state: counter at `spacing`, fade 1, the start tick, no
// pointer, nothing pending, never composited.
void StartBrushStroke(FilterRecord& record, BrushStroke& stroke);
// (brush height x width) x 2.26 + 4093, truncated.
int32_t FlushThreshold(const PaintParams& params);

// The common requests of a paint entry's prepare step.
void SetCommonRequests(FilterRecord* record);
// The area in tiles of the 128 grid, `fn(tile)` for each until one answers
// an error, which is then the answer.
template <typename Fn>
int16_t WalkGridTiles(const Rect16& area, Fn fn) {
  int16_t error = 0;
  for (int32_t row = area.top; error == 0 && row < area.bottom;) {
    const int32_t rowEnd = std::min<int32_t>((row / kStrokeTile + 1) * kStrokeTile, area.bottom);
    for (int32_t col = area.left; error == 0 && col < area.right;) {
      const int32_t colEnd = std::min<int32_t>((col / kStrokeTile + 1) * kStrokeTile, area.right);
      error = fn(Rect16{int16_t(row), int16_t(col), int16_t(rowEnd), int16_t(colEnd)});
      col = colEnd;
    }
    row = rowEnd;
  }
  return error;
}

// The selectors of a stroke tool's entry, over its record.
template <typename Stroke>
struct StrokeSelectors {
  void (*prepare)(FilterRecord& record, Stroke& stroke);  // after the common requests; may be null
  void (*start)();                                        // may be null
  int16_t (*begin)(FilterRecord& record, Stroke& stroke);
  int16_t (*step)(FilterRecord& record, Stroke& stroke);
  int16_t (*end)(FilterRecord& record, Stroke& stroke);
  // The operation's own buffers: made after the prepare step's requests (its
  // error is the answer), released by the finish step; may be null.
  int16_t (*allocate)(FilterRecord& record, Stroke& stroke) = nullptr;
  void (*release)(FilterRecord& record, Stroke& stroke) = nullptr;
};

// The common selector switch of a paint entry whose data word holds the
// stroke's address: 1 and 4 do nothing, 5 releases the tool's buffers, 2
// sets the common requests and makes them,
// 3 runs `start` when there is one,
// 24, 25 and 28 are the stroke's; a stroke selector without a record or a
// stroke answers bad parameters, an unknown selector leaves the result.
template <typename Stroke>
void StrokeEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result,
                 const StrokeSelectors<Stroke>& tool) {
  if (result == nullptr) return;
  auto* stroke = data != nullptr ? reinterpret_cast<Stroke*>(*data) : nullptr;
  const bool stroking = selector == 24 || selector == 25 || selector == 28;
  if (stroking && (record == nullptr || record->paintParams == nullptr || stroke == nullptr)) {
    *result = kFilterBadParameters;
    return;
  }
  switch (selector) {
    case kFilterSelectorParameters:
    case kFilterSelectorContinue: *result = 0; return;
    case kFilterSelectorFinish:
      if (tool.release != nullptr && record != nullptr && stroke != nullptr) tool.release(*record, *stroke);
      *result = 0;
      return;
    case kFilterSelectorStart:
      if (tool.start != nullptr) tool.start();
      *result = 0;
      return;
    case kFilterSelectorPrepare:
      SetCommonRequests(record);
      if (tool.prepare != nullptr && record != nullptr && stroke != nullptr) tool.prepare(*record, *stroke);
      *result = 0;
      if (tool.allocate != nullptr && record != nullptr && record->paintParams != nullptr && stroke != nullptr)
        *result = tool.allocate(*record, *stroke);
      return;
    case 24: *result = tool.begin(*record, *stroke); return;
    case 25: *result = tool.step(*record, *stroke); return;
    case 28: *result = tool.end(*record, *stroke); return;
    default: return;
  }
}

}  // namespace lm::brushwork

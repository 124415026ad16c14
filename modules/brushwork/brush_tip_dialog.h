// The brush tip dialogs: Brush Options for one brush of the list (a
// computed brush's diameter, hardness, spacing, roundness and angle with a
// preview of the tip; a sampled brush's spacing and anti-aliasing) and New
// Brush, which makes a computed brush from the same dialog.
#pragma once

#include <cstdint>

#include "sdk/services/brush_suite.h"

namespace lm::brushwork {

inline constexpr int16_t kComputedBrushDialog = 5215;
inline constexpr int16_t kSampledBrushDialog = 5217;

// What the dialogs edit.
struct BrushTipDialogState {
  int16_t kind = 1;  // 1 computed, 0 sampled
  int16_t diameter = 30;
  int16_t hardness = 50;
  int16_t spacingOn = 1;
  int16_t spacing = 25;
  int16_t angle = 0;
  int16_t roundness = 100;
  int32_t previewRatio = 1;
  int16_t antiAlias = 0;
};

// The diameter and spacing sliders' scale: fine steps for small brushes,
// coarse ones above 200.
double DiameterToSliderPosition(int16_t diameter);
int16_t SliderPositionToDiameter(double position);
// How much the preview of `diameter` pixels is reduced to fit an area of
// `width` x `height` pixels (inside its frame).
int32_t PreviewRatio(int32_t width, int32_t height, int32_t diameter);

// The tip editor's drags: the angle turned from `start` as the pointer went
// from the angle `from` to `to` (degrees, -180 to 180), and the roundness of
// a pointer `offset` pixels from the centre across the tip.
int32_t TurnedAngle(int32_t start, int32_t from, int32_t to);
int32_t DraggedRoundness(double offset, double halfHeight);

// The state a brush opens its dialog with, and the brush it makes on OK.
BrushTipDialogState TipStateOf(const BrushInfo& info);
BrushInfo TipInfoOf(const BrushTipDialogState& state, const BrushInfo& before);

// Edits `*brush` in its dialog: a sampled brush is changed in place, a
// computed one replaced by a new brush (the old one disposed). -128 when
// cancelled, the brush untouched; a failure to make the new brush is
// returned and the old brush stays.
int16_t EditBrushOptions(Brush** brush);
// A new computed brush from dialog 5215; -128 when cancelled.
int16_t NewComputedBrushDialog(Brush** out);

}  // namespace lm::brushwork

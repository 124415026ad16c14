// "LM Brush Suite" version 1 (BrushSuite): brushes of the paint tools, made
// from numbers (computed) or from pixels (sampled), owned by the host.
//
// A brush record as WriteBrush writes it, in the pipe's byte order (brush
// files use big-endian), is the per-brush record of ".ABR" files of
// version 1: a 16-bit type (1 computed, 2 sampled), a 32-bit count of the
// bytes that follow, then
//   computed: 32-bit 0, 16-bit spacing, diameter, roundness, angle, hardness;
//   sampled:  32-bit 0, 16-bit spacing, 8-bit anti-alias, the bounds as four
//             16-bit and again as four 32-bit values (top, left, bottom,
//             right), 16-bit depth 8, 8-bit compression 0, then the rows of
//             8-bit coverage.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/image_records.h"
#include "sdk/procs/files_types.h"

namespace lm {

inline constexpr char kBrushSuiteName[] = "LM Brush Suite";

struct Brush;

struct BrushInfo {
  int16_t kind;       // 0 sampled, 1 computed
  int16_t bounds[4];  // top, left, bottom, right: where a preview is drawn
  int16_t reserved[2];
  int16_t spacing;    // percent of the diameter; 0: off
  int16_t angle;      // degrees
  int16_t diameter;   // pixels, 0 to 999
  int16_t hardness;   // percent
  int16_t roundness;  // percent, 100 round
  int16_t antiAlias;  // 1 on (sampled brushes)
};
static_assert(sizeof(BrushInfo) == 26);

// Results besides 0 and -108.
inline constexpr int16_t kBrushBadRecord = -30210;  // a brush record that is short, damaged or out of range
inline constexpr int16_t kBrushBadArgument = -50;

// Brushes are at most this many pixels across.
inline constexpr int16_t kMaxBrushSide = 2500;

struct BrushSuite {
  int16_t (*NewComputedBrush)(Brush** out, const BrushInfo* info);
  // `channel` (8-bit, 255 full) belongs to the brush on success.
  int16_t (*NewSampledBrush)(Brush** out, Channel* channel);
  void (*DisposeBrush)(Brush* brush);
  void (*GetBrushInfo)(const Brush* brush, BrushInfo* info);
  // Kind and size stay the brush's own.
  void (*SetBrushInfo)(Brush* brush, BrushInfo info);
  // Draws the brush's coverage in black onto the drawing target (a device
  // context) at `level` (255 opaque), centred in `rect` and scaled down to
  // fit it when larger; `reserved` is the host's word (1). 0, or -50 for a
  // bad target, brush or rectangle.
  int16_t (*DrawBrush)(void* target, Brush* brush, const Rect16* rect, int32_t level, int32_t reserved);
  // The same for the computed brush `info` describes, without making one.
  int16_t (*DrawComputedBrush)(void* target, const BrushInfo* info, const Rect16* rect, int32_t level);
  // The brush's coverage, kept by the brush (computed brushes render it on
  // first request); null for a bad brush.
  Channel* (*GetBrushMask)(Brush* brush);
  int16_t (*WriteBrush)(OutputPipe* pipe, const Brush* brush);
  int16_t (*ReadBrush)(InputPipe* pipe, Brush** out);
  // The bytes WriteBrush writes for the brush; 0 for a bad brush.
  int32_t (*GetBrushDataSize)(const Brush* brush);
};

}  // namespace lm

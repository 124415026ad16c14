// The animated GIF export: every page of the current document becomes one
// frame of one GIF file.
#pragma once

#include <cstdint>

#include "export_options.h"
#include "sdk/image_records.h"
#include "sdk/procs/files_types.h"

namespace lm::rasterport {

// Flags of GifAnimationOptions, in order.
enum AnimationFlag : int32_t {
  kAnimTransparent = 0,  // uncovered pixels become transparent
  kAnimAutoCrop = 1,     // not offered by this host; read and ignored
  kAnimInterlaced = 2,
  kAnimAntialias = 3,
  kAnimOwnPalettes = 4,    // a local colour table per frame
  kAnimErasePrevious = 5,  // disposal "restore to background"
  kAnimOptimized = 6,
  kAnimDifferential = 7,  // later frames cut to the changed rectangle
};

// Options when neither a replayed step nor the dialog gives them: what the
// options dialog answers when confirmed untouched (no flag, loop count 1).
inline constexpr GifAnimationOptions kDefaultAnimationOptions{{0, 0, 0, 0, 0, 0, 0, 0}, 1};

// Writes the animation to `file`. Options come from a replayed step (the
// current export options with state -1 and format 61), else from the options
// dialog when `askOptions`, else the defaults. While the host records, the
// options used go into the current export options. 0, -128 when the dialog
// was cancelled, -108 when memory runs out, or the host's error.
int32_t ExportAnimatedGif(FileSpec file, bool askOptions = true);

// The rectangle {top, left, bottom, right} of the pixels of `current` that
// differ from `previous` (both interleaved RGB, width x height) and are
// covered (mask byte nonzero, or no mask); the whole frame when none
// differs. `previous` becomes a copy of `current`.
Rect32 FindChangedRect(const uint8_t* current, uint8_t* previous, const uint8_t* mask, int32_t width, int32_t height);

}  // namespace lm::rasterport

// The animated GIF export: every page of the current document becomes one
// frame of one GIF file; other modules' lists of images become GIFs too.
#pragma once

#include <cstdint>
#include <vector>

#include "export_options.h"
#include "sdk/image_records.h"
#include "sdk/procs/files_types.h"

namespace lm::rasterport {

// Flags of GifAnimationOptions, in order.
enum AnimationFlag : int32_t {
  kAnimTransparent = 0,  // uncovered pixels become transparent
  kAnimAutoCrop = 1,     // the frames take the drawn area of the pages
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

// The options of a GIF made of another module's frames, 32-bit words.
struct GifFrameListOptions {
  uint32_t unused0;
  uint32_t ownRects;  // frames keep their own rectangles (they always do here)
  uint32_t interlaced;
  uint32_t unused3;
  uint32_t ownPalettes;  // a local colour table per frame
  uint32_t loopCount;    // low 16 bits, into the loop record as given (0 endless)
};
static_assert(sizeof(GifFrameListOptions) == 24);

// Another module's frames as one GIF into `pipe`, which stays open: the
// screen as large as the largest frame, each frame at its image's bounds
// with its own delay (hundredths of a second), a transparent index where an
// image's last channel is its transparency (alpha 100 and below). -1 for no
// frames or delays that do not pair with them, before anything is written.
int32_t WriteFrameListGif(const std::vector<const ImageDoc*>& images, const std::vector<uint16_t>& delays,
                          const GifFrameListOptions& options, OutputPipe* pipe);

// The rectangle {top, left, bottom, right} of the pixels of `current` that
// differ from `previous` (both interleaved RGB, width x height) and are
// covered (mask byte nonzero, or no mask); the whole frame when none
// differs. `previous` becomes a copy of `current`.
Rect32 FindChangedRect(const uint8_t* current, uint8_t* previous, const uint8_t* mask, int32_t width, int32_t height);

}  // namespace lm::rasterport

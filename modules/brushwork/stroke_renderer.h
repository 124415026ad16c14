// The stroke renderer: a painting tool hands it the area one step of a
// stroke touches, and it composites the tool's colour into the image tile
// by tile with the tool's blend mode, through the stroke's coverage and the
// selection.
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"
#include "sdk/geometry.h"
#include "sdk/services/pixel_ops_service.h"

namespace lm::brushwork {

inline constexpr int32_t kStrokeTile = 128;
inline constexpr uint32_t kStrokeBufferSize = kStrokeTile * kStrokeTile;

// Blend modes of a paint session.
enum BlendMode : int16_t {
  kBlendNormal = 1,
  kBlendNormalBlock = 2,
  kBlendDissolve = 3,
  kBlendMultiply = 4,
  kBlendScreen = 5,
  kBlendOverlay = 6,
  kBlendSoftLight = 7,
  kBlendHardLight = 8,
  kBlendDarken = 9,
  kBlendLighten = 10,
  kBlendDifference = 11,
  kBlendHue = 12,
  kBlendSaturation = 13,
  kBlendColor = 14,
  kBlendLuminosity = 15,
};

struct PenImage;

// The head of a tool's per-stroke data.
struct PaintSession {
  int16_t blendMode = kBlendNormal;
  uint32_t dissolveState = 0;
  uint8_t* strokeBuffer = nullptr;  // kStrokeBufferSize bytes while the record offers a mask
  // The current pen over the image, made on the stroke's first tile when the
  // pen is not a plain colour; FreeStrokeBuffer frees it.
  PenImage* penImage = nullptr;
};

// Set by the Eraser around its calls.
extern int32_t EraserActive;

int16_t AllocStrokeBuffer(FilterRecord* record, PaintSession* session);
// Frees the stroke buffer and the pen image.
int16_t FreeStrokeBuffer(FilterRecord* record, PaintSession* session);
// The area, cut to the image, in tiles of the 128-pixel grid; the first error.
int16_t ApplyDabInTiles(FilterRecord* record, PaintSession* session, const Rect16* area);
int16_t RenderStroke(FilterRecord* record, PaintSession* session, const Rect16* tile);
// Asks the host for planes lo..hi of `rect` as input and output.
int16_t RequestPlanes(FilterRecord& r, const Rect16& rect, int16_t lo, int16_t hi);
// The host's masked blend of a blend mode (Normal, the threshold's Normal
// and Multiply to Difference); null for the others.
PixelBlendMasked MaskedFor(const PixelOpsService& ops, int16_t mode);
// The image-map library's masked blend of Hue, Saturation, Color or
// Luminosity over interleaved RGB (`lab`: Hue and Saturation over Lab's a
// and b); null for the others.
using ImageMapBlend = void (*)(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                               int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour);
ImageMapBlend ImageMapBlendFor(int16_t mode, bool lab);

}  // namespace lm::brushwork

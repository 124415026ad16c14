// The per-pixel work of the retouching tools over rows of 8-bit samples:
// the Blur's and the Sharpen's 3 x 3 kernels, the tonal tables of the Burn,
// the Dodge and the Sponge, and the masked blends that bring a result back
// into a plane in proportion to a mask (0 leaves the source, 255 gives the
// result).
#pragma once

#include <cstdint>

namespace lm::brushwork {

// The kernel result of every pixel of the area (rows x columns), moved from
// v toward the kernel value k by the strength: v + trunc((strength x (k - v)
// + 128) / 255). The source starts at the area's first pixel and is read one
// pixel beyond the area on every side; it is never written.
// Blur: the binomial (1 2 1 / 2 4 2 / 1 2 1) / 16, rounded to nearest.
void BlurPixels(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, uint8_t* destination,
                int32_t destinationRowBytes, uint8_t strength);
// Sharpen: 2v less the mean of the eight neighbours, rounded down, kept to 0..255.
void SharpenPixels(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, uint8_t* destination,
                   int32_t destinationRowBytes, uint8_t strength);

// How a masked blend meets source and value: the value itself, the smaller
// or the larger of the two.
enum class MaskedBlend : uint8_t { kNormal, kDarken, kLighten };
// destination = source + trunc((target - source) x mask / 255), target by `blend`.
void BlendImageMasked(MaskedBlend blend, int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                      const uint8_t* mask, int32_t maskRowBytes, const uint8_t* value, int32_t valueRowBytes,
                      uint8_t* destination, int32_t destinationRowBytes);
// destination = base + trunc((layer - base) x opacity / 255).
void BlendImageOpacity(int32_t rows, int32_t columns, const uint8_t* base, int32_t baseRowBytes, const uint8_t* layer,
                       int32_t layerRowBytes, uint8_t* destination, int32_t destinationRowBytes, uint8_t opacity);
// The finger laid on a plane: destination = source + trunc(strength x mask x
// (carried - source) / 65025); source and destination may be one plane.
void SmudgeBlendPlane(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                      const uint8_t* carried, int32_t carriedRowBytes, const uint8_t* mask, int32_t maskRowBytes,
                      uint8_t* destination, int32_t destinationRowBytes, uint8_t strength);
// destination = source + trunc((table[source] - source) x mask / 255).
void TableMasked(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, const uint8_t* mask,
                 int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes, const uint8_t table[256]);

// Three interleaved channels a pixel pushed toward (Desaturate) or away from
// (Saturate, then kept to 0..255) their mid-grey (max + min) / 2 by the
// mask: c +/- trunc((mid - c) x mask / 255); mask 0 copies the pixel.
void DesaturateRgbMasked(uint32_t rows, uint32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                         const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes);
void SaturateRgbMasked(uint32_t rows, uint32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                       const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes);

// The target of a sample at full coverage. Burn and Dodge by range (1
// Shadows, 2 Midtones, 3 Highlights; any other range gives Shadows); the
// Sponge's tables for the planes of images that are not RGB or CMYK.
const uint8_t* BurnTable(int16_t range);
const uint8_t* DodgeTable(int16_t range);
const uint8_t* SpongeSaturateTable();
const uint8_t* SpongeDesaturateTable();

}  // namespace lm::brushwork

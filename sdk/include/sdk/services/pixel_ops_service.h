// PixelOpsService: the host's kernels over rectangles of 8-bit planes, called
// by the filters and the paint tools.
//
// Every kernel takes the rectangle's rows and columns first, then its planes
// (source before destination, each with its row stride in bytes), then its
// parameters; one byte a pixel unless a step is given. Rows run top to
// bottom; bytes outside the rectangle are never touched. Source and
// destination may be the same bytes. Nothing is reported: sizes and
// pointers are the caller's.
//
// The arithmetic, which the filters and their tests rely on:
//
//   mix(p, n, w)  = p + trunc(w x (n - p) / 255): the byte p moved toward n by
//                   the weight w (0..255), truncated toward zero
//   mul(a, b)     = a x b / 255 rounded to nearest, halves up
//
// Blends (a the pixel below, b the colour laid on it):
//   Normal      b
//   Multiply    mul(a, b)
//   Screen      255 - mul(255 - a, 255 - b)
//   Overlay     a < 128 ? mul(2a, b) : 255 - mul(2 (255 - a), 255 - b)
//   HardLight   Overlay with a and b exchanged
//   SoftLight   (a x (a x (255 - 2b) + 510 b) + 32512) / 65025, truncated:
//               a^2 / 255 + 2 b a (255 - a) / 255^2, the continuous form
//   Darken      min(a, b)          Lighten     max(a, b)
//   Difference  |a - b|
// Each family has an Opacity form, result mix(a, blend(a, value), opacity),
// and a Masked form, result mix(a, blend(a, value), mask byte of the pixel).
//
// Dissolve lays `value` on a pixel whole or not at all: where
// noise(x, y) < w (w the opacity or the mask byte) the pixel becomes
// `value`, else it keeps its source byte. noise(x, y) is 0..254, a hash of
// the seed, the image word and the pixel's image position (x = left + column,
// y = top + row), so that the pattern is the same however the image is cut
// into rectangles and 255 always lays the value.
//
// Neighbourhood kernels read one pixel around the rectangle (the caller
// supplies it: the filter host pads its input). The sum of the 3 x 3 weights
// times the pixels is divided by d and rounded to nearest (halves toward
// +infinity: floor((sum + d/2) / d)), then clamped to 0..255:
//   Blur           1 2 1 / 2 4 2 / 1 2 1,  d = 16
//   BlurMore       1 1 1 / 1 1 1 / 1 1 1,  d = 9
//   Sharpen        -1 -1 -1 / -1 12 -1 / -1 -1 -1,  d = 4
//   SharpenMore    -1 -1 -1 / -1 9 -1 / -1 -1 -1,   d = 1  (four times Sharpen's push)
//   SharpenEdges   Sharpen where the 3 x 3 neighbourhood spans at least
//                  kSharpenEdgeContrast levels (max - min), the pixel unchanged elsewhere
//
// Emboss compares each source pixel p with two neighbours, the bytes at
// p + offsetA and p + offsetB (signed byte offsets from p; the caller
// supplies them), and writes
//   clamp(128 + trunc(amount x (2 p - p[offsetA] - p[offsetB]) / 100), 0, 255)
// so a flat area is 128 and amount is a per cent of the raw differences.
//
// Gaussian kernels (Gaussian Blur, Unsharp Mask, High Pass):
//   GaussianWeights(sigma, g, &n) stores the one-sided weights of a Gaussian
//   of standard deviation sigma: g[j] = exp(-j^2 / (2 sigma^2)) for
//   j = 0, 1, ... while g[j] >= g[0] / 4096 and j < kGaussianMaxWeights,
//   then all divided by g[0] + 2 (g[1] + ... + g[n-1]), so the two-sided
//   kernel sums to 1. n >= 1 (a sigma at or below 0 gives n = 1, g[0] = 1);
//   n is never more than kGaussianMaxWeights, whatever the caller's room:
//   a Gaussian that reaches further is cut there and renormalised.
//   PrepareGaussian(g, n, state) readies the two-sided kernel of those
//   weights in the caller's kGaussianStateBytes of state (0, or -108 when
//   it cannot); ReleaseGaussian(state) frees it (nothing when the state's
//   word at kGaussianStateHeldWord is 0, which a fresh state must hold).
//   ConvolveLine(count, source, sourceStep, destination, destinationStep,
//   g, state, n) writes count bytes, each
//     clamp(floor(sum over k of w[k] x source[(i + k) x sourceStep] + 0.5), 0, 255)
//   for k = -(n-1) .. n-1, w[k] = g[|k|]: the source holds n - 1 samples
//   beyond both ends of the line; rounded to nearest, halves up.
//   SubtractPixels(rows, columns, a, aRowBytes, b, bRowBytes, destination,
//   destinationRowBytes, scale, offset): clamp((a - b) x scale + offset,
//   0, 255); the destination may be either source.
#pragma once

#include <cstdint>

namespace lm {

inline constexpr int32_t kSharpenEdgeContrast = 32;
inline constexpr int32_t kGaussianMaxWeights = 512;
inline constexpr int32_t kGaussianStateBytes = 1040;
inline constexpr int32_t kGaussianStateHeldWord = 1028;  // byte offset of the held kernel's 32-bit word

// (rows, columns, source, source row bytes, destination, destination row bytes, opacity, value)
using PixelBlendOpacity = void (*)(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                                   uint8_t* destination, int32_t destinationRowBytes, uint8_t opacity, uint8_t value);
// (rows, columns, source, source row bytes, mask, mask row bytes, destination, destination row bytes, value)
using PixelBlendMasked = void (*)(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                                  const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination,
                                  int32_t destinationRowBytes, uint8_t value);
// (rows, columns, source, destination, source row bytes, destination row bytes)
using PixelNeighbourhood = void (*)(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination,
                                    int32_t sourceRowBytes, int32_t destinationRowBytes);
// (rows, columns, source, source row bytes, transparency, its row bytes, destination, destination row bytes)
using PixelMatte = void (*)(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                            const uint8_t* alpha, int32_t alphaRowBytes, uint8_t* destination,
                            int32_t destinationRowBytes);

// One plane of a kernel that works several planes in one pass: its source
// and destination (which may be the same bytes) and its colour byte.
struct PixelPlane {
  const uint8_t* source;
  int32_t sourceRowBytes;
  uint8_t* destination;
  int32_t destinationRowBytes;
  uint8_t value;
};

struct PixelOpsService {
  // v becomes 255 - v, in place.
  void (*InvertPixels)(int32_t rows, int32_t columns, uint8_t* pixels, int32_t rowBytes);
  // Every `step`-th byte of each row (step 1: every byte) becomes `value`.
  void (*FillPixels)(int32_t rows, int32_t columns, uint8_t* pixels, int32_t rowBytes, int32_t step, uint8_t value);
  // For planes that cannot blend (indexed): `value` where the mask byte is
  // 128 or more, the source byte elsewhere.
  PixelBlendMasked FillMasked;
  // 255 where the source byte is `level` or more, else 0.
  void (*ThresholdPixels)(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                          uint8_t* destination, int32_t destinationRowBytes, uint8_t level);

  PixelNeighbourhood Blur;
  PixelNeighbourhood BlurMore;
  PixelNeighbourhood Sharpen;
  PixelNeighbourhood SharpenEdges;
  PixelNeighbourhood SharpenMore;
  // (rows, columns, source, its row bytes, destination, its row bytes,
  //  offsetA, offsetB, amount): the emboss above.
  void (*EmbossPixels)(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                       uint8_t* destination, int32_t destinationRowBytes, int32_t offsetA, int32_t offsetB,
                       int16_t amount);

  // Composes colours over white by their transparency a (0 clear, 255
  // opaque): 255 - a + a x c / 255, truncated.
  PixelMatte MattePlane;
  // The inverse: (v + a - 255) x 255 / a truncated toward zero, clamped to
  // 0..255; 0 where a is 0.
  PixelMatte UnmattePlane;

  PixelBlendOpacity NormalOpacity;
  PixelBlendMasked NormalMasked;
  // (rows, columns, source, its row bytes, destination, its row bytes,
  //  opacity, value, seed, left, top, image word)
  void (*DissolveOpacity)(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                          uint8_t* destination, int32_t destinationRowBytes, uint8_t opacity, uint8_t value,
                          uint32_t seed, int32_t left, int32_t top, uint32_t imageWord);
  // (rows, columns, source, its row bytes, mask, its row bytes, destination,
  //  its row bytes, value, seed, left, top, image word)
  void (*DissolveMasked)(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                         const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes,
                         uint8_t value, uint32_t seed, int32_t left, int32_t top, uint32_t imageWord);
  PixelBlendOpacity MultiplyOpacity;
  PixelBlendMasked MultiplyMasked;
  PixelBlendOpacity ScreenOpacity;
  PixelBlendMasked ScreenMasked;
  PixelBlendOpacity OverlayOpacity;
  PixelBlendMasked OverlayMasked;
  PixelBlendOpacity SoftLightOpacity;
  PixelBlendMasked SoftLightMasked;
  PixelBlendOpacity HardLightOpacity;
  PixelBlendMasked HardLightMasked;
  PixelBlendOpacity DarkenOpacity;
  PixelBlendMasked DarkenMasked;
  PixelBlendOpacity LightenOpacity;
  PixelBlendMasked LightenMasked;
  PixelBlendOpacity DifferenceOpacity;
  PixelBlendMasked DifferenceMasked;

  // (rows, columns, first mask, its row bytes, second mask, its row bytes,
  //  destination, its row bytes): mul(first, second), the coverage of both.
  void (*CombineMasks)(int32_t rows, int32_t columns, const uint8_t* first, int32_t firstRowBytes,
                       const uint8_t* second, int32_t secondRowBytes, uint8_t* destination,
                       int32_t destinationRowBytes);
  // (rows, columns, transparency, its row bytes, coverage, its row bytes,
  //  destination, its row bytes): mix(a, 255, coverage), paint laid into a
  //  transparency plane.
  void (*MergeCoverage)(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                        const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes);
  // (rows, columns, source, its row bytes, mask, its row bytes, destination,
  //  its row bytes, pattern, its row bytes): Normal with a colour byte of its
  //  own for each pixel, mix(a, pattern byte, mask byte).
  void (*NormalPatternMasked)(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                              const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination,
                              int32_t destinationRowBytes, const uint8_t* pattern, int32_t patternRowBytes);

  // The Gaussian kernels above.
  void (*GaussianWeights)(double sigma, double* weights, int32_t* count);
  int16_t (*PrepareGaussian)(const double* weights, int32_t count, void* state);
  void (*ReleaseGaussian)(void* state);
  void (*ConvolveLine)(int32_t count, const uint8_t* source, int32_t sourceStep, uint8_t* destination,
                       int32_t destinationStep, const double* weights, const void* state, int32_t n);
  void (*SubtractPixels)(int32_t rows, int32_t columns, const uint8_t* first, int32_t firstRowBytes,
                         const uint8_t* second, int32_t secondRowBytes, uint8_t* destination,
                         int32_t destinationRowBytes, int32_t scale, int32_t offset);

  // A filled area made opaque in a transparency plane a:
  // mix(a, 255, opacity), and mix(a, 255, mask byte) (MergeCoverage's arithmetic).
  void (*CoverTransparencyOpacity)(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                                   uint8_t* destination, int32_t destinationRowBytes, uint8_t opacity);
  PixelMatte CoverTransparencyMasked;

  // (rows, columns, planes, their count, mask, its row bytes): Normal
  // through one mask over several planes in one pass, each plane's result
  // that of NormalMasked with its own source, destination and value; the
  // mask is read once for all of them.
  void (*NormalMaskedPlanes)(int32_t rows, int32_t columns, const PixelPlane* planes, int32_t count,
                             const uint8_t* mask, int32_t maskRowBytes);
};

}  // namespace lm

// The pixel rules of Color Range: from each pixel's colour a selection
// strength 0 (not selected) to 255 (fully selected), by the chosen rule and
// the image mode. They run on the reduced preview and on every tile of the
// full mask alike; plain functions over buffers of interleaved bytes, each
// writing one mask byte a pixel into its destination rectangle.
#pragma once

#include <cstdint>

namespace lm::pixelfx {

// Image modes the rules know.
inline constexpr int16_t kRangeModeGray = 1;
inline constexpr int16_t kRangeModeIndexed = 2;
inline constexpr int16_t kRangeModeRGB = 3;
inline constexpr int16_t kRangeModeCMYK = 4;
inline constexpr int16_t kRangeModeDuotone = 8;
inline constexpr int16_t kRangeModeLab = 9;

// Select modes.
enum ColorRangeSelect : int16_t {
  kSelectSampled = 1,
  kSelectReds,
  kSelectYellows,
  kSelectGreens,
  kSelectCyans,
  kSelectBlues,
  kSelectMagentas,
  kSelectHighlights,
  kSelectMidtones,
  kSelectShadows,
  kSelectOutOfGamut,
};

inline constexpr int16_t kMaxFuzziness = 200;
// The falloff every tone rule uses, whatever the user's fuzziness.
inline constexpr int16_t kToneFuzziness = 38;

// A rectangle of source pixels and its mask destination.
struct RangeArea {
  int32_t rows;
  int32_t columns;
  const uint8_t* source;
  int32_t sourceRowBytes;
  uint8_t* destination;
  int32_t destinationRowBytes;
};

// Six bytes: low and high of channel 0, 1 and 2; low above high is empty.
using ColorRanges = uint8_t[6];
// The palette of an indexed image: 256 red, 256 green, 256 blue bytes.
using RangePalette = const uint8_t*;

// t[0] = 255, a Gaussian falloff to exp(-4) x 255 at distance f, 0 past f.
// f is held to 0..200.
void BuildFalloffTable(uint8_t (&table)[256], int32_t fuzziness);
void ClearTable256(uint8_t (&table)[256]);
// The grey table from the first range pair: 255 inside, falloff outside.
void BuildGrayLevelTable(uint8_t (&table)[256], const ColorRanges& ranges, const uint8_t (&falloff)[256]);
// The low and high of a tone rule (Highlights, Midtones, Shadows).
bool ToneRange(int16_t select, uint8_t* low, uint8_t* high);

// falloff[largest distance of the channels to their pair].
void SelectByRanges(const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256]);
void SelectByRanges4(const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256]);
void SelectByRangesPalette(const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256],
                           RangePalette palette);

// The hue strength of (r, g, b) for Reds..Magentas; 0 for other modes.
uint8_t HueStrength(int16_t select, int32_t r, int32_t g, int32_t b);
// The hue strength of a Lab pixel for Yellows, Greens, Blues, Magentas; 0
// for the others (Lab has no Reds or Cyans rule).
uint8_t LabHueStrength(int16_t select, int32_t a, int32_t b);
// Whether the mode's rules have a routine for the select mode; a rule
// without one writes nothing.
bool HasColorRangeRule(int16_t imageMode, int16_t select);

// The dispatchers by image mode; the palette only for indexed images. The
// tone rules build their own falloff. Out of Gamut runs the host's tests.
void SelectIndexed(int16_t select, const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256],
                   RangePalette palette);
void SelectRGB(int16_t select, const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256]);
// Sampled Colors reads 3-byte Lab rows; the other rules 4-byte CMYK rows.
void SelectCMYK(int16_t select, const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256]);
void SelectLab(int16_t select, const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256]);

// The sampling tools: 1 sample, 2 add, 3 subtract.
void UpdateSampledRanges(ColorRanges& ranges, const uint8_t (&sample)[3], int16_t tool);

}  // namespace lm::pixelfx

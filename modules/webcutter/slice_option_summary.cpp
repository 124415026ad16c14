#include "slice_option_summary.h"

#include <cstdio>

#include "sdk/suites/image_io.h"
#include "slice_image_options.h"
#include "slicer_ids.h"
#include "slicer_messages.h"

namespace lm::webcutter {
namespace {

std::string Format(uint32_t id, uint32_t value) {
  char text[64];
  std::snprintf(text, sizeof text, SlicerText(id), int(value));
  return text;
}

void Append(std::string& line, const std::string& word) {
  if (!line.empty()) line += ", ";
  line += word;
}

uint32_t PaletteText(uint32_t palette) {
  switch (palette) {
    case 2: return kMsgPaletteWeb216;
    case 3: return kMsgPaletteUniform;
    case 4: return kMsgPaletteExact;
    default: return kMsgPaletteAdaptive;
  }
}

uint32_t Field(uint32_t word, int shift, int width) { return (word >> shift) & ((1u << width) - 1); }
uint32_t WithField(uint32_t word, int shift, int width, uint32_t value) {
  const uint32_t mask = ((1u << width) - 1) << shift;
  return (word & ~mask) | (value << shift & mask);
}

}  // namespace

WebImageOptions OptimizerStartRecord(bool gif) {
  WebImageOptions o{};
  uint32_t* w = o.words;
  w[kWebWordKind] = gif ? kWebImageGif : kWebImageJpeg;
  w[kWebWordTag] = kWebImageOptionsTag;
  w[2] = w[kWebWordKind];
  w[3] = gif ? kGifSettingsTag : kJpegSettingsTag;
  if (gif) {
    w[kWebWordGifOptimized] = 1;
    w[kWebWordMaxColours] = 128;
    w[kWebWordPalette] = 1;
    w[kWebWordInterlaced] = 1;
  } else {
    w[kWebWordQuality] = 90;
    w[kWebWordJpegOptimized] = 1;
  }
  return o;
}

OptionSummary SummarizeImageOptions(uint32_t word, bool gifChosen) {
  OptionSummary s;
  WebImageOptions o{};
  if (word == 0 || UnpackImageOptions(word, o) != 1) {
    s.label = gifChosen ? "GIF: " : "JPEG: ";
    s.line1 = SlicerText(kMsgDefaultOptions);
    return s;
  }
  const uint32_t* w = o.words;
  const std::string optimized = SlicerText(kMsgOptimized);
  if (w[kWebWordKind] == kWebImageGif) {
    s.label = "GIF: ";
    s.line1 = Format(kMsgColors, w[kWebWordMaxColours]);
    Append(s.line1, SlicerText(PaletteText(w[kWebWordPalette])));
    const bool interlaced = w[kWebWordInterlaced] != 0, dither = w[kWebWordDitherAmount] != 0;
    if (w[kWebWordGifOptimized] != 0) Append(interlaced && dither ? s.line1 : s.line2, optimized);
    if (interlaced) Append(s.line2, SlicerText(kMsgInterlaced));
    if (dither) Append(s.line2, Format(kMsgDither, w[kWebWordDitherAmount]));
    return s;
  }
  s.label = "JPEG: ";
  s.line1 = Format(kMsgQuality, w[kWebWordQuality]);
  const bool isOptimized = w[kWebWordJpegOptimized] != 0;
  const bool progressive = w[kWebWordProgressive] != 0, downsampled = w[kWebWordDownsampling] != 0;
  if (isOptimized) Append(s.line1, optimized);
  if (w[kWebWordSmoothing] != 0) {
    Append(!isOptimized || (progressive && downsampled) ? s.line1 : s.line2, Format(kMsgSmooth, w[kWebWordSmoothing]));
  }
  if (progressive) Append(s.line2, SlicerText(kMsgProgressive));
  if (downsampled) Append(s.line2, SlicerText(kMsgDownsampled));
  return s;
}

uint32_t NormalizeImageOptionsWord(uint32_t word) {
  const uint32_t kind = Field(word, 0, 2);
  if (kind == kWebImageGif) {
    if (Field(word, 2, 8) == 0) word = WithField(word, 2, 8, 1);
    if (Field(word, 12, 3) > 4) word = WithField(word, 12, 3, 1);
    if (Field(word, 15, 7) > 100) word = WithField(word, 15, 7, 100);
    return word & ((1u << 22) - 1);
  }
  if (kind == kWebImageJpeg) {
    const uint32_t quality = Field(word, 2, 7);
    if (quality > 100) word = WithField(word, 2, 7, 100);
    if (quality == 0) word = WithField(word, 2, 7, 1);
    if (Field(word, 12, 4) > 7) word = WithField(word, 12, 4, 6);
    return word & 0xFFFF;
  }
  return 0;
}

}  // namespace lm::webcutter

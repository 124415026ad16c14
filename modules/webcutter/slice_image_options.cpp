#include "slice_image_options.h"

#include <cstring>

#include "slicer_prefs.h"

namespace lm::webcutter {
namespace {

constexpr uint32_t kFormatAutomatic = 1;
constexpr uint32_t kSliceImageOptionsFormatGif = 3;
constexpr uint32_t kPaletteAdaptive = 1;
constexpr uint32_t kPaletteExact = 4;
constexpr uint32_t kMostDistinctColours = 256;

uint32_t Bits(uint32_t word, int first, int count) { return (word >> first) & ((1u << count) - 1); }

uint32_t QualityPercent(uint32_t code) {
  switch (code) {
    case 1: return 100;
    case 3: return 75;
    case 4: return 50;
    default: return 90;
  }
}

void FillGif(WebImageOptions& options, bool fewColours) {
  uint32_t* w = options.words;
  w[2] = kWebImageGif;
  w[3] = kGifSettingsTag;
  w[kWebWordGifOptimized] = 0;
  w[kWebWordMaxColours] = fewColours ? 256 : 128;
  w[kWebWordPalette] = fewColours ? kPaletteExact : kPaletteAdaptive;
  w[kWebWordDither] = 0;
  w[kWebWordDitherAmount] = 0;
  w[kWebWordInterlaced] = 1;
}

void FillJpeg(WebImageOptions& options, uint32_t qualityCode) {
  uint32_t* w = options.words;
  const uint32_t quality = QualityPercent(qualityCode);
  w[2] = kWebImageJpeg;
  w[3] = kJpegSettingsTag;
  w[kWebWordQuality] = quality;
  w[kWebWordSmoothing] = 0;
  w[kWebWordProgressive] = 1;
  w[kWebWordDownsampling] = 0;
  w[kWebWordJpegOptimized] = quality >= 90 ? 1 : 0;
}

}  // namespace

uint32_t PackImageOptions(const WebImageOptions& options) {
  const uint32_t* w = options.words;
  if (w[kWebWordKind] == kWebImageJpeg) {
    const uint32_t quality = w[kWebWordQuality] < 128 ? w[kWebWordQuality] : 0;
    const uint32_t smoothing = w[kWebWordSmoothing] < 16 ? w[kWebWordSmoothing] : 0;
    return kWebImageJpeg | quality << 2 | (w[kWebWordJpegOptimized] & 1) << 9 | (w[kWebWordProgressive] & 1) << 10 |
           (w[kWebWordDownsampling] & 1) << 11 | smoothing << 12;
  }
  if (w[kWebWordKind] == kWebImageGif) {
    const uint32_t palette = w[kWebWordPalette] < 8 ? w[kWebWordPalette] : 1;
    const uint32_t amount = w[kWebWordDither] != 0 && w[kWebWordDitherAmount] <= 127 ? w[kWebWordDitherAmount] : 0;
    return kWebImageGif | ((w[kWebWordMaxColours] - 1) & 0xFF) << 2 | (w[kWebWordGifOptimized] & 1) << 10 |
           (w[kWebWordInterlaced] & 1) << 11 | palette << 12 | amount << 15;
  }
  return 0;
}

int32_t UnpackImageOptions(uint32_t word, WebImageOptions& options) {
  options = WebImageOptions{};
  uint32_t* w = options.words;
  const uint32_t kind = Bits(word, 0, 2);
  if (kind == kWebImageJpeg) {
    w[kWebWordKind] = w[2] = kWebImageJpeg;
    w[3] = kJpegSettingsTag;
    w[kWebWordQuality] = Bits(word, 2, 7);
    w[kWebWordJpegOptimized] = Bits(word, 9, 1);
    w[kWebWordProgressive] = Bits(word, 10, 1);
    w[kWebWordDownsampling] = Bits(word, 11, 1);
    w[kWebWordSmoothing] = Bits(word, 12, 4);
  } else if (kind == kWebImageGif) {
    w[kWebWordKind] = w[2] = kWebImageGif;
    w[3] = kGifSettingsTag;
    w[kWebWordMaxColours] = Bits(word, 2, 8) + 1;
    w[kWebWordGifOptimized] = Bits(word, 10, 1);
    w[kWebWordInterlaced] = Bits(word, 11, 1);
    w[kWebWordPalette] = Bits(word, 12, 3);
    w[kWebWordDitherAmount] = Bits(word, 15, 7);
    w[kWebWordDither] = w[kWebWordDitherAmount] != 0 ? 1 : 0;
  } else {
    return 0;
  }
  w[kWebWordTag] = kWebImageOptionsTag;
  return 1;
}

// The distinct colours are kept in a fixed open-addressed table, so the
// count costs one probe per change of colour along the rows and allocates
// nothing; the walk stops at the 257th colour.
bool HasAtMost256Colors(const PlanarImageRecord& image) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return true;
  constexpr uint32_t kSlots = 1024;  // a power of two, four times the most colours kept
  constexpr uint32_t kEmpty = 0xFFFFFFFF;
  uint32_t table[kSlots];
  std::memset(table, 0xFF, sizeof table);
  uint32_t distinct = 0;
  const uint8_t* red = image.pixels;
  const uint8_t* green = red + image.planeStep;
  const uint8_t* blue = green + image.planeStep;
  uint32_t previous = kEmpty;
  for (int32_t y = 0; y < image.height; ++y) {
    const size_t row = size_t(y) * size_t(image.rowStep);
    for (int32_t x = 0; x < image.width; ++x) {
      const size_t at = row + size_t(x) * size_t(image.columnStep);
      const uint32_t colour = uint32_t(red[at]) << 16 | uint32_t(green[at]) << 8 | blue[at];
      if (colour == previous) continue;
      previous = colour;
      uint32_t slot = (colour * 2654435761u) >> 22;  // the top 10 bits of a multiplicative hash
      while (table[slot] != kEmpty && table[slot] != colour) slot = (slot + 1) & (kSlots - 1);
      if (table[slot] == colour) continue;
      if (++distinct > kMostDistinctColours) return false;
      table[slot] = colour;
    }
  }
  return true;
}

uint32_t ResolveSliceImageOptions(const SliceExportSettings* settings, const SliceRecord* slice,
                                  const PlanarImageRecord* image, WebImageOptions& options, char* extension) {
  options = WebImageOptions{};
  uint32_t format = kSliceImageOptionsFormatGif, quality = 2;
  bool complete = false;
  if (settings != nullptr && settings->on(kExportForceDefaults)) {
    format = settings->at(kExportImageFormat);
    quality = settings->at(kExportJpegQuality);
  } else if (slice != nullptr && slice->bytes[kFieldSettingMode] == 2) {
    format = slice->bytes[kFieldImageFormat];
    quality = slice->bytes[kFieldJpegQuality];
  } else if (slice != nullptr && slice->bytes[kFieldSettingMode] == 3) {
    complete = UnpackImageOptions(slice->U32(kFieldOptimizedOptions), options) == 1;
    if (!complete) {
      format = slice->bytes[kFieldImageFormat];
      quality = slice->bytes[kFieldJpegQuality];
    }
  } else {
    const SlicerPrefs prefs = LoadSlicerPrefs();
    format = prefs.imageFormat;
    quality = prefs.jpegQuality;
  }
  if (complete) {
    format = options.words[kWebWordKind] == kWebImageGif ? kSliceImageOptionsFormatGif : 2;
  } else {
    const bool fewColours = (format == kFormatAutomatic || format == kSliceImageOptionsFormatGif) && image != nullptr &&
                            HasAtMost256Colors(*image);
    if (format == kFormatAutomatic) format = fewColours ? kSliceImageOptionsFormatGif : 2;
    if (format == kSliceImageOptionsFormatGif) {
      FillGif(options, fewColours);
    } else {
      FillJpeg(options, quality);
    }
    options.words[kWebWordTag] = kWebImageOptionsTag;
    options.words[kWebWordKind] = options.words[2];
  }
  if (extension != nullptr) std::memcpy(extension, format == kSliceImageOptionsFormatGif ? ".gif" : ".jpg", 5);
  return options.words[kWebWordKind];
}

}  // namespace lm::webcutter

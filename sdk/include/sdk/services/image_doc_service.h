// ImageDocService ("ImageDoc Suite" version 1): image documents.
//
// Every member answers a status: 0, kImageBadArgument (-50) for an unknown
// image or channel index, kImageBadMode for a mode the host cannot hold, or
// -108 when memory runs out. Getters write through their last argument.
#pragma once

#include <cstdint>

#include "sdk/image_records.h"
#include "sdk/records.h"

namespace lm {

struct ImageDocService {
  // A document of `mode` with the mode's colour channels (GetModeChannelCount),
  // zero-filled, 72 pixels per inch, bounds (0, 0, rows, columns).
  int32_t (*NewImageDoc)(int16_t mode, int32_t rows, int32_t columns, ImageDoc** out);  // +0
  // The same with one more channel, the transparency, when `withMask` is set.
  union {
    int32_t (*NewImageDocEx)(int16_t mode, int32_t rows, int32_t columns, int32_t withMask, ImageDoc** out);
    int32_t (*CreateImageDoc)(int16_t mode, int32_t rows, int32_t columns, int32_t withMask, ImageDoc** out);
  };
  // A copy with its own channels, colour table, tagged data and name.
  int32_t (*DuplicateImageDoc)(const ImageDoc* image, ImageDoc** out);
  // Frees the document, the channels of its entries, its table and tagged data.
  int32_t (*DisposeImageDoc)(ImageDoc* image);
  int32_t (*GetImageMode)(const ImageDoc* image, int16_t* mode);
  int32_t (*GetBitDepth)(const ImageDoc* image, int16_t* bits);
  int32_t (*GetImageWidth)(const ImageDoc* image, int32_t* columns);
  int32_t (*GetImageHeight)(const ImageDoc* image, int32_t* rows);
  int32_t (*GetChannelCount)(const ImageDoc* image, int16_t* count);
  int32_t (*GetImageChannel)(const ImageDoc* image, int16_t index, Channel** channel);
  int32_t (*GetChannelId)(const ImageDoc* image, int16_t index, uint32_t* id);
  // Copies the name, NUL-terminated, into 64 bytes.
  int32_t (*GetChannelName)(const ImageDoc* image, int16_t index, char* name);
  int32_t (*SetChannelName)(ImageDoc* image, int16_t index, const char* name);
  int32_t (*GetChannelColor)(const ImageDoc* image, int16_t index, ChannelColor* color);
  // Appends a channel of the image's size and depth with the next channel id.
  int32_t (*AddChannel)(ImageDoc* image, Channel** channel);
  int32_t (*GetHorizontalResolution)(const ImageDoc* image, Fixed* ppi);
  int32_t (*GetVerticalResolution)(const ImageDoc* image, Fixed* ppi);
  int32_t (*GetThirdResolution)(const ImageDoc* image, Fixed* ppi);
  int32_t (*SetHorizontalResolution)(ImageDoc* image, Fixed ppi);
  int32_t (*SetVerticalResolution)(ImageDoc* image, Fixed ppi);
  int32_t (*SetThirdResolution)(ImageDoc* image, Fixed ppi);
  // The name, NUL-terminated, cut to `size` bytes.
  int32_t (*GetImageDocName)(const ImageDoc* image, char* name, int32_t size);
  int32_t (*SetImageDocName)(ImageDoc* image, const char* name);
  // The colour of pixel (h, v): model 'cmyk' (16-bit inks) for CMYK images,
  // 'rgb ' for every other mode. Outside the image: -50.
  int32_t (*GetPixelColor)(const ImageDoc* image, int32_t h, int32_t v, ColorRecord* color);
  // Copies the 768-byte colour table out / in; -50 when the image has none.
  int32_t (*GetColorTable)(const ImageDoc* image, uint8_t* table);
  int32_t (*SetColorTable)(ImageDoc* image, const uint8_t* table);
};

}  // namespace lm

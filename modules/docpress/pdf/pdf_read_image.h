// The samples of an image XObject read from an existing file: its colour
// space's mode, the samples repacked to 8 bits (1-bit grey stays 1 bit) and
// mapped through its /Decode array.
#pragma once

#include <cstdint>
#include <string>

namespace lm::docpress {

class PdfReader;
class PdfStream;

enum PdfReadImageMode : int32_t {
  kPdfReadBitmap = 0,  // DeviceGray, 1 bit
  kPdfReadGrey = 1,
  kPdfReadRgb = 2,
  kPdfReadCmyk = 3,
  kPdfReadIndexed = 4,
};

struct PdfReadImage {
  int32_t mode = kPdfReadGrey;
  int32_t width = 0;
  int32_t height = 0;
  int32_t components = 1;
  int32_t sourceBits = 8;
  int32_t bits = 8;  // of the samples below: 1 for a bitmap, else 8
  // Rows of width x components samples, each row starting on a byte.
  std::string samples;
};

// Reads `stream` as an image. False after pushing 0x1000B when it is not an
// image XObject, 0x10022 when its size overflows 32 bits or the reader's
// limit or its data are too short, 0x10021 for a /Decode array of the wrong
// length, and 1 (not supported) naming a depth or colour space it cannot take.
bool PdfReadImageSamples(PdfReader& reader, const PdfStream& stream, PdfReadImage* image);

}  // namespace lm::docpress

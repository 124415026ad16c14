// Image XObjects: the samples of a raster picture as a stream with their
// size, colour space and bits per component, written once per document and
// referred to by name from every page that places the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "pdf/pdf_stream.h"

namespace lm::docpress {

// Sample layouts an image XObject carries.
enum PdfImageMode : int32_t {
  kPdfImageBitmap = 0,  // 1 bit a pixel, a set bit white
  kPdfImageGrey = 1,
  kPdfImageRgb = 3,
  kPdfImageCmyk = 4,  // DeviceCMYK inks
};

// Samples ready for a stream: each row exactly PdfImageRowBytes long, or
// (jpeg) a JPEG file of a grey or RGB picture. Samples too large to copy
// come from `read` instead (`readSize` bytes, given piece by piece while
// the XObject is written, as PdfStream::TakeSource reads them).
struct PdfImageData {
  int32_t mode = kPdfImageRgb;
  int32_t width = 0;
  int32_t height = 0;
  bool jpeg = false;
  std::string bytes;
  std::function<size_t(void*, size_t)> read = nullptr;
  size_t readSize = 0;
};

// Where a picture's XObject is: its resource name, object number and the
// mode it was written in; number 0 while it has none.
struct PdfImageKey {
  uint32_t name = 0;
  uint32_t number = 0;
  int32_t mode = 0;
};

// Bytes of one packed row: ceil(width x bits / 8); 0 for an unknown mode.
size_t PdfImageRowBytes(int32_t mode, int32_t width);
// True when the dictionary the data would get describes the data exactly.
bool PdfImageDataConsistent(const PdfImageData& data);

class PdfImage : public PdfStream {
 public:
  // Fills dictionary, filters, indirect length and data; the image must
  // already be indirect. Takes the bytes. `ascii` adds
  // ASCII85Decode. False (nothing written) when the data do not match.
  bool InitFromData(PdfImageData&& data, uint32_t name, bool ascii);
};

}  // namespace lm::docpress

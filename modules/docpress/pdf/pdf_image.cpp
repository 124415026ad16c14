#include "pdf/pdf_image.h"

#include <utility>

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_names.h"

namespace lm::docpress {

namespace {
// Data this short gains nothing from Flate.
constexpr size_t kSmallestCompressed = 32;
}  // namespace

size_t PdfImageRowBytes(int32_t mode, int32_t width) {
  if (width <= 0) return 0;
  const auto w = static_cast<size_t>(width);
  switch (mode) {
    case kPdfImageBitmap: return (w + 7) / 8;
    case kPdfImageGrey: return w;
    case kPdfImageRgb: return 3 * w;
    case kPdfImageCmyk: return 4 * w;
    default: return 0;
  }
}

bool PdfImageDataConsistent(const PdfImageData& data) {
  if (data.width <= 0 || data.height <= 0) return false;
  // JPEG data carry their own size; only grey and RGB pictures are encoded.
  if (data.jpeg) return !data.bytes.empty() && (data.mode == kPdfImageGrey || data.mode == kPdfImageRgb);
  const size_t row = PdfImageRowBytes(data.mode, data.width);
  const size_t size = data.read ? data.readSize : data.bytes.size();
  return row != 0 && size == row * static_cast<size_t>(data.height);
}

bool PdfImage::InitFromData(PdfImageData&& data, uint32_t name, bool ascii) {
  if (!PdfImageDataConsistent(data)) {
    exportkit::PushError(kPdfErrBadOperands, "image samples");
    return false;
  }
  const uint32_t space = data.mode == kPdfImageRgb    ? kNameDeviceRgb
                         : data.mode == kPdfImageCmyk ? kNameDeviceCmyk
                                                      : kNameDeviceGray;
  const int32_t bits = data.mode == kPdfImageBitmap ? 1 : 8;
  if (!SetNameId(kNameType, kNameXObject) || !SetNameId(PdfNameToId("Subtype"), PdfNameToId("Image")) ||
      !SetNameId(PdfNameToId("Name"), name) || !SetLong(kNameWidth, data.width) || !SetLong(kNameHeight, data.height) ||
      !SetLong(kNameBitsPerComponent, bits) || !SetNameId(PdfNameToId("ColorSpace"), space))
    return false;
  if (data.jpeg) {
    if (!AddFilter(kNameDctDecode)) return false;
  } else if ((data.read ? data.readSize : data.bytes.size()) > kSmallestCompressed) {
    AddFilter(kNameFlateDecode);
  }
  if (ascii) AddFilter(kNameAscii85Decode);
  if (!MakeLengthIndirect()) return false;
  if (data.read)
    TakeSource(std::move(data.read), data.readSize);
  else
    TakeData(std::move(data.bytes));
  return true;
}

}  // namespace lm::docpress

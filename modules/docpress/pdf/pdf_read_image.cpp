#include "pdf/pdf_read_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_reader.h"

namespace lm::docpress {
namespace {

using exportkit::PushError;

bool Refuse(uint32_t code, const std::string& why) {
  PushError(code, why.c_str());
  return false;
}

int32_t IntegerOf(PdfReader& reader, const PdfDictionary& dictionary, const char* key) {
  auto* number = static_cast<PdfNumber*>(reader.Lookup(dictionary, PdfNameToId(key), PdfKind::kNumber));
  return number != nullptr && number->isInteger() ? number->AsInteger() : -1;
}

// The colour space's family name: a name, or an array's first name.
uint32_t ColourSpaceFamily(PdfReader& reader, const PdfDictionary& dictionary, bool* present) {
  PdfObject* space = reader.Resolve(dictionary.Find(PdfNameToId("ColorSpace")));
  *present = space != nullptr;
  if (space != nullptr && space->GetType() == PdfKind::kArray)
    space = reader.Resolve(static_cast<PdfArray*>(space)->At(0));
  return space != nullptr && space->GetType() == PdfKind::kName ? static_cast<PdfName*>(space)->id() : 0;
}

}  // namespace

bool PdfReadImageSamples(PdfReader& reader, const PdfStream& stream, PdfReadImage* image) {
  // /Type is optional in an XObject (some writers leave it out); when
  // present it must say XObject.
  auto* type = static_cast<PdfName*>(reader.Lookup(stream, kNameType, PdfKind::kName));
  auto* subtype = static_cast<PdfName*>(reader.Lookup(stream, PdfNameToId("Subtype"), PdfKind::kName));
  const bool typed = stream.Find(kNameType) == nullptr || (type != nullptr && type->id() == kNameXObject);
  if (!typed || subtype == nullptr || !subtype->Equals("Image"))
    return Refuse(kPdfErrUnexpectedData, "not an image XObject");
  const int32_t width = IntegerOf(reader, stream, "Width");
  const int32_t height = IntegerOf(reader, stream, "Height");
  const int32_t bits = IntegerOf(reader, stream, "BitsPerComponent");
  if (width <= 0 || height <= 0) return Refuse(kPdfErrImageData, "an image without a positive /Width and /Height");
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8)
    return Refuse(exportkit::kErrorNotSupported, "images of " + std::to_string(bits) + " bits per component");
  bool present = false;
  const uint32_t family = ColourSpaceFamily(reader, stream, &present);
  int32_t mode = -1, components = 1;
  if (!present && bits == 1) {
    mode = kPdfReadBitmap;
  } else if (family == kNameDeviceGray) {
    mode = bits == 1 ? kPdfReadBitmap : kPdfReadGrey;
  } else if (family == kNameDeviceRgb) {
    mode = kPdfReadRgb, components = 3;
  } else if (family == kNameDeviceCmyk) {
    mode = kPdfReadCmyk, components = 4;
  } else if (family == PdfNameToId("Indexed")) {
    mode = kPdfReadIndexed;
  }
  if (mode < 0) {
    const char* name = family != 0 ? PdfNameText(family) : nullptr;
    return Refuse(exportkit::kErrorNotSupported,
                  std::string("images in the colour space ") + (name != nullptr ? name : "given"));
  }
  // Every size in 64 bits: samples past 32 bits are refused before anything is made.
  const uint64_t samples = uint64_t(width) * uint64_t(height) * uint64_t(components);
  if (samples > 0xFFFFFFFFu) return Refuse(kPdfErrImageData, "an image of more than 2^32 samples");
  const uint64_t rowBytes = (uint64_t(width) * uint64_t(components) * uint64_t(bits) + 7) / 8;
  const int32_t target = mode == kPdfReadBitmap ? 1 : 8;
  const uint64_t outRow = target == 1 ? rowBytes : uint64_t(width) * uint64_t(components);
  if (rowBytes * uint64_t(height) > reader.limits().maxDecodedBytes ||
      outRow * uint64_t(height) > reader.limits().maxDecodedBytes)
    return Refuse(kPdfErrImageData, "an image larger than the reader's limit");

  std::vector<double> decode;
  if (auto* array = static_cast<PdfArray*>(reader.Lookup(stream, PdfNameToId("Decode"), PdfKind::kArray))) {
    for (size_t i = 0; i < array->size(); ++i) {
      PdfObject* item = reader.Resolve(array->At(i));
      if (item == nullptr || item->GetType() != PdfKind::kNumber)
        return Refuse(kPdfErrImageDecode, "a /Decode array holds something that is not a number");
      decode.push_back(static_cast<PdfNumber*>(item)->AsReal());
    }
    if (decode.size() != size_t(2 * components))
      return Refuse(kPdfErrImageDecode, "a /Decode array of " + std::to_string(decode.size()) + " numbers for " +
                                            std::to_string(components) + " components");
  }

  std::string data;
  if (!reader.DecodeData(stream, &data)) return false;
  if (data.size() < rowBytes * uint64_t(height))
    return Refuse(kPdfErrImageData, "image data shorter than /Width, /Height and the depth need");

  const int32_t largest = (1 << bits) - 1;
  bool identity = true;
  for (size_t c = 0; c < decode.size() / 2; ++c)
    identity = identity && decode[2 * c] == 0 && decode[2 * c + 1] == (mode == kPdfReadIndexed ? largest : 1);
  // The sample of value v in component c as the Decode pairs map it, in the
  // range of the file's samples: PDF's Dmin + v (Dmax - Dmin) / largest,
  // read as a colour fraction (device spaces) or as an index (Indexed).
  auto map = [&](uint32_t v, size_t c) -> uint32_t {
    if (identity) return v;
    const double low = decode[2 * c], high = decode[2 * c + 1];
    double value = low + v * (high - low) / largest;
    if (mode != kPdfReadIndexed) value *= largest;
    return static_cast<uint32_t>(std::clamp(std::lround(value), 0L, static_cast<long>(largest)));
  };

  image->mode = mode;
  image->width = width;
  image->height = height;
  image->components = components;
  image->sourceBits = bits;
  image->bits = target;
  image->samples.assign(outRow * uint64_t(height), '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  auto* out = reinterpret_cast<unsigned char*>(image->samples.data());
  const uint64_t perRow = uint64_t(width) * uint64_t(components);
  for (int32_t y = 0; y < height; ++y) {
    const unsigned char* row = in + uint64_t(y) * rowBytes;
    unsigned char* dest = out + uint64_t(y) * outRow;
    for (uint64_t i = 0; i < perRow; ++i) {
      const uint64_t bit = i * uint64_t(bits);
      const uint32_t v = (row[bit / 8] >> (8 - bits - bit % 8)) & largest;
      const uint32_t mapped = map(v, i % uint64_t(components));
      if (target == 8) {
        dest[i] = static_cast<unsigned char>(mapped);
      } else if (mapped != 0) {
        dest[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
      }
    }
  }
  return true;
}

}  // namespace lm::docpress

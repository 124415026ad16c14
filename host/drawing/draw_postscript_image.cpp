// Images in PostScript output: a pixel map the page draws goes into the
// PostScript as image data coded by the compression suite that a module
// publishes, run-length coded (lossless) or, when asked, as JPEG. Without
// the suite, with a mask, on a plate or with a blend the PostScript cannot
// say, the image is painted into the page's piece as any other drawing.
//
// What is written for one image, in the placement of the object:
//   gsave [page flip] [view] [object] concat  (as an object's own PostScript)
//   H V translate /DeviceRGB setcolorspace
//   << /ImageType 1 /Width W /Height R /BitsPerComponent 8 /Decode [...]
//      /ImageMatrix [1 0 0 1 0 0]
//      /DataSource currentfile /ASCII85Decode filter /RunLengthDecode filter >> image
//   ...ASCII85 text...~>
//   grestore
#include <cstdio>
#include <string>

#include "host/broker.h"
#include "host/draw_postscript.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/images.h"
#include "sdk/fixed.h"
#include "sdk/host_procs.h"
#include "sdk/image_records.h"
#include "sdk/services/paint_suites.h"
#include "sdk/suites/compression.h"

namespace lm::host {
namespace {

int32_t gImageQuality = 0;

std::string Points(Fixed value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", FixedToDouble(value));
  return text;
}

// The bytes as ASCII85 text closed by "~>", in lines of 64 characters that
// each begin with a space: no line of the data reads as a DSC comment.
std::string Ascii85(const uint8_t* bytes, uint32_t length) {
  std::string out = " ";
  out.reserve(size_t(length) / 4 * 5 + size_t(length) / 32 + 8);
  size_t column = 0;
  auto put = [&](char c) {
    out += c;
    if (++column == 64) {
      out += "\n ";
      column = 0;
    }
  };
  for (uint32_t i = 0; i < length; i += 4) {
    const uint32_t count = length - i < 4 ? length - i : 4;
    uint32_t word = 0;
    for (uint32_t k = 0; k < 4; ++k) word = (word << 8) | (k < count ? bytes[i + k] : 0);
    if (word == 0 && count == 4) {
      put('z');
      continue;
    }
    char group[5];
    for (int k = 4; k >= 0; --k) {
      group[k] = char('!' + word % 85);
      word /= 85;
    }
    for (uint32_t k = 0; k <= count; ++k) put(group[k]);
  }
  out += "~>\n";
  return out;
}

// The colour space and the decode array that give the coded samples their
// colours. CMYK channels hold 255 - ink, which the suite complements: the
// coded samples are the inks, as DeviceCMYK takes them.
bool ColorSpaceOf(int32_t mode, const char*& space, const char*& decode) {
  switch (mode) {
    case kModeGray: space = "/DeviceGray", decode = "[0 1]"; return true;
    case kModeRGB: space = "/DeviceRGB", decode = "[0 1 0 1 0 1]"; return true;
    case kModeCMYK: space = "/DeviceCMYK", decode = "[0 1 0 1 0 1 0 1]"; return true;
    default: return false;
  }
}

// The image's samples coded by the suite, or false.
bool Coded(const PixelMapRecord& image, std::string& text, const char*& filter) {
  Broker& broker = CurrentHost().broker();
  void* table = nullptr;
  if (broker.Acquire(kCompressionSuiteName, kCompressionSuiteVersion, &table) != kSuiteOk || table == nullptr)
    return false;
  const auto* suite = static_cast<const CompressionSuite*>(table);
  const ImageArea area{image.top, image.left, image.bottom, image.right};
  void* block = nullptr;
  uint32_t length = 0;
  const int32_t status = gImageQuality > 0 ? suite->CompressDct(&image, &area, &block, &length, gImageQuality)
                                           : suite->CompressImageRunLength(&image, &area, &block, &length);
  filter = gImageQuality > 0 ? "/DCTDecode" : "/RunLengthDecode";
  if (status == 0 && block != nullptr) text = Ascii85(static_cast<const uint8_t*>(block), length);
  if (block != nullptr) CurrentHost().procs().FreeMemBlock(block);
  broker.Release(kCompressionSuiteName, kCompressionSuiteVersion);
  return status == 0 && !text.empty();
}

}  // namespace

void SetPostScriptImageQuality(int32_t quality) { gImageQuality = quality < 0 ? 0 : quality > 100 ? 100 : quality; }

bool PostScriptPage::Image(const PixelMapRecord& image, Fixed v, Fixed h, const PixelMapRecord* mask) {
  const char* space = nullptr;
  const char* decode = nullptr;
  const int32_t blend = CurrentHost().images().PaintBlendOf(drawing_.state().currentObject).mode;
  if (inObject_ || mask != nullptr || plate_ >= 0 || blend > kPaintBlendNormal ||
      !ColorSpaceOf(image.mode, space, decode))
    return false;
  std::string data;
  const char* filter = nullptr;
  if (!Coded(image, data, filter)) return false;
  const std::string text = Points(h) + " " + Points(v) + " translate " + space +
                           " setcolorspace\n<< /ImageType 1 /Width " + std::to_string(image.right - image.left) +
                           " /Height " + std::to_string(image.bottom - image.top) + " /BitsPerComponent 8 /Decode " +
                           decode + " /ImageMatrix [1 0 0 1 0 0]\n/DataSource currentfile /ASCII85Decode filter " +
                           filter + " filter >> image\n" + data;
  Passthrough(text.data(), int32_t(text.size()));
  EndObject();
  return true;
}

}  // namespace lm::host

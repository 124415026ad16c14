// ColorToPlaneBytes: a colour record as one pixel of an image of a colour
// model, through the same conversions the images use for their pixels.
#include <cmath>

#include "host/host.h"
#include "host/image_color.h"
#include "host/images.h"
#include "sdk/procs/maths_types.h"
#include "sdk/records.h"

namespace lm::host {
namespace {

uint8_t ByteOf(uint16_t component) { return uint8_t(std::lround(component / 257.0)); }

void ColorToPlaneBytes(const ColorRecord* color, int32_t model, uint8_t* bytes) {
  if (color == nullptr || bytes == nullptr) return;
  const HostProcs& procs = CurrentHost().procs();
  const int32_t own = procs.GetColorModel(color);
  if (own == model && (model == kColorModelLab || model == kColorModelGray)) {
    // Lab and grey records hold the pixel's components as they are stored.
    for (int i = 0; i < (model == kColorModelLab ? 3 : 1); ++i) bytes[i] = ByteOf(color->components[i]);
    return;
  }
  if (own == model && model == kColorModelCMYK) {
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(255 - ByteOf(color->components[i]));
    return;
  }
  RGBColor16 rgb16{};
  procs.GetColorRGB(color, &rgb16);
  const uint8_t rgb[3] = {ByteOf(rgb16.red), ByteOf(rgb16.green), ByteOf(rgb16.blue)};
  switch (model) {
    case kColorModelRGB:
      for (int i = 0; i < 3; ++i) bytes[i] = rgb[i];
      return;
    case kColorModelCMYK: RgbToCmyk(rgb, bytes); return;
    case kColorModelLab: RgbToLab(rgb, bytes); return;
    case kColorModelGray: bytes[0] = RgbToGray(rgb); return;
    default: return;
  }
}

}  // namespace

void InstallColorBytesProcs(HostProcs& procs) { procs.ColorToPlaneBytes = &ColorToPlaneBytes; }

}  // namespace lm::host

// ImageModeService and the pixel-map conversions of HostProcs.
#include <cstring>

#include "host/image_color.h"
#include "host/images.h"

namespace lm::host {
namespace {

// Walks the pixels of two strided buffers, handing each pair of pixels'
// first components to `convert`, which reads and writes through the plane steps.
template <typename Convert>
int32_t ForEachPixel(int32_t rows, int32_t columns, const void* source, int32_t sourceRowBytes, int32_t sourceStep,
                     void* destination, int32_t destinationRowBytes, int32_t destinationStep, Convert convert) {
  if (!source || !destination || rows < 0 || columns < 0) return kImageBadArgument;
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = static_cast<const uint8_t*>(source) + intptr_t(r) * sourceRowBytes;
    uint8_t* d = static_cast<uint8_t*>(destination) + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c, s += sourceStep, d += destinationStep) convert(s, d);
  }
  return 0;
}

void Gather(const uint8_t* p, int32_t planeStep, int32_t count, uint8_t* out) {
  for (int32_t i = 0; i < count; ++i) out[i] = p[intptr_t(i) * planeStep];
}
void Scatter(const uint8_t* in, int32_t count, uint8_t* p, int32_t planeStep) {
  for (int32_t i = 0; i < count; ++i) p[intptr_t(i) * planeStep] = in[i];
}

template <int In, int Out, typename Fn>
int32_t Convert(int32_t rows, int32_t columns, const void* source, int32_t sourceRowBytes, int32_t sourceStep,
                int32_t sourcePlane, void* destination, int32_t destinationRowBytes, int32_t destinationStep,
                int32_t destinationPlane, Fn fn) {
  return ForEachPixel(rows, columns, source, sourceRowBytes, sourceStep, destination, destinationRowBytes,
                      destinationStep, [&](const uint8_t* s, uint8_t* d) {
                        uint8_t in[In], out[Out];
                        Gather(s, sourcePlane, In, in);
                        fn(in, out);
                        Scatter(out, Out, d, destinationPlane);
                      });
}

int32_t CmykToLabPixels(int32_t rows, int32_t columns, const void* s, int32_t srb, int32_t ss, int32_t sp, void* d,
                        int32_t drb, int32_t ds, int32_t dp) {
  return Convert<4, 3>(rows, columns, s, srb, ss, sp, d, drb, ds, dp, [](const uint8_t* in, uint8_t* out) {
    uint8_t rgb[3];
    CmykToRgb(in, rgb);
    RgbToLab(rgb, out);
  });
}

int32_t LabToRgbPixels(int32_t rows, int32_t columns, const void* s, int32_t srb, int32_t ss, int32_t sp, void* d,
                       int32_t drb, int32_t ds, int32_t dp) {
  return Convert<3, 3>(rows, columns, s, srb, ss, sp, d, drb, ds, dp,
                       [](const uint8_t* in, uint8_t* out) { LabToRgb(in, out); });
}

int32_t RgbToLabPixels(int32_t rows, int32_t columns, const void* s, int32_t srb, int32_t ss, int32_t sp, void* d,
                       int32_t drb, int32_t ds, int32_t dp) {
  return Convert<3, 3>(rows, columns, s, srb, ss, sp, d, drb, ds, dp,
                       [](const uint8_t* in, uint8_t* out) { RgbToLab(in, out); });
}

int32_t MarkGamutRgb(int32_t rows, int32_t columns, const void* s, int32_t srb, int32_t ss, int32_t sp, void* d,
                     int32_t drb, int32_t ds, int32_t dp) {
  // Every sRGB colour has a naive CMYK equivalent: nothing is outside.
  return Convert<3, 1>(rows, columns, s, srb, ss, sp, d, drb, ds, dp, [](const uint8_t*, uint8_t* out) { out[0] = 0; });
}

int32_t MarkGamutLab(int32_t rows, int32_t columns, const void* s, int32_t srb, int32_t ss, int32_t sp, void* d,
                     int32_t drb, int32_t ds, int32_t dp) {
  return Convert<3, 1>(rows, columns, s, srb, ss, sp, d, drb, ds, dp, [](const uint8_t* in, uint8_t* out) {
    uint8_t rgb[3];
    out[0] = LabToRgb(in, rgb) ? 0 : 255;
  });
}

int32_t ConvertToMode(int32_t rows, int32_t columns, const void* source, int32_t sourceRowBytes, int32_t planes,
                      int32_t mode, void* destination, int32_t destinationRowBytes) {
  const int32_t sourceMode = planes == 1 ? kModeGray : planes == 3 ? kModeRGB : planes == 4 ? kModeCMYK : -1;
  if (sourceMode < 0 || (mode != kModeGray && mode != kModeRGB && mode != kModeCMYK)) return kImageBadMode;
  const int32_t outBytes = ModeChannelCount(mode);
  return ForEachPixel(rows, columns, source, sourceRowBytes, planes, destination, destinationRowBytes, outBytes,
                      [&](const uint8_t* s, uint8_t* d) {
                        uint8_t rgb[3];
                        ModePixelToRgb(sourceMode, s, nullptr, rgb);
                        if (mode == kModeGray)
                          d[0] = RgbToGray(rgb);
                        else if (mode == kModeRGB)
                          std::memcpy(d, rgb, 3);
                        else
                          RgbToCmyk(rgb, d);
                      });
}

int16_t HostGetModeChannelCount(int16_t mode) { return ModeChannelCount(mode); }

// Reads pixel (r, c) of a map (relative to its bounds) into `out`.
void ReadMapPixel(const PixelMap& map, int32_t r, int32_t c, int32_t count, uint8_t* out) {
  const uint8_t* row = static_cast<const uint8_t*>(map.baseAddr) + intptr_t(r) * map.rowBytes;
  if (map.imageMode == kModeBitmap) {
    out[0] = (row[c / 8] >> (7 - c % 8)) & 1;
    return;
  }
  Gather(row + intptr_t(c) * map.colBytes, map.planeBytes, count, out);
}

int32_t ConvertMap(const PixelMap* source, PixelMap* destination, const uint8_t* table, bool toCmyk) {
  if (!source || !destination || !source->baseAddr || !destination->baseAddr) return kImageBadArgument;
  const int32_t count = ModeChannelCount(source->imageMode);
  if (count == 0) return kImageBadMode;
  const int32_t rows = source->bounds.bottom - source->bounds.top;
  const int32_t columns = source->bounds.right - source->bounds.left;
  if (rows < 0 || columns < 0) return kImageBadArgument;
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = static_cast<uint8_t*>(destination->baseAddr) + intptr_t(r) * destination->rowBytes;
    for (int32_t c = 0; c < columns; ++c) {
      uint8_t components[6], rgb[3], out[4];
      ReadMapPixel(*source, r, c, count, components);
      if (toCmyk && source->imageMode == kModeCMYK) {
        std::memcpy(out, components, 4);
      } else {
        ModePixelToRgb(source->imageMode, components, table, rgb);
        if (toCmyk)
          RgbToCmyk(rgb, out);
        else
          std::memcpy(out, rgb, 3);
      }
      Scatter(out, toCmyk ? 4 : 3, row + intptr_t(c) * destination->colBytes, destination->planeBytes);
    }
  }
  return 0;
}

int32_t HostConvertPixelsToRGB(const PixelMap* source, PixelMap* destination, const uint8_t* table, const uint8_t*) {
  return ConvertMap(source, destination, table, false);
}

int32_t HostConvertPixelsToCMYK(const PixelMap* source, PixelMap* destination, const uint8_t* table, const uint8_t*) {
  return ConvertMap(source, destination, table, true);
}

}  // namespace

void FillImageModeService(ImageModeService& service) {
  service.ConvertPixelsEx = CmykToLabPixels;
  service.ConvertPixels = LabToRgbPixels;
  service.RGBToLab = RgbToLabPixels;
  service.MarkOutOfGamutRGB = MarkGamutRgb;
  service.MarkOutOfGamutLab = MarkGamutLab;
  service.ConvertToMode = ConvertToMode;
}

void InstallImageModeProcs(HostProcs& procs) {
  procs.GetModeChannelCount = HostGetModeChannelCount;
  procs.ConvertPixelsToRGB = HostConvertPixelsToRGB;
  procs.ConvertPixelsToCMYK = HostConvertPixelsToCMYK;
}

}  // namespace lm::host

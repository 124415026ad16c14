// RenderObjectShadow: an object drawn at a resolution, its coverage blurred
// and painted in one colour, placed as a new paint object. The colour
// channels hold the colour everywhere; the transparency channel carries the
// blurred coverage, so the shadow fades out around the object's edges.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "host/broker.h"
#include "host/documents.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/pixel_ops.h"
#include "host/render.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"

namespace lm::host {
namespace {

constexpr int32_t kBadParameter = -50;
constexpr int32_t kShadowNoMemory = -108;

// The colour's channel values in an image of `mode` (CMYK bytes are 255 - ink).
std::vector<uint8_t> ChannelValues(int32_t mode, const ColorRecord& color) {
  RGBColor16 rgb{};
  CurrentHost().procs().GetColorRGB(&color, &rgb);
  const double r = rgb.red / 65535.0, g = rgb.green / 65535.0, b = rgb.blue / 65535.0;
  const auto byte = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  switch (mode) {
    case kModeGray: return {byte(0.299 * r + 0.587 * g + 0.114 * b)};
    case kModeCMYK: {
      const double k = 1.0 - std::max({r, g, b});
      const double d = k < 1.0 ? 1.0 - k : 1.0;
      return {byte(1.0 - (1.0 - r - k) / d), byte(1.0 - (1.0 - g - k) / d), byte(1.0 - (1.0 - b - k) / d),
              byte(1.0 - k)};
    }
    case kModeLab: {
      const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
      const double lightness = y > 0.008856 ? 116.0 * std::cbrt(y) - 16.0 : 903.3 * y;
      return {byte(lightness / 100.0), 128, 128};
    }
    default: return {byte(r), byte(g), byte(b)};
  }
}

}  // namespace

int32_t RenderObjectShadow(int32_t source, int32_t blurRadius, int32_t ppi, int32_t imageMode, int32_t antiAlias,
                           int32_t* shadow, const ColorRecord* color) {
  if (shadow == nullptr) return kBadParameter;
  *shadow = -1;
  Host& host = CurrentHost();
  const DrawingObject* object = host.documents().FindObject(source);
  if (object == nullptr || color == nullptr || ppi <= 0 || blurRadius < 0) return kBadParameter;
  if (imageMode != kModeGray && imageMode != kModeRGB && imageMode != kModeCMYK && imageMode != kModeLab) {
    return kBadParameter;
  }
  // Room for the blur to spread: three standard deviations on every side.
  const Fixed pad = DoubleToFixed(3.0 * blurRadius * 72.0 / ppi + 1.0);
  const FixedRect& b = object->header.bounds;
  const FixedRect area{b.top - pad, b.left - pad, b.bottom + pad, b.right + pad};
  std::unique_ptr<RasterTarget> raster;
  try {
    raster = std::make_unique<RasterTarget>(area, double(ppi));
  } catch (const std::bad_alloc&) {
    return kShadowNoMemory;
  }
  raster->SetAntialias(antiAlias != 0);
  Drawing& drawing = host.drawing();
  const DrawDestination saved = RedirectDrawing(drawing, raster.get(), nullptr, nullptr, ppi);
  const int32_t drawn = drawing.DrawObject(source);
  RestoreDestination(drawing, saved);
  if (drawn != 0) return drawn;

  const int32_t rows = raster->height(), columns = raster->width();
  std::vector<uint8_t> coverage = raster->MaskPlane();
  pixelops::GaussianBlur(coverage.data(), rows, columns, columns, blurRadius);

  HostServices& services = host.services();
  ImageDoc* image = nullptr;
  if (services.imageDoc->NewImageDocEx(int16_t(imageMode), rows, columns, 1, &image) != 0 || image == nullptr) {
    return kShadowNoMemory;
  }
  image->horizontalResolution = image->verticalResolution = image->resolution = ppi << 16;
  const Rect32 all{0, 0, rows, columns};
  const std::vector<uint8_t> values = ChannelValues(imageMode, *color);
  std::vector<uint8_t> plane(coverage.size());
  int32_t status = 0;
  for (size_t c = 0; c < values.size() && status == 0; ++c) {
    std::fill(plane.begin(), plane.end(), values[c]);
    status = services.channel->WriteChannelRect(image->channels[c].channel, &all, plane.data(), columns, 1);
  }
  if (status == 0) {
    status = services.channel->WriteChannelRect(image->channels[image->channelCount - 1].channel, &all, coverage.data(),
                                                columns, 1);
  }
  void* table = nullptr;
  if (status == 0) status = host.broker().Acquire(kPaintObjectSuiteName, 1, &table);
  if (status == 0 && table != nullptr) {
    status = static_cast<PaintObjectSuite*>(table)->NewPaintObjectFromImage(shadow, &area, image);
    host.broker().Release(kPaintObjectSuiteName, 1);
  }
  if (status != 0 || *shadow == -1) {
    services.imageDoc->DisposeImageDoc(image);
    *shadow = -1;
    return status != 0 ? status : kShadowNoMemory;
  }
  return 0;
}

}  // namespace lm::host

#include "slice_render.h"

#include <cmath>
#include <cstring>

#include "palettekit/offscreen_view.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/render_service.h"
#include "sdk/services/view_draw_service.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace lm::webcutter {
namespace {

constexpr int32_t kDrawModeRender = 3;

int32_t AntiAliasingLevel(int32_t code) {
  switch (code) {
    case 1: return 4;
    case 3: return 2;
    case 4: return 1;
    case 5: return 0;
    default: return 3;
  }
}

// A 16.16 value rounded to a whole one (half up), still 16.16.
Fixed Snap(Fixed value) { return Fixed((int64_t(value) + 0x8000) & ~int64_t(0xFFFF)); }
int32_t Whole(Fixed value) { return int32_t(value >> 16); }

// The drawing port's state that a rendering changes, put back on every path.
class PortScope {
 public:
  PortScope() : port_(*ModuleHostGlobals->hostContext->drawPort) {
    redraw_ = Services().document->SetRedrawEnabled(0);
    access_ = Services().document->BeginPortAccess();
    mode_ = port_.GetPortMode();
    port_.GetPortOrigin(&origin_);
    port_.GetPortScale(&scaleX_, &scaleY_);
  }
  ~PortScope() {
    port_.SetPortOrigin(&origin_);
    port_.SetPortScale(scaleX_, scaleY_);
    port_.SetPortMode(mode_);
    Services().document->SetRedrawEnabled(redraw_);
    if (access_ != 0) Services().document->EndPortAccess();
  }
  PortScope(const PortScope&) = delete;
  PortScope& operator=(const PortScope&) = delete;
  DrawPortProcs& port() { return port_; }

 private:
  DrawPortProcs& port_;
  int32_t redraw_ = 1;
  int32_t access_ = 0;
  int32_t mode_ = 0;
  FixedPoint origin_{};
  Fixed scaleX_ = 0x10000, scaleY_ = 0x10000;
};

int32_t Draw(PageRef page, const FixedRect& drawing, const RenderRequest& request, int32_t resolution,
             int32_t antiAliasing, int32_t drawArgument) {
  const int32_t level = AntiAliasingLevel(antiAliasing);
  palettekit::OffscreenViewSettings settings;
  settings.resolution = resolution;
  settings.option = level != 0 ? 1 : 0;
  settings.optionValue = int16_t(level);
  return palettekit::DrawOffscreen(request, settings, [&](View* view) {
    return Services().viewDraw->DrawView(view, page, &drawing, drawArgument, 1);
  });
}

}  // namespace

RGBColor16 GetPageColorRGB() {
  DocumentSetup setup{};
  RGBColor16 rgb{0xFFFF, 0xFFFF, 0xFFFF};
  if (Services().document->GetDocumentSetup(&setup) == 0) Host().GetColorRGB(&setup.color, &rgb);
  return rgb;
}

int32_t RenderSliceImage(const FixedRect& area, PageRef page, MemBlock* pixels, PlanarImageRecord& image,
                         int32_t antiAliasing, int32_t drawArgument, bool snap) {
  *pixels = nullptr;
  image = PlanarImageRecord{};
  if (page <= 0) page = Services().page->GetCurrentPage();
  PortScope scope;
  const int32_t resolution = Host().GetScreenResolution() > 0 ? Host().GetScreenResolution() : 72;
  DrawPortProcs& port = scope.port();
  const Fixed scale = Host().DoubleToFixed(resolution / 72.0);
  port.SetPortScale(scale, scale);
  port.SetPortMode(kDrawModeRender);
  const FixedPoint zero{};
  port.SetPortOrigin(&zero);

  FixedRect pixelRect{}, drawing{};
  const double toPoints = 72.0 / resolution;
  if (snap) {
    pixelRect = FixedRect{Snap(area.top), Snap(area.left), Snap(area.bottom), Snap(area.right)};
    drawing = resolution == 72 ? pixelRect
                               : FixedRect{DoubleToFixed(FixedToDouble(pixelRect.top) * toPoints),
                                           DoubleToFixed(FixedToDouble(pixelRect.left) * toPoints),
                                           DoubleToFixed(FixedToDouble(pixelRect.bottom) * toPoints),
                                           DoubleToFixed(FixedToDouble(pixelRect.right) * toPoints)};
  } else {
    drawing = area;
    const double toPixels = resolution / 72.0;
    auto px = [&](Fixed v) { return IntToFixed(int32_t(std::floor(FixedToDouble(v) * toPixels + 0.5))); };
    pixelRect = FixedRect{px(area.top), px(area.left), px(area.bottom), px(area.right)};
  }
  const int32_t top = Whole(pixelRect.top), left = Whole(pixelRect.left);
  const int64_t width = int64_t(Whole(pixelRect.right)) - left, height = int64_t(Whole(pixelRect.bottom)) - top;
  if (width < 1 || height < 1) return -1;
  // Three planes of 8-bit samples; the size is checked before it is asked for.
  const int64_t bytes = 3 * width * height;
  if (bytes > kMostImageBytes) return kStatusImageTooLarge;
  MemBlock block = nullptr;
  if (int32_t status = Host().NewMemBlock(&block, uint32_t(bytes))) return status;
  const int64_t plane = width * height;
  auto* data = static_cast<uint8_t*>(block);
  const RGBColor16 paper = GetPageColorRGB();
  std::memset(data, paper.red >> 8, size_t(plane));
  std::memset(data + plane, paper.green >> 8, size_t(plane));
  std::memset(data + 2 * plane, paper.blue >> 8, size_t(plane));

  const RenderRequest request{
      kRenderRgb,     0, top, left, int32_t(top + height), int32_t(left + width), data, int32_t(width), 1,
      int32_t(plane), {}};
  const int32_t status = Draw(page, drawing, request, resolution, antiAliasing, drawArgument);
  if (status != 0) {
    Host().FreeMemBlock(block);
    return status;
  }
  image.height = int32_t(height);
  image.width = int32_t(width);
  image.channels = 3;
  image.rowStep = int32_t(width);
  image.columnStep = 1;
  image.planeStep = int32_t(plane);
  *pixels = block;
  return 0;
}

int32_t ExportImageThroughSuite(const PlanarImageRecord& image, const WebImageOptions& options, FileSpec file) {
  SuiteBroker* broker = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr) return 0;
  void* table = nullptr;
  if (broker->AcquireSuite(kImageInOutSuiteName, kImageInOutSuiteVersion, &table) != 0 || table == nullptr) return 0;
  auto* suite = static_cast<ImageInOutSuite*>(table);
  // The suite writes the options it used back into its record.
  WebImageOptions used = options;
  PlanarImageRecord source = image;
  int32_t handled = 0;
  uint32_t extra = 0;
  const int32_t answer =
      suite->ExportImage(&source, &used, file, nullptr, kImageIoWriteFile | kImageIoSourceIsPixelMap, &handled, &extra);
  broker->ReleaseSuite(kImageInOutSuiteName, kImageInOutSuiteVersion);
  return answer == 0 ? 1 : 0;
}

}  // namespace lm::webcutter

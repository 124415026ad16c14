// The picture route of sharing objects: the objects drawn off-screen into
// three planes of 8-bit samples at the screen's resolution, then written as
// a JPEG of quality 80 through the raster module's Image IO suite.
#include <cstring>
#include <vector>

#include "macros_ids.h"
#include "palettekit/offscreen_view.h"
#include "sdk/draw_port.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/render_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/view_draw_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/image_io.h"
#include "sharing/share_ids.h"
#include "sharing/share_objects.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr int32_t kOffscreenPortMode = 3;
constexpr uint32_t kJpegSettingsTag = 0x10262000;
constexpr int32_t kJpegQuality = 80;
// Three planes of this many bytes at most.
constexpr int64_t kMostPictureBytes = int64_t(1) << 30;

// The port as the rendering found it, put back on every path.
class OffscreenPort {
 public:
  explicit OffscreenPort(int32_t resolution) : port_(*ModuleHostGlobals->hostContext->drawPort) {
    access_ = Services().document->BeginPortAccess();
    mode_ = port_.GetPortMode();
    port_.GetPortOrigin(&origin_);
    port_.GetPortScale(&scaleX_, &scaleY_);
    const Fixed scale = Host().DoubleToFixed(resolution / 72.0);
    port_.SetPortScale(scale, scale);
    port_.SetPortMode(kOffscreenPortMode);
    const FixedPoint zero{};
    port_.SetPortOrigin(&zero);
  }
  ~OffscreenPort() {
    port_.SetPortOrigin(&origin_);
    port_.SetPortScale(scaleX_, scaleY_);
    port_.SetPortMode(mode_);
    if (access_ != 0) Services().document->EndPortAccess();
  }
  OffscreenPort(const OffscreenPort&) = delete;
  OffscreenPort& operator=(const OffscreenPort&) = delete;

 private:
  DrawPortProcs& port_;
  int32_t access_ = 0;
  int32_t mode_ = 0;
  FixedPoint origin_{};
  Fixed scaleX_ = 0x10000, scaleY_ = 0x10000;
};

// The paper's colour fills the planes: one pass when it is a grey.
void FillWithPaper(uint8_t* pixels, size_t plane) {
  DocumentSetup setup{};
  RGBColor16 paper{0xFFFF, 0xFFFF, 0xFFFF};
  if (Services().document->GetDocumentSetup(&setup) == 0) Host().GetColorRGB(&setup.color, &paper);
  const uint8_t levels[3] = {uint8_t(paper.red >> 8), uint8_t(paper.green >> 8), uint8_t(paper.blue >> 8)};
  if (levels[0] == levels[1] && levels[1] == levels[2]) {
    std::memset(pixels, levels[0], 3 * plane);
    return;
  }
  for (size_t c = 0; c < 3; ++c) std::memset(pixels + c * plane, levels[c], plane);
}

int32_t DrawInto(const RenderRequest& request, const std::vector<ObjectRef>& objects, const FixedRect& area,
                 int32_t resolution, bool transparent) {
  SelectionService& lists = *Services().selection;
  ObjectList* list = lists.NewObjectList();
  if (list == nullptr) return kOutOfMemory;
  for (const ObjectRef object : objects) lists.AddToSelectionList(list, object);
  palettekit::OffscreenViewSettings settings;
  settings.resolution = resolution;
  // A transparent background leaves the paper's colour where nothing is drawn.
  settings.option = transparent ? 1 : 0;
  settings.optionValue = transparent ? 3 : 0;
  const int32_t status = palettekit::DrawOffscreen(
      request, settings, [&](View* view) { return Services().viewDraw->DrawObjectList(view, list, &area); });
  lists.DisposeObjectList(list);
  return status;
}

bool BoundsOf(const std::vector<ObjectRef>& objects, FixedRect* bounds) {
  bool any = false;
  for (const ObjectRef object : objects) {
    FixedRect b{};
    if (Host().GetObjectBounds(object, &b) != 0) continue;
    if (!any) {
      *bounds = b;
    } else {
      Host().UnionFixedRect(bounds, &b, bounds);
    }
    any = true;
  }
  return any;
}

// The JPEG in a temporary file beside the target, moved onto it once whole:
// 0, or the status that kept it from being written (nothing is left then).
int32_t WriteSharedJpeg(const PlanarImageRecord& image, const std::string& path) {
  FileSystemService& files = *Services().fileSystem;
  FileSpec target = 0;
  if (const int32_t status = files.NewFileSpecFromPath(path.c_str(), &target); status != 0) return status;
  FileSpec temporary = 0;
  int32_t status = files.MakeTempFileSpec(target, &temporary);
  SuiteBroker* broker = nullptr;
  void* table = nullptr;
  if (status == 0 &&
      (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr ||
       broker->AcquireSuite(kImageInOutSuiteName, kImageInOutSuiteVersion, &table) != 0 || table == nullptr)) {
    status = -1;
  }
  if (status == 0) {
    WebImageOptions options{};
    options.words[kWebWordKind] = kWebImageJpeg;
    options.words[kWebWordTag] = kWebImageOptionsTag;
    options.words[2] = kJpegSettingsTag;
    options.words[kWebWordQuality] = kJpegQuality;
    options.words[kWebWordDownsampling] = 1;
    options.words[kWebWordJpegOptimized] = 1;
    PlanarImageRecord source = image;
    int32_t recognized = 0;
    uint32_t length = 0;
    status = static_cast<ImageInOutSuite*>(table)->ExportImage(
        &source, &options, temporary, nullptr, kImageIoWriteFile | kImageIoSourceIsPixelMap, &recognized, &length);
    broker->ReleaseSuite(kImageInOutSuiteName, kImageInOutSuiteVersion);
    if (status == 0) status = files.CopyFile(temporary, target, nullptr, nullptr);
  }
  if (temporary != 0) {
    files.DeleteFile(temporary);
    files.DisposeFileSpec(temporary);
  }
  files.DisposeFileSpec(target);
  return status;
}

}  // namespace

Rect32 SharedPixelArea(const FixedRect& bounds, int32_t resolution) {
  auto side = [resolution](Fixed v) {
    if (resolution == 72) return int32_t(v >> 16);
    const Fixed scaled = Host().FixedMul(v, Host().FixedDiv(resolution << 16, 72 << 16));
    return int32_t((int64_t(scaled) + 0x8000) >> 16);
  };
  return Rect32{side(bounds.top), side(bounds.left), side(bounds.bottom), side(bounds.right)};
}

int32_t ExportSelectionAsJpeg(ObjectRef object, const std::string& path) {
  const std::vector<ObjectRef> objects = SharedObjectsOf(object);
  FixedRect bounds{};
  if (!BoundsOf(objects, &bounds)) return -1;
  const int32_t resolution = Host().GetScreenResolution() > 0 ? Host().GetScreenResolution() : 72;
  const Rect32 pixels = SharedPixelArea(bounds, resolution);
  const int64_t width = int64_t(pixels.right) - pixels.left;
  const int64_t height = int64_t(pixels.bottom) - pixels.top;
  if (width < 1 || height < 1) return -1;
  if (3 * width * height > kMostPictureBytes) return kOutOfMemory;
  const size_t plane = size_t(width * height);
  MemBlock block = nullptr;
  if (const int32_t status = Host().NewMemBlock(&block, uint32_t(3 * plane)); status != 0) return status;
  auto* data = static_cast<uint8_t*>(block);
  FillWithPaper(data, plane);
  int32_t status = 0;
  {
    OffscreenPort port(resolution);
    const RenderRequest request{kRenderRgb,     0, pixels.top,     pixels.left, pixels.bottom, pixels.right, data,
                                int32_t(width), 1, int32_t(plane), {}};
    status = DrawInto(request, objects, bounds, resolution, true);
  }
  if (status == 0) {
    PlanarImageRecord image{};
    image.height = int32_t(height);
    image.width = int32_t(width);
    image.channels = 3;
    image.rowStep = int32_t(width);
    image.columnStep = 1;
    image.planeStep = int32_t(plane);
    image.pixels = data;
    const int32_t written = WriteSharedJpeg(image, path);
    if (written != 0) {
      Host().ShowErrorAlert(int16_t(written), Text(kStrShareSaveFailed), ToolString(path.c_str()));
      status = -1;
    }
  }
  Host().FreeMemBlock(block);
  return status;
}

}  // namespace lm::macros

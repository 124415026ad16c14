// Gaussian Blur: a symmetric fixed-point kernel of 11 fractional bits built
// from the host's one-sided Gaussian weights, convolved over each plane of
// the work rectangle by the image processing library's separable
// convolution, in place on the host's buffers.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "filter_base.h"
#include "filter_dialog.h"
#include "ipl/ipl.h"
#include "radius_slider.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kGaussianPiplId = 16020;
constexpr int16_t kGaussianDialog = 5216;
constexpr int32_t kGaussianTitle = 18054;
constexpr int32_t kGaussianSlider = 100, kGaussianField = 101;
constexpr uint32_t kGaussianScratchBytes = 327680;
constexpr uint32_t kGaussianRadiusKey = 0x8982;
constexpr DescriptorKey kGaussianKeys[] = {{kGaussianRadiusKey, FourCC("radi")}};

struct GaussianBlurSettings {
  int16_t radius;  // tenths of a pixel, 1..2500
  uint8_t unused[2];
  int32_t weightCount;
  double weights[1024];
  int32_t taps[1024];  // 11 fractional bits
  int32_t tapShift;
  int32_t tapCount;
  uint32_t showDialog;
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(GaussianBlurSettings) == 12320);
static_assert(offsetof(GaussianBlurSettings, taps) == 8200);
static_assert(offsetof(GaussianBlurSettings, showDialog) == 12304);
static_assert(offsetof(GaussianBlurSettings, previewOn) == 12316);

GaussianBlurSettings& GaussianOf(FilterRecord& record) {
  return *static_cast<GaussianBlurSettings*>(record.parameters);
}

// Held from Start to Finish: a run that cannot have it does not start.
MemBlock gGaussianScratch = nullptr;

void FreeGaussianScratch() {
  if (gGaussianScratch != nullptr) Host().FreeMemBlock(gGaussianScratch);
  gGaussianScratch = nullptr;
}

// The taps: trunc(2048 g[|k|]) about the centre (three equal thirds of g[0]
// when there is one weight), then the deficit to 2048 spread from the
// centre outward, one unit to the centre and two to each pair of equal
// taps, so the kernel stays symmetric and sums to 2048 or 2047.
void BuildGaussianKernel(GaussianBlurSettings& s) {
  Services().pixelOps->GaussianWeights(s.radius / 10.0, s.weights, &s.weightCount);
  const int32_t n = s.weightCount;
  s.tapShift = 11;
  if (n > 1) {
    int32_t at = 0;
    for (int32_t j = n - 1; j >= 0; --j) s.taps[at++] = int32_t(std::trunc(2048 * s.weights[j]));
    for (int32_t j = 1; j < n; ++j) s.taps[at++] = int32_t(std::trunc(2048 * s.weights[j]));
    s.tapCount = 2 * n - 1;
  } else {
    s.taps[0] = s.taps[1] = s.taps[2] = int32_t(std::trunc(2048 * s.weights[0] / 3.0));
    s.tapCount = 3;
  }
  int32_t deficit = 2048;
  for (int32_t k = 0; k < s.tapCount; ++k) deficit -= s.taps[k];
  const int32_t middle = s.tapCount / 2;
  if (deficit != 0) {
    s.taps[middle] += 1;
    deficit -= 1;
    for (int32_t k = 1; k < n && deficit > 1; ++k) {
      s.taps[middle - k] += 1;
      s.taps[middle + k] += 1;
      deficit -= 2;
    }
  }
}

// A one-plane header of the library over the host's buffer.
lm::ipl::IplImage* GrayHeader(const Rect16& size, const lm::ipl::IplROI* roi, void* data, int32_t rowBytes) {
  using namespace lm::ipl;
  const int32_t width = size.right - size.left, height = size.bottom - size.top;
  IplImage* header = iplCreateImageHeader(1, 0, IPL_DEPTH_8U, "GRAY", "GRAY", IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_TL, 8,
                                          width, height, roi, nullptr, nullptr, nullptr);
  if (header == nullptr) return nullptr;
  header->imageSize = width * height;
  // The header points at this buffer, not at a message record.
  header->imageData = header->imageDataOrigin = static_cast<uint8_t*>(data);
  header->widthStep = rowBytes;
  iplSetBorderMode(header, IPL_BORDER_REPLICATE, IPL_SIDE_ALL, 0);
  return header;
}

// One plane of the work rectangle; -1 when a header cannot be made.
int16_t ConvolveGaussianPlane(FilterRecord& record, const GaussianBlurSettings& s) {
  using namespace lm::ipl;
  const Rect16 in = record.inRect, out = record.outRect;
  if (!DeliveredPixels(record)) return 0;
  const IplROI roi{0, out.left - in.left, out.top - in.top, out.right - out.left, out.bottom - out.top};
  IplImage* source = GrayHeader(in, &roi, record.inData, record.inRowBytes);
  IplImage* destination = GrayHeader(out, nullptr, record.outData, record.outRowBytes);
  int16_t status = 0;
  if (source == nullptr || destination == nullptr) {
    status = kFilterDescriptorFailed;
  } else {
    const int32_t anchor = s.tapCount / 2;
    IplConvKernel* rows = iplCreateConvKernel(s.tapCount, 1, anchor, 0, s.taps, s.tapShift);
    IplConvKernel* columns = iplCreateConvKernel(1, s.tapCount, 0, anchor, s.taps, s.tapShift);
    if (rows != nullptr && columns != nullptr) iplConvolveSep2D(source, destination, rows, columns);
    iplDeleteConvKernel(rows);
    iplDeleteConvKernel(columns);
  }
  iplDeallocate(source, IPL_IMAGE_HEADER);
  iplDeallocate(destination, IPL_IMAGE_HEADER);
  return status;
}

int16_t GaussianPassContinue(FilterRecord& record) {
  GaussianBlurSettings& s = GaussianOf(record);
  if (const int16_t status = DeliverWorkPlane(record, int16_t(s.weightCount)); status != 0) return status;
  const int16_t status = ConvolveGaussianPlane(record, s);
  const int16_t ended = EndPlane(record, PlaneRule::kWithTransparency, false, s.progress);
  return status != 0 ? status : ended;
}

int16_t WriteGaussianDescriptor(FilterRecord& record) {
  return WriteDescriptorFields(record, kGaussianKeys, GaussianOf(record).radius);
}

int16_t RunGaussianDialog(FilterRecord& record);

struct GaussianBlur {
  static constexpr int32_t kPiplId = kGaussianPiplId;
  static constexpr int32_t kAboutString = 18055;
  using Settings = GaussianBlurSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s.radius = 10;
    s.previewOn = 1;
  }
  static bool Stored(Settings& s) { return IsGaussianRadius(s.radius) && s.previewOn <= 1; }
  static int16_t Start(FilterRecord& record);
  static void Finish() { FreeGaussianScratch(); }
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) { return GaussianPassContinue(record); }
  // An 8-byte block: the radius in pixels; one the kernels do not serve is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 8);
    if (block == nullptr) return 0;
    double pixels = 0;
    std::memcpy(&pixels, block, sizeof pixels);
    const double tenths = std::trunc(pixels * 10);
    if (!(tenths >= 1 && tenths <= 2500)) return 0;
    GaussianOf(record).radius = int16_t(tenths);
    return WriteGaussianDescriptor(record);
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request);
};
const bool kGaussianListed = ListFilter<GaussianBlur>();

int16_t StartGaussian(FilterRecord& record) {
  GaussianBlurSettings& s = GaussianOf(record);
  int32_t radius = s.radius;
  if (const int16_t status = ReadLeadingDescriptorFields(record, kGaussianKeys, radius); status != 0) return status;
  if (!IsGaussianRadius(radius)) return kFilterDescriptorFailed;
  s.radius = int16_t(radius);
  BuildGaussianKernel(s);
  if (const int16_t status = StartWithPreviewDialog<GaussianBlur>(record, &RunGaussianDialog); status != 0)
    return status;
  return WriteGaussianDescriptor(record);
}

int16_t GaussianBlur::Start(FilterRecord& record) {
  if (Host().NewMemBlock(&gGaussianScratch, kGaussianScratchBytes) != 0) {
    gGaussianScratch = nullptr;
    return int16_t(kResultOutOfMemory);
  }
  const int16_t status = StartGaussian(record);
  if (status != 0) FreeGaussianScratch();
  return status;
}

// Selector 29: the radius in tenths becomes the radius in pixels.
int32_t TranslateGaussianItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                              uint32_t type) {
  if (key != kGaussianRadiusKey || type != kTypeInteger) return kFilterDescriptorFailed;
  int32_t tenths = 0;
  if (const int32_t status = actions.ReadInteger(reader, &tenths); status != 0) return status;
  return actions.PutDouble(writer, kGaussianRadiusKey, tenths / 10.0);
}

int16_t GaussianBlur::BuildActionDescriptor(const FilterConvertRequest& request) {
  return TranslateDescriptor(request, &TranslateGaussianItem);
}

// The dialog.

constexpr RadiusItems kGaussianRadiusItems{kGaussianSlider, kGaussianField, 4750, 2500, 0.1};

bool GaussianChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (item != kGaussianSlider && item != kGaussianField) return false;
  record.hostProc->RestartPreview();
  RadiusItemChanged(window, kGaussianRadiusItems, item, &GaussianOf(record).radius);
  // A value typed and not yet committed still reaches the run OK ends with.
  BuildGaussianKernel(GaussianOf(record));
  return true;
}

bool GaussianCommitted(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (item != kGaussianSlider && item != kGaussianField) return false;
  BuildGaussianKernel(GaussianOf(record));
  if (const int16_t status = RerunFilter<GaussianBlur>(record); status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kGaussianEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &GaussianOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitRadiusItems(window, kGaussianRadiusItems, GaussianOf(record).radius);
          InitPreviewBox(window, record, GaussianOf(record).previewOn);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&GaussianChanged)
        .On<TM_DIALOG_ITEM_HIT>(&GaussianCommitted);

int32_t GaussianDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kGaussianEvents.Dispatch(window, item, code, extra);
}

int16_t RunGaussianDialog(FilterRecord& record) {
  return RunFilterDialog(kGaussianDialog, kGaussianTitle, &GaussianDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx

// High Pass: each pixel less its Gaussian blur, about mid-grey: the fine
// detail kept, the broad tones gone.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "filter_base.h"
#include "filter_dialog.h"
#include "gaussian_plane.h"
#include "radius_slider.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/services/action_service.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kHighPassDialog = 5251;
constexpr int32_t kHighPassTitle = 18056;
constexpr RadiusItems kHighPassRadiusItems{100, 101, 4750, 2550, 1.0};
constexpr uint32_t kHighPassRadiusKey = 0x8A13;
constexpr DescriptorKey kHighPassKeys[] = {{kHighPassRadiusKey, FourCC("hrad")}};

struct HighPassSettings {
  GaussianKernel kernel;
  uint8_t showDialog;
  uint8_t unused[3];
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(HighPassSettings) == 9256);
static_assert(offsetof(HighPassSettings, progress) == 9244);

HighPassSettings& HighPassOf(FilterRecord& record) { return *static_cast<HighPassSettings*>(record.parameters); }

WorkBuffer gHighPassBuffer;

// clamp(input - blur + 128, 0, 255), the output holding the blur.
void HighPassBand(FilterRecord& record, const Rect16& band, const void*) {
  uint8_t* out = BandOutput(record, band);
  Services().pixelOps->SubtractPixels(band.bottom - band.top, band.right - band.left, BandInput(record, band),
                                      record.inRowBytes, out, record.outRowBytes, out, record.outRowBytes, 1, 128);
}

int16_t WriteHighPassDescriptor(FilterRecord& record) {
  return WriteDescriptorFields(record, kHighPassKeys, HighPassOf(record).kernel.radius);
}

int16_t RunHighPassDialog(FilterRecord& record);

struct HighPass {
  static constexpr int32_t kPiplId = 16530;
  static constexpr int32_t kAboutString = 18057;
  using Settings = HighPassSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s.kernel.radius = 10;
    s.previewOn = 1;
    ForgetGaussianKernel(s.kernel);
  }
  static bool Stored(Settings& s) {
    ForgetGaussianKernel(s.kernel);
    return IsGaussianRadius(s.kernel.radius) && s.previewOn <= 1;
  }
  static int16_t Start(FilterRecord& record);
  static void Finish(FilterRecord& record) {
    if (record.parameters != nullptr) ReleaseGaussianKernel(HighPassOf(record).kernel);
    FreeWorkBuffer(gHighPassBuffer);
  }
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) {
    Settings& s = HighPassOf(record);
    return GaussianPlaneStep(record, s.kernel, gHighPassBuffer, &HighPassBand, nullptr, s.progress);
  }
  // An 8-byte block: the radius in pixels; one out of range is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 8);
    if (block == nullptr) return 0;
    double pixels = 0;
    std::memcpy(&pixels, block, sizeof pixels);
    const double tenths = std::trunc(pixels * 10);
    if (!(tenths >= 1 && tenths <= 2500)) return 0;
    HighPassOf(record).kernel.radius = int16_t(tenths);
    return WriteHighPassDescriptor(record);
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request);
};
const bool kHighPassListed = ListFilter<HighPass>();

int16_t HighPass::Start(FilterRecord& record) {
  HighPassSettings& s = HighPassOf(record);
  if (const int16_t status = ReserveWorkBuffer(gHighPassBuffer, kBlurBufferBytes); status != 0) return status;
  int32_t radius = s.kernel.radius;
  int16_t status = ReadLeadingDescriptorFields(record, kHighPassKeys, radius);
  if (status == 0 && !IsGaussianRadius(radius)) status = kFilterDescriptorFailed;
  if (status == 0) {
    s.kernel.radius = int16_t(radius);
    status = PrepareGaussianKernel(s.kernel);
  }
  if (status == 0) status = StartWithPreviewDialog<HighPass>(record, &RunHighPassDialog);
  if (status == 0) status = WriteHighPassDescriptor(record);
  if (status != 0) FreeWorkBuffer(gHighPassBuffer);
  return status;
}

// Selector 29: the radius in tenths becomes whole pixels.
int32_t TranslateHighPassItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                              uint32_t type) {
  if (key != kHighPassRadiusKey) return 0;
  if (type != kTypeInteger) return kFilterDescriptorFailed;
  int32_t tenths = 0;
  if (const int32_t status = actions.ReadInteger(reader, &tenths); status != 0) return status;
  return actions.PutInteger(writer, key, int32_t(std::trunc(tenths / 10.0)));
}

int16_t HighPass::BuildActionDescriptor(const FilterConvertRequest& request) {
  return TranslateDescriptor(request, &TranslateHighPassItem);
}

// The dialog.

bool HighPassChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (item != kHighPassRadiusItems.slider && item != kHighPassRadiusItems.field) return false;
  record.hostProc->RestartPreview();
  RadiusItemChanged(window, kHighPassRadiusItems, item, &HighPassOf(record).kernel.radius);
  // A value typed and not yet committed still reaches the run OK ends with.
  if (const int16_t status = PrepareGaussianKernel(HighPassOf(record).kernel); status != 0)
    EndFilterDialog(window, status);
  return true;
}

bool HighPassCommitted(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (item != kHighPassRadiusItems.slider && item != kHighPassRadiusItems.field) return false;
  int16_t status = PrepareGaussianKernel(HighPassOf(record).kernel);
  if (status == 0) status = RerunFilter<HighPass>(record);
  if (status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kHighPassEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &HighPassOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitRadiusItems(window, kHighPassRadiusItems, HighPassOf(record).kernel.radius);
          InitPreviewBox(window, record, HighPassOf(record).previewOn);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&HighPassChanged)
        .On<TM_DIALOG_ITEM_HIT>(&HighPassCommitted);

int32_t HighPassDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kHighPassEvents.Dispatch(window, item, code, extra);
}

int16_t RunHighPassDialog(FilterRecord& record) {
  return RunFilterDialog(kHighPassDialog, kHighPassTitle, &HighPassDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx

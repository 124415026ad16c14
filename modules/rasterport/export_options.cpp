#include "export_options.h"

#include <cstdlib>
#include <cstring>

#include "sdk/host_services.h"
#include "sdk/services/action_service.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr RasterExportSettings kDefaultSettings{3, 0, 0, 72.0, 3, 0, 1, 1};
RasterExportSettings gSettings = kDefaultSettings;
ExportFormatOptions* gCurrent = nullptr;
uint32_t gChosenBmpCompression = 0;
int32_t gReplayedBmpCompression = -1;

}  // namespace

bool HostRecording() {
  const HostServices* services = ModuleHostGlobals != nullptr ? ModuleHostGlobals->hostServices : nullptr;
  return services != nullptr && services->action != nullptr && services->action->IsRecording() != 0;
}

void ResetExportSettings() {
  gSettings = kDefaultSettings;
  gChosenBmpCompression = 0;
}

RasterExportSettings* GetExportSettings(RasterExportSettings* copy) {
  if (copy != nullptr) *copy = gSettings;
  return &gSettings;
}

void RememberExportSettings(ExportOptions options) {
  gSettings.resolution = options.resolution;
  gSettings.imageMode = int16_t(options.imageMode);
  gSettings.optionA = options.optionA;
  gSettings.optionB = options.optionB;
}

ExportOptions ExportSettingsToOptions() {
  ExportOptions options{};
  options.resolution = int16_t(gSettings.resolution);
  options.imageMode = gSettings.imageMode;
  options.optionA = gSettings.optionA;
  options.optionB = gSettings.optionB;
  return options;
}

uint32_t ChosenBmpCompression() { return gChosenBmpCompression; }
void SetChosenBmpCompression(uint32_t compression) { gChosenBmpCompression = compression; }
int32_t ReplayedBmpCompression() { return gReplayedBmpCompression; }
void SetReplayedBmpCompression(int32_t compression) { gReplayedBmpCompression = compression; }

uint32_t OptionBlockSize(int32_t formatCode) {
  switch (formatCode) {
    case kCodeGif: return sizeof(GifExportOptions);
    case kCodeJpeg: return sizeof(JpegExportOptions);
    case kCodeTiff: return sizeof(TiffExportOptions);
    case kCodeGifAnimation: return sizeof(GifAnimationOptions);
    default: return 0;
  }
}

ExportFormatOptions::ExportFormatOptions(int32_t formatCode) : state_(HostRecording() ? 1 : 0) {
  SetFormat(formatCode);
  SetCurrentExportOptions(this);
}

ExportFormatOptions::~ExportFormatOptions() {
  std::free(block_);
  SetCurrentExportOptions(nullptr);
  if (file != 0) ModuleHostGlobals->hostServices->fileSystem->DisposeFileSpec(file);
}

void ExportFormatOptions::SetFormat(int32_t formatCode) {
  if (formatCode == formatCode_ && block_ != nullptr) return;
  std::free(block_);
  block_ = nullptr;
  formatCode_ = formatCode;
  if (const uint32_t size = OptionBlockSize(formatCode)) block_ = std::calloc(1, size);
}

void* ExportFormatOptions::Options(int32_t formatCode) {
  if (formatCode != formatCode_) SetFormat(formatCode);
  return block_;
}

bool ExportFormatOptions::SetOptions(const void* source, bool fromAction) {
  if (block_ == nullptr || source == nullptr) return false;
  std::memcpy(block_, source, OptionBlockSize(formatCode_));
  if (fromAction) state_ = -1;
  return true;
}

void SetCurrentExportOptions(ExportFormatOptions* options) { gCurrent = options; }
ExportFormatOptions* GetCurrentExportOptions() { return gCurrent; }

}  // namespace lm::rasterport

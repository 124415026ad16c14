#include "psd_actions.h"

#include <cstring>

#include "psd_acquire.h"
#include "psd_export.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

ActionService& Actions() { return *Services().action; }

void TakeOptions(const ExportOptions& options) {
  Settings().resolution = options.resolution;
  Settings().imageMode = int16_t(options.imageMode);
  Settings().option1 = options.option1;
  Settings().option2 = options.option2;
}

}  // namespace

uint32_t ImageModeCode(int32_t mode) {
  switch (mode) {
    case 0: return 36522;
    case 1: return 36521;
    case 2: return 36520;
    case 3: return 36518;
    case 4: return 36519;
    default: return 36517;
  }
}

int32_t ImageModeOfCode(uint32_t code) {
  switch (code) {
    case 36518: return 3;
    case 36519: return 4;
    case 36520: return 2;
    case 36521: return 1;
    case 36522: return 0;
    default: return 5;
  }
}

uint32_t Option1Code(int32_t value) { return value >= 1 && value <= 4 ? uint32_t(36528 - value) : 36523; }
int32_t Option1OfCode(uint32_t code) { return code >= 36524 && code <= 36527 ? int32_t(36528 - code) : 0; }
uint32_t Option2Code(int32_t value) { return value == 1 || value == 2 ? uint32_t(36528 + value) : 36528; }
int32_t Option2OfCode(uint32_t code) { return code == 36529 || code == 36530 ? int32_t(code - 36528) : 0; }

PhotoshopExportAction::PhotoshopExportAction() { ResetParameters(); }

PhotoshopExportAction::PhotoshopExportAction(const FileRecord& record, const ExportOptions& options) {
  resolution = int16_t(options.resolution);
  imageMode = options.imageMode;
  option1 = options.option1;
  option2 = options.option2;
  TakeOptions(options);
  SetFileRecord(record);
}

int32_t PhotoshopExportAction::WriteItems(ActionService& actions, ActionWriter* writer) {
  int32_t status = actions.PutShort(writer, kKeyResolution, resolution);
  if (status == 0) status = actions.PutEnumerated(writer, kKeyImageMode, ImageModeCode(imageMode));
  const uint32_t first = Option1Code(option1);
  if (status == 0) status = actions.PutEnumerated(writer, first == 36523 ? kKeyOption1Default : kKeyOption1, first);
  const uint32_t second = Option2Code(option2);
  if (status == 0) status = actions.PutEnumerated(writer, second == 36528 ? kKeyOption2Default : kKeyOption2, second);
  return status;
}

int32_t PhotoshopExportAction::ReadItem(ActionService& actions, ActionReader* reader, uint32_t key) {
  uint32_t code = 0;
  switch (key) {
    case kKeyResolution: return actions.ReadShort(reader, &resolution);
    case kKeyImageMode:
    case kKeyOption1:
    case kKeyOption1Default:
    case kKeyOption2:
    case kKeyOption2Default: {
      const int32_t status = actions.ReadEnumerated(reader, &code);
      if (status != 0) return status;
      if (key == kKeyImageMode)
        imageMode = ImageModeOfCode(code);
      else if (key == kKeyOption1 || key == kKeyOption1Default)
        option1 = Option1OfCode(code);
      else
        option2 = Option2OfCode(code);
      return 0;
    }
    default: return -1;
  }
}

void PhotoshopExportAction::ResetOptions() {
  resolution = 72;
  imageMode = kModeRGB;
  option1 = 0;
  option2 = 0;
}

int32_t PhotoshopExportAction::OnRun() {
  TakeOptions({resolution, imageMode, option1, option2});
  Settings().recordingFlag = 0;
  return ExportPhotoshopFile(record_, true);
}

int32_t PerformExportAction(const FileRecord& record, const ExportOptions& options, int32_t context) {
  PhotoshopExportAction action(record, options);
  return Actions().PerformAction(&action, context);
}

int32_t RecordPhotoshopExport(const FileRecord& record) {
  const ExportSettings& settings = Settings();
  return PerformExportAction(record,
                             {int32_t(settings.resolution), settings.imageMode, settings.option1, settings.option2}, 0);
}

void PlayActionMessage(ActionPlayRecord& request) {
  if (request.actionId == kImportActionId) {
    request.result =
        ReplayPhotoshopImport(request.descriptor != nullptr ? *request.descriptor : nullptr, request.context);
    return;
  }
  if (request.actionId != kExportActionId) return;
  PhotoshopExportAction action;
  request.result = Actions().ReplayAction(&action, request.descriptor, request.context);
}

void PerformActionMessage(const ActionPerformRecord& request) {
  if (request.actionId != kExportActionId || request.data == nullptr || request.size != kPerformDataSize) return;
  uint8_t copy[kPerformDataSize];
  std::memcpy(copy, request.data, sizeof copy);
  FileRecord record{};
  std::memcpy(&record, copy, sizeof record);
  ExportOptions options{};
  std::memcpy(&options, copy + sizeof record, sizeof options);
  PerformExportAction(record, options, request.context);
}

}  // namespace lm::photolayers

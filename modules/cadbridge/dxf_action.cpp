#include "dxf_action.h"

#include <cstring>

#include "dxf_export.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

ActionService& Actions() { return *Services().action; }

}  // namespace

uint32_t LineEndingCode(int16_t os) {
  return os == 2 ? kCodeLineEndingDos : os == 3 ? kCodeLineEndingNone : kCodeLineEndingOther;
}

// A recorded Macintosh choice shares its code with Unix and replays as LF.
int16_t OperatingSystemOfCode(uint32_t code) {
  return code == kCodeLineEndingDos ? 2 : code == kCodeLineEndingNone ? 3 : 1;
}

DxfExportAction::DxfExportAction() { ResetParameters(); }

DxfExportAction::DxfExportAction(const FileRecord& record, const uint8_t options[4]) {
  std::memcpy(&os, options, sizeof os);
  linesAsLines = options[2];
  circlesAsCircles = options[3];
  SetFileRecord(record);
}

int32_t DxfExportAction::WriteItems(ActionService& actions, ActionWriter* writer) {
  int32_t status = actions.PutEnumerated(writer, kKeyLineEnding, LineEndingCode(os));
  if (status == 0) status = actions.PutBoolean(writer, kKeyLines, linesAsLines != 0 ? 1 : 0);
  if (status == 0) status = actions.PutBoolean(writer, kKeyCircles, circlesAsCircles != 0 ? 1 : 0);
  return status;
}

int32_t DxfExportAction::ReadItem(ActionService& actions, ActionReader* reader, uint32_t key) {
  switch (key) {
    case kKeyLines: return actions.ReadBoolean(reader, &linesAsLines);
    case kKeyCircles: return actions.ReadBoolean(reader, &circlesAsCircles);
    case kKeyLineEnding: {
      uint32_t code = 0;
      const int32_t status = actions.ReadEnumerated(reader, &code);
      if (status == 0) os = OperatingSystemOfCode(code);
      return status;
    }
    default: return -1;
  }
}

const uint32_t* DxfExportAction::RequiredKeys() const {
  static constexpr uint32_t kKeys[] = {
      fileaction::kKeyHead, fileaction::kKeyActionId, fileaction::kKeyFile, kKeyLineEnding, kKeyLines, 0};
  return kKeys;
}

void DxfExportAction::ResetOptions() {
  os = 1;
  linesAsLines = 1;
  circlesAsCircles = 1;
}

int32_t DxfExportAction::OnRun() {
  DxfExportOptions options{};
  options.os = os;
  options.linesAsLines = linesAsLines != 0 ? 1 : 0;
  options.circlesAsCircles = circlesAsCircles != 0 ? 1 : 0;
  options.reserved = 1;
  State().currentExportRecord = &record_;
  State().exportStarted = 0;
  return ExportDxfFile(&record_, &options) != 0 ? 0 : -1;
}

int32_t RecordExportAction(const FileRecord& record, const uint8_t* options, int32_t context) {
  uint8_t bytes[4] = {};
  if (options != nullptr) {
    std::memcpy(bytes, options, sizeof bytes);
  } else {
    const DxfExportOptions& current = State().options;
    std::memcpy(bytes, &current.os, sizeof current.os);
    bytes[2] = current.linesAsLines == 1 ? 1 : 0;
    bytes[3] = current.circlesAsCircles == 1 ? 1 : 0;
  }
  DxfExportAction action(record, bytes);
  return Actions().PerformAction(&action, context);
}

void PlayExportActionMessage(ActionPlayRecord& request) {
  if (request.actionId != kDxfActionId) return;
  DxfExportAction action;
  request.result = Actions().ReplayAction(&action, request.descriptor, request.context);
}

void PerformExportActionMessage(const ActionPerformRecord& request) {
  if (request.actionId != kDxfActionId || request.data == nullptr || request.size != kPerformDataSize) return;
  uint8_t copy[kPerformDataSize];
  std::memcpy(copy, request.data, sizeof copy);
  FileRecord record{};
  std::memcpy(&record, copy, sizeof record);
  RecordExportAction(record, copy + sizeof record, request.context);
}

}  // namespace lm::cadbridge

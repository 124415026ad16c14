#include "export_actions.h"

#include <cstring>

#include "checks.h"
#include "format_table.h"
#include "message_filter.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::exporter {
namespace {

ActionService& Actions() { return *ModuleHostGlobals->hostServices->action; }
FileSystemService& Files() { return *ModuleHostGlobals->hostServices->fileSystem; }

struct FormatAction {
  int32_t formatId;
  uint32_t actionId;
};
constexpr FormatAction kFormatActions[] = {
    {kFormatIllustrator, kActionIllustrator},
    {kFormatDraw, kActionDraw},
    {kFormatWordPerfect, kActionWordPerfect},
    {kFormatHpgl, kActionHpgl},
    {kFormatIges, kActionIges},
};

uint32_t PreviewCode(uint16_t preview) {
  switch (preview) {
    case 0: return kPreviewNone;
    case 1: return kPreviewOne;
    case 2: return kPreviewTiff;
    default: return preview;
  }
}

uint16_t PreviewOfCode(uint32_t code) {
  if (code == kPreviewOne) return 1;
  if (code == kPreviewTiff) return 2;
  return 0;
}

int32_t gRunningSteps = 0;

// The export a step runs is the step itself: the host records it, not the writer.
int32_t RunStep(MessageFilter* filter, FileRecord* record, const uint8_t* block) {
  if (filter == nullptr) return 0;
  ++gRunningSteps;
  const int32_t result = filter->RunExport(record, block);
  --gRunningSteps;
  return result;
}

// An item of another type than the key's is reported and read all the same.
void CheckType(uint32_t type, uint32_t expected, const char* text) { EXPORT_CHECK(type == expected, text); }

}  // namespace

bool RunningStep() { return gRunningSteps > 0; }

int32_t ActionIdToFormat(uint32_t actionId) {
  for (const FormatAction& row : kFormatActions)
    if (row.actionId == actionId) return row.formatId;
  return 0;
}

uint32_t FormatToActionId(int32_t formatId) {
  for (const FormatAction& row : kFormatActions)
    if (row.formatId == formatId) return row.actionId;
  return 0;
}

KitExportAction::KitExportAction(int32_t formatId, MessageFilter* runner) : filter(runner), formatId_(formatId) {
  OnResetParameters();
}

KitExportAction::KitExportAction(int32_t formatId, const FileRecord& record) : formatId_(formatId) {
  SetFileRecord(record);
  record_.formatRow = uint32_t(formatId);
}

int32_t KitExportAction::OnRun() { return RunStep(filter, &record_, nullptr); }

const uint32_t* KitExportAction::RequiredKeys() const {
  static constexpr uint32_t kKeys[] = {fileaction::kKeyHead, fileaction::kKeyFile, 0};
  return kKeys;
}

// A kit format's step keeps no items of its own past the file.
int32_t KitExportAction::ReadItem(ActionService&, ActionReader*, uint32_t) {
  EXPORT_REPORT("0");
  return -1;
}

void KitExportAction::ReportReadCheck(const char* text) { EXPORT_REPORT(text); }

void KitExportAction::SetRow(int32_t status) {
  if (status == 0 && readActionId_ != 0) record_.formatRow = uint32_t(ActionIdToFormat(readActionId_));
}

// A descriptor that fails part way leaves the step as it was: the record,
// its file and the options are put back.
int32_t KitExportAction::OnReadParameters(ActionDescriptor* descriptor) {
  const FileRecord before = record_;
  FileSpec kept = 0;
  if (before.fileSpec != 0) Files().CopyFileSpec(before.fileSpec, &kept);
  KeepOptions();
  readActionId_ = 0;
  int32_t status = FileExportAction::OnReadParameters(descriptor);
  if (status == 0 && ActionIdToFormat(readActionId_) == 0) {
    // The head's action id is not a kit export's: no format to run.
    EXPORT_REPORT("0");
    status = -1;
  }
  if (status == 0) {
    if (kept != 0) Files().DisposeFileSpec(kept);
    return 0;
  }
  const FileSpec read = record_.fileSpec;
  const uint32_t list = record_.dataBlock;
  record_ = before;
  record_.dataBlock = list;  // a list copy dropped by the read is gone for good
  if (read == before.fileSpec) {
    if (kept != 0) Files().DisposeFileSpec(kept);
  } else {
    // The read took another file and let the first one go: the copy stands in.
    if (read != 0) Files().DisposeFileSpec(read);
    record_.fileSpec = kept;
  }
  RestoreOptions();
  return status;
}

IllustratorExportAction::IllustratorExportAction(MessageFilter* runner) : KitExportAction(kFormatIllustrator, runner) {}

IllustratorExportAction::IllustratorExportAction(const FileRecord& record, const uint8_t given[8])
    : KitExportAction(kFormatIllustrator, record) {
  std::memcpy(block, given, sizeof block);
}

int32_t IllustratorExportAction::OnRun() { return RunStep(filter, &record_, block); }

int32_t IllustratorExportAction::WriteItems(ActionService& a, ActionWriter* w) {
  int32_t status = a.PutEnumerated(w, kKeyPreview, PreviewCode(uint16_t(block[0] | block[1] << 8)));
  if (status == 0) status = a.PutBoolean(w, kKeyIgnoreTransparency, block[2]);
  if (status == 0) status = a.PutBoolean(w, kKeyBasicStrokeOnly, block[3]);
  if (status == 0) status = a.PutShort(w, kKeyVersion, int16_t(block[4] | block[5] << 8));
  if (status == 0) status = a.PutShort(w, kKeyDpi, int16_t(block[6] | block[7] << 8));
  return status;
}

int32_t IllustratorExportAction::ReadItem(ActionService& a, ActionReader* r, uint32_t key) {
  const uint32_t type = itemType_;
  int32_t status = -1;
  int16_t word = 0;
  uint8_t flag = 0;
  uint32_t code = 0;
  auto storeWord = [&](int at, uint16_t value) {
    block[at] = uint8_t(value);
    block[at + 1] = uint8_t(value >> 8);
  };
  switch (key) {
    case kKeyPreview:
      CheckType(type, kTypeEnumerated, "type == typeEnum");
      if ((status = a.ReadEnumerated(r, &code)) == 0) storeWord(0, PreviewOfCode(code));
      return status;
    case kKeyIgnoreTransparency:
    case kKeyBasicStrokeOnly:
      CheckType(type, kTypeBoolean, "type == typeBoolean");
      if ((status = a.ReadBoolean(r, &flag)) == 0) block[key == kKeyIgnoreTransparency ? 2 : 3] = flag;
      return status;
    case kKeyVersion:
    case kKeyDpi:
      CheckType(type, kTypeShort, "type == typeShort");
      if ((status = a.ReadShort(r, &word)) == 0) storeWord(key == kKeyVersion ? 4 : 6, uint16_t(word));
      return status;
    default: EXPORT_REPORT("0"); return -1;
  }
}

const uint32_t* IllustratorExportAction::RequiredKeys() const {
  static constexpr uint32_t kKeys[] = {fileaction::kKeyHead,
                                       fileaction::kKeyActionId,
                                       fileaction::kKeyFile,
                                       kKeyPreview,
                                       kKeyIgnoreTransparency,
                                       kKeyBasicStrokeOnly,
                                       kKeyVersion,
                                       kKeyDpi,
                                       0};
  return kKeys;
}

void IllustratorExportAction::KeepOptions() { std::memcpy(kept_, block, sizeof kept_); }
void IllustratorExportAction::RestoreOptions() { std::memcpy(block, kept_, sizeof block); }

int32_t PerformFormatExport(int32_t formatId, const FileRecord& record, const uint8_t* block, int32_t context,
                            MessageFilter* runner) {
  if (formatId == kFormatIllustrator) {
    IllustratorExportAction action(record, block);
    action.filter = runner;
    return Actions().PerformAction(&action, context);
  }
  KitExportAction action(formatId, record);
  action.filter = runner;
  return Actions().PerformAction(&action, context);
}

int32_t ReplayFormatExport(int32_t formatId, MessageFilter* filter, ActionDescriptor** descriptor, int32_t mode) {
  if (formatId == kFormatIllustrator) {
    IllustratorExportAction action(filter);
    return Actions().ReplayAction(&action, descriptor, mode);
  }
  KitExportAction action(formatId, filter);
  return Actions().ReplayAction(&action, descriptor, mode);
}

}  // namespace lm::exporter

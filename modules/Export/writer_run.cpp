// The export run: the options, the kit filter of the format, the drawing
// interface and the pages written through the gate, the alert at the end.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "checks.h"
#include "export_ids.h"
#include "exportkit/helpers.h"
#include "framework.h"
#include "insofilt.h"
#include "kit_interface.h"
#include "kitloader/kit_loader.h"
#include "options.h"
#include "platform/staged_file.h"
#include "sdk/services/file_system_service.h"
#include "sdk/tool_string.h"
#include "shape_gate.h"
#include "shell/module_globals.h"

namespace lm::exporter {

uint16_t gExportDialect = kDialectIllustrator;

namespace {

void ShowText(const ToolString& text) {
  Host().ShowAlert(text, ToolString().FromResource(kButtonOk), ToolString(""), ToolString(""));
}

void ShowMessage(uint32_t message) { ShowText(ToolString().FromResource(message)); }

// The alert of a failed run: a file system failure in the words every
// writer uses, a format the kit does not write, else the run's own message.
void ShowFailure(int32_t result) {
  if (const int error = filterkit::KitStatusErrno(result); error != 0 && error != ENOSPC) {
    ShowText(ToolString((std::string("The file cannot be saved: ") + platform::FileErrorText(error)).c_str()));
  } else if (result == filterkit::kKitNotSupported) {
    ShowMessage(kMessageNotSupported);
  } else {
    ShowMessage(result == kKitOutOfMemoryResult ? kMessageNoMemory : kMessageNoDisk);
  }
}

}  // namespace

int32_t CExInsoFilt::Export(FileRecord* record, const uint8_t* block) {
  exportkit::BusyCursor cursor;
  fileRecord = record;
  const auto formatId = int32_t(record->formatRow);
  gExportDialect = formatId == kFormatIllustrator ? kDialectIllustrator : kDialectBasic;

  char path[1024] = {};
  Services().fileSystem->GetFileSpecName(record->fileSpec, path, int32_t(sizeof path));
  record->keepContents = 0;
  record->flag292 = 0;
  record->flag29 = 0;
  record->flag28 = 0;

  if (formatId == kFormatIllustrator) {
    if (block != nullptr) {
      OptionsFromBlock(block, options);
    } else if (PromptForOptions() == 0) {
      return 1;  // cancelled: nothing written, nothing failed
    }
  } else if (formatId == kFormatHpgl || formatId == kFormatIges) {
    imageFlag = 1;
  }

  cursor.SetWait();
  options.selectionOnly = record->kind == kFileExportSelection ? 1 : 0;
  options.objectList = record->dataBlock;
  if (ShapeGate::Begin(this, &options) == 0) return record->status == 0;
  if (!LoadKitFilter(FindFormatRow(formatId))) {
    ShapeGate::End();
    return 0;
  }
  const int32_t result = RunDocument(path);
  if (result == 0 && options.preview != 0) WriteTiffPreview(path, options.preview == 2);

  // A failed run is a failure for the caller too, not only in the alert.
  record->status = result == 0 ? 0 : -1;
  if (result != 0)
    ShowFailure(result);
  else if (imageFlag == 2)
    ShowMessage(kMessageNoBitmaps);
  // Only a file that was written becomes a step: a replay of a failed one
  // would only fail again.
  if (result == 0) RecordExport(*record);
  UnloadKitFilter();
  ShapeGate::End();
  return record->status == 0;
}

bool CExInsoFilt::LoadKitFilter(int32_t index) {
  const FormatRow* row = FilterRow(index);
  if (row == nullptr) return false;
  std::snprintf(filterPath, sizeof filterPath, "%s", KitFilterPath(*row).c_str());

  const char* driverName = ToolString().FromResource(kStringKitDriver).Text();
  driverModule = kitloader::LoadKitDriver(filterPath, driverName, "");
  if (driverModule == nullptr) return false;
  // A missing filter does not stop the run: the kit then refuses the output.
  filterModule = kitloader::LoadLibraryChecked(filterPath);
  if (filterModule != nullptr) setupHandle = kitloader::CallCreateSetup(filterModule, 0, 0, 0);
  return true;
}

int32_t CExInsoFilt::UnloadKitFilter() {
  if (filterModule != nullptr) {
    kitloader::CallDestroySetup(filterModule, setupHandle);
    kitloader::FreeKitLibrary(filterModule);
  }
  if (driverModule != nullptr) kitloader::FreeKitLibrary(driverModule);
  filterModule = nullptr;
  driverModule = nullptr;
  setupHandle = 0;
  return 1;
}

int32_t CExInsoFilt::RunDocument(const char* path) {
  filterkit::FilterInfo info{};
  info.version = filterkit::kFilterInfoVersion;
  info.entry = kitloader::Entry<filterkit::FilterEntryProc>(filterModule, filterkit::kFilterEntry);
  return WriteDocument(setupHandle, path, driverModule, &info);
}

}  // namespace lm::exporter

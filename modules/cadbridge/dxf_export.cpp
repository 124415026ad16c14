#include "dxf_export.h"
#include "dxf_services.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include "dxf_dialogs.h"
#include "dxf_export_blocks.h"
#include "dxf_export_entities.h"
#include "dxf_export_groups.h"
#include "dxf_export_state.h"
#include "dxf_export_tables.h"
#include "dxf_geometry.h"
#include "dxf_stream.h"
#include "exportkit/filter_file.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "shell/listed_layers.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr int32_t kOpenForWriting = 10;
constexpr int16_t kStatusRefused = -1;

bool SameWord(const char* value, const char* word) { return value != nullptr && strcasecmp(value, word) == 0; }

// The run's set-up: buffer, defaults and the page size.
int16_t StartRun() {
  ResetDxfState();
  State().options = DxfExportOptions{};
  SetOperatingSystem(2);
  Stream().lastError = 0;
  State().paintObjectsSkipped = 0;
  ResetExportState();
  if (const int16_t status = DxfAllocBuffer(kStreamBufferSize); status != kStatusOk) return status;
  FixedRect page{};
  Pages().GetPageRect(Pages().GetCurrentPage(), &page);
  State().exportPageWidth = FixedToUnits(page.right - page.left);
  State().exportPageHeight = FixedToUnits(page.bottom - page.top);
  return kStatusOk;
}

// The five parts of the file, with the port at its natural scale.
int16_t WriteDxfBody() {
  Host().SetProgressRange(0, 101);
  DrawPortProcs* port = ModuleHostGlobals->hostContext != nullptr ? ModuleHostGlobals->hostContext->drawPort : nullptr;
  Fixed scaleX = IntToFixed(1), scaleY = IntToFixed(1);
  if (port != nullptr) {
    port->GetPortScale(&scaleX, &scaleY);
    port->SetPortScale(IntToFixed(1), IntToFixed(1));
  }
  const PageRef page = Pages().GetCurrentPage();
  if (Pages().GetLayerCount(page) >= 1) SelectExportLayer(Pages().GetLayerByIndex(page, 1), 1);
  int16_t status = WriteHeaderSection();
  int16_t (*const later[])() = {&WriteTablesSection, &WriteBlocksSection, &WriteEntitiesSection, &WriteFileEnd};
  for (auto* section : later) {
    if (status != kStatusOk || Stream().lastError != kStatusOk) break;
    Host().UpdateProgress(25);
    status = section();
  }
  if (status == kStatusOk) status = Stream().lastError;
  if (status == kStatusOk) status = DxfFlushPending();
  Host().EndProgress();
  if (port != nullptr) port->SetPortScale(scaleX, scaleY);
  return status;
}

bool GetExportOptions(const DxfExportOptions* replayed) {
  DxfExportOptions& options = State().options;
  if (replayed != nullptr) {
    options = *replayed;
    return true;
  }
  if (Host().QueryFilterSettingsSource() == 2) {
    FileTypeKey key{};
    key.kind = kFileTypeKeyByExtension;
    std::snprintf(key.extension, sizeof key.extension, "dxf");
    const uint32_t id = Host().FindFilterSettings(kFileTypeExport, &key);
    const FileTypeOptions* stored = id != 0 ? Host().GetFilterSettings(kFileTypeExport, id) : nullptr;
    if (stored != nullptr && stored->textFlag == 0) {
      options = OptionsFromText(stored->optionText);
      return true;
    }
  }
  return RunExportOptionsDialog(options) != 0;
}

// Writes the body into a new file beside `target` and moves it onto the
// target only once it is complete; a failed run leaves no file behind.
int16_t WriteFileFor(FileSpec target) {
  DxfStream& stream = Stream();
  FileSpec written = 0;
  int32_t status = Files().MakeTempFileSpec(target, &written);
  State().exportStarted = 1;
  if (status == 0) status = Files().CreateFile(written, kCreateFileReplace);
  if (status == 0) status = Files().SetFileCreatorAndType(written, FourCC("QZX8"), FourCC("TEXT"));
  if (status == 0) status = Files().OpenFile(written, kOpenForWriting, &stream.file);
  if (status != 0) {
    stream.lastError = int16_t(status);
  } else {
    status = WriteDxfBody();
    const int32_t closed = Files().CloseFile(stream.file);
    stream.file = 0;
    if (status == 0) status = closed;
    if (status == 0) {
      char path[1024] = {};
      status = Files().GetFileSpecPath(target, path, sizeof path);
      if (status == 0 && exportkit::MoveOntoTarget(written, path) == 0) status = kStatusRefused;
    }
    if (status != 0 && stream.lastError == 0) stream.lastError = int16_t(status);
  }
  if (status != 0 && written != 0) Files().DeleteFile(written);
  if (written != 0) Files().DisposeFileSpec(written);
  return int16_t(status);
}

// A choice of operating system the writer has no line ending for (a
// recorded 3, or anything outside 0 to 2) is refused, never written as a
// file without line breaks.
bool UsableOperatingSystem() {
  const int16_t os = State().options.os;
  if (os >= 0 && os <= 2) {
    SetOperatingSystem(os);
    return true;
  }
  Stream().lastError = kStatusRefused;
  return false;
}

}  // namespace

DxfExportOptions OptionsFromText(const char* text) {
  DxfExportOptions options{};
  const char* os = Host().FindOptionValue("OS", text);
  options.os = SameWord(os, "MAC") ? 0 : SameWord(os, "UNIX") ? 1 : 2;
  options.linesAsLines = SameWord(Host().FindOptionValue("lines", text), "asLines") ? 1 : 0;
  options.circlesAsCircles = SameWord(Host().FindOptionValue("circles", text), "asCircles") ? 1 : 0;
  options.reserved = 0;
  return options;
}

bool OptionsFromPathText(std::string_view text, DxfExportOptions* out) {
  std::string reduced;
  bool dropComma = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= '0' && c <= '9') || i + 1 == text.size()) {
      reduced.push_back(c);
    } else if (c == ',') {
      if (!dropComma) reduced.push_back(c);
      dropComma = !dropComma;
    }
  }
  int first = 0, second = 0, third = 0;
  char end = 0;
  if (std::sscanf(reduced.c_str(), "%d,%d,%d%c", &first, &second, &third, &end) != 3) return false;
  out->os = first == 1 ? 2 : first == 2 ? 1 : 0;
  out->linesAsLines = second == 1 ? 1 : 0;
  out->circlesAsCircles = third == 1 ? 1 : 0;
  return true;
}

int32_t ExportLayerCount(const FileRecord& record) {
  if (record.kind == kFileExportOrdinary) return Pages().GetLayerCount(Pages().GetCurrentPage());
  if (record.kind == kFileExportSelection) return 1;
  if (record.kind == kFileExportObjectList) return int32_t(ListedExportLayers(record.dataBlock).size());
  return 0;
}

LayerRef ExportLayerAt(const FileRecord& record, int32_t index) {
  if (record.kind == kFileExportSelection) return Pages().GetCurrentLayer();
  if (record.kind == kFileExportObjectList) {
    const std::vector<LayerRef> layers = ListedExportLayers(record.dataBlock);
    return index >= 1 && size_t(index) <= layers.size() ? layers[size_t(index) - 1] : 0;
  }
  return Pages().GetLayerByIndex(Pages().GetCurrentPage(), index);
}

bool LayerTakesPart(LayerRef layer) {
  return layer > 0 && Pages().IsLayerRestricted(layer) == 0 && Pages().IsLayerSpecial(layer) == 0 &&
         Pages().GetLayerVisible(Pages().GetCurrentPage(), layer) != 0;
}

uint8_t ExportDxfFile(FileRecord* record, const DxfExportOptions* replayed) {
  int16_t status = StartRun();
  if (status == kStatusOk && Host().IsShiftKeyDown() == 0 && !GetExportOptions(replayed)) {
    State().stopped = 1;
    status = kStatusRefused;
  }
  if (status == kStatusOk && !UsableOperatingSystem()) status = kStatusRefused;
  if (status == kStatusOk) status = WriteFileFor(record->fileSpec);
  DxfFreeBuffer();
  ExportState().groupBlocks = {};
  if (status != kStatusOk && Stream().lastError == 0 && State().stopped == 0) Stream().lastError = status;
  return status == kStatusOk && Stream().lastError == 0 ? 7 : 0;
}

int32_t ExportDxfToPath(const PathExportRecord* path) {
  int16_t status = StartRun();
  if (status == kStatusOk && path->optionTextSize != 0)
    OptionsFromPathText(std::string_view(PathExportOptionText(*path), path->optionTextSize), &State().options);
  if (status == kStatusOk && !UsableOperatingSystem()) status = kStatusRefused;
  FileSpec spec = 0;
  if (status == kStatusOk) status = int16_t(Files().NewFileSpec(&spec));
  if (status == kStatusOk) status = int16_t(Files().SetFileSpecPath(spec, path->path));
  if (status == kStatusOk) status = WriteFileFor(spec);
  if (spec != 0) Files().DisposeFileSpec(spec);
  DxfFreeBuffer();
  ExportState().groupBlocks = {};
  if (Stream().lastError != 0) return Stream().lastError;
  return status;
}

}  // namespace lm::cadbridge

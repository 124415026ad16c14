#include "dxf_import.h"

#include <string>

#include "dxf_entities.h"
#include "dxf_ids.h"
#include "dxf_page_fitting.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "sdk/draw_port.h"
#include "sdk/fourcc.h"
#include "sdk/host_globals.h"
#include "sdk/host_services.h"
#include "sdk/import_messages.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr int16_t kImportNameLimit = 256;
constexpr int32_t kOpenForReading = 5;
constexpr int16_t kWarn3D = 0x20, kWarnParallelLines = 0x40;

FileSystemService& ImportFiles() { return *Services().fileSystem; }
PageService& ImportPages() { return *Services().page; }

int16_t Fail(int16_t status) {
  Stream().lastError = status;
  return status;
}

// Lines up to one that reads "ENDSEC"; a file that ends first is bad data.
int16_t SkipSection() {
  std::string line;
  while (true) {
    const int16_t status = DxfReadString(line, kImportNameLimit);
    if (SameText(line, "ENDSEC")) return status == kStatusEndOfFile ? kStatusOk : status;
    if (status != kStatusOk) return Fail(status == kStatusEndOfFile ? kStatusBadData : status);
  }
}

int16_t HeaderStep() {
  const int16_t status = SkipSection();
  if (status != kStatusOk) return status;
  DxfImportState& s = Import();
  if (s.importScale != 1.0 || s.customScale != 0) s.trackBounds = 0;
  PageFitting();
  Host().UpdateProgress(5);
  s.progressDone = int16_t(s.progressDone + 5);
  return kStatusOk;
}

int16_t TablesOrBlocksStep(bool tables, int16_t* stop) {
  DxfImportState& s = Import();
  if (tables && s.placementDone == 0) PageFitting();
  const int16_t status = SkipSection();
  if (status != kStatusOk) return status;
  if (tables) {
    *stop = int16_t(Host().UpdateProgress(5));
    s.progressDone = int16_t(s.progressDone + 5);
  }
  return kStatusOk;
}

// The next group pair: its code and value; a code that cannot be read is bad data.
int16_t ReadPair(std::string& value) {
  int16_t code = 0;
  if (DxfReadGroupCode(&code) != kStatusOk) return Fail(kStatusBadData);
  return DxfReadString(value, kImportNameLimit);
}

int16_t ReadSections() {
  Host().SetProgressRange(0, 101);
  Import().trackBounds = 1;
  std::string value;
  int16_t code = 0;
  // A file whose first line is no group code 0 or 999 is not a DXF file.
  if (DxfReadGroupCode(&code) != kStatusOk || (code != 0 && code != 999)) return Fail(kStatusNotDxf);
  int16_t status = DxfReadString(value, kImportNameLimit);
  if (code == 0 && !SameText(value, "SECTION")) return Fail(kStatusNotDxf);
  // The first line of a file that stops after it is no section.
  if (status != kStatusOk) return Fail(kStatusBadData);
  int16_t stop = 0;
  while (status == kStatusOk && !SameText(value, "EOF")) {
    if (SameText(value, "SECTION")) {
      std::string name;
      if ((status = ReadPair(name)) != kStatusOk) break;
      if (SameText(name, "HEADER"))
        status = HeaderStep();
      else if (SameText(name, "TABLES"))
        status = TablesOrBlocksStep(true, &stop);
      else if (SameText(name, "BLOCKS"))
        status = TablesOrBlocksStep(false, &stop);
      else if (SameText(name, "ENTITIES"))
        status = ReadEntitiesSection(&stop);
      else
        status = SkipSection();
    }
    if (status == kStatusOk) {
      status = ReadPair(value);
      // The file may end right after its EOF line, with or without a break.
      if (status == kStatusEndOfFile && SameText(value, "EOF")) status = kStatusOk;
    }
  }
  // A file that ends before its EOF is incomplete.
  if (status == kStatusEndOfFile) status = Fail(kStatusBadData);
  if (status == kStatusOk && ModuleHostGlobals->hostContext != nullptr &&
      ModuleHostGlobals->hostContext->fontList != nullptr) {
    const int16_t checker = Host().FindToolByCode(FourCC("chck"));
    if (checker > 0) {
      uint32_t answer = 0;  // one byte answered in a zeroed 32-bit slot
      Host().SendToolMessage(checker, 0, TM_CHECK_IMPORT, &answer);
      if ((answer & 0xFF) != 0) {
        State().stopped = 1;
        status = Fail(kStatusStoppedByCheck);
      }
    }
  }
  Host().EndProgress();
  return status;
}

int16_t ApplyLayerVisibility() {
  const PageRef page = ImportPages().GetCurrentPage();
  const int32_t count = ImportPages().GetLayerCount(page);
  const auto& layers = Import().layers;
  for (int32_t i = 1; i <= count && i <= int32_t(layers.size()); ++i) {
    if (layers[size_t(i - 1)].visible != 0) continue;
    const int32_t status = ImportPages().SetLayerVisible(page, ImportPages().GetLayerByIndex(page, i), 0);
    if (status != 0) return int16_t(status);
  }
  return kStatusOk;
}

void Warn(int32_t stringId) {
  Host().ShowAlert(ToolString().FromResource(stringId), ToolString().FromResource(kHostStringOk), "", "");
}

// The document's layers as they were before the import: layer count and the
// first layer's name (which the first DXF layer takes over).
struct LayersBefore {
  int32_t count = 0;
  std::string firstName;
};

LayersBefore NoteLayers() {
  LayersBefore before;
  const PageRef page = ImportPages().GetCurrentPage();
  before.count = ImportPages().GetLayerCount(page);
  char name[256] = {};
  if (before.count > 0 && ImportPages().GetLayerName(ImportPages().GetLayerByIndex(page, 1), name, sizeof name) == 0)
    before.firstName = name;
  return before;
}

void RestoreLayers(const LayersBefore& before) {
  const PageRef page = ImportPages().GetCurrentPage();
  for (int32_t count = ImportPages().GetLayerCount(page); count > before.count && count > 1; --count)
    ImportPages().RemoveLayer(page, ImportPages().GetLayerByIndex(page, count));
  if (before.count > 0) {
    const LayerRef first = ImportPages().GetLayerByIndex(page, 1);
    ImportPages().SetLayerName(first, before.firstName.c_str());
    ImportPages().SetCurrentLayer(first);
  }
}

// A scale given in centimetres makes the document measure in them too.
void MeasureInCentimetres() {
  DocumentSetup setup{};
  if (Services().document->GetDocumentSetup(&setup) != 0) return;
  setup.units = kUnitsCentimetres;
  Services().document->SetDocumentSetup(&setup);
}

int16_t RunImport() {
  const LayersBefore before = NoteLayers();
  int16_t status = DxfFillBuffer();
  if (status == kStatusEndOfFile) status = Fail(kStatusNotDxf);  // an empty file
  if (status == kStatusOk) {
    status = ReadSections();
  }
  DxfImportState& s = Import();
  if (status == kStatusOk) {
    if (s.centreOrigin != 0)
      CentreOrigin();
    else if (s.trackBounds != 0)
      FitDocumentToBounds();
    if (s.scaleUnit == kStringCentimetre) MeasureInCentimetres();
    if (s.warningFlags & kWarn3D) Warn(kString3D);
    if (s.warningFlags & kWarnParallelLines) Warn(kStringParallelLines);
    return ApplyLayerVisibility();
  }
  if (s.objectCount <= 0 || State().stopped != 0) RestoreLayers(before);
  return status;
}

int16_t OpenDxfFile(const FileRecord& record) {
  DxfStream& stream = Stream();
  int32_t status = ImportFiles().OpenFile(record.fileSpec, kOpenForReading, &stream.file);
  if (status == 0) status = ImportFiles().GetFileLength(stream.file, &Import().fileLength);
  if (status == 0) {
    MemBlock probe = Host().AllocMemBlock(uint32_t(Import().fileLength) / 5 + 30000, 2);
    if (probe == nullptr || Host().GetMemError() != 0) status = kStatusOutOfMemory;
    if (probe != nullptr) Host().FreeMemBlock(probe);
  }
  if (status != 0 && stream.file != 0) {
    ImportFiles().CloseFile(stream.file);
    stream.file = 0;
  }
  if (status != 0) stream.lastError = int16_t(status);
  return int16_t(status);
}

}  // namespace

int32_t ImportDxf(FileRecord* record) {
  ResetDxfState();
  DxfStream& stream = Stream();
  int16_t status = DxfAllocBuffer(kStreamBufferSize);
  if (status == kStatusOk && RunImportOptionsDialog() == 0) {
    State().stopped = 1;
    status = Fail(kStatusNotDxf);
  }
  if (status == kStatusOk) {
    FixedRect page{};
    ImportPages().GetPageRect(ImportPages().GetCurrentPage(), &page);
    Import().pageWidth = page.right - page.left;
    Import().pageHeight = page.bottom - page.top;
    if (Import().pageWidth <= 0 || Import().pageHeight <= 0) status = Fail(kStatusNotDxf);
  }
  if (status == kStatusOk) status = OpenDxfFile(*record);
  if (status == kStatusOk) status = RunImport();
  if (stream.file != 0) ImportFiles().CloseFile(stream.file);
  stream.file = 0;
  DxfFreeBuffer();
  Import().layers.clear();
  if (status != kStatusOk) stream.lastError = status;
  return status;
}

}  // namespace lm::cadbridge

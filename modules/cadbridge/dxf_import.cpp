#include "dxf_import.h"
#include "dxf_services.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "dxf_blocks.h"
#include "dxf_entities.h"
#include "dxf_geometry.h"
#include "dxf_header.h"
#include "dxf_ids.h"
#include "dxf_layers.h"
#include "dxf_page_fitting.h"
#include "dxf_shared_paint.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "dxf_tables.h"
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

constexpr int32_t kOpenForReading = 5;

// Lines up to one that reads "ENDSEC"; a file that ends first is bad data.
int16_t SkipSection() {
  std::string line;
  while (true) {
    const int16_t status = DxfReadString(line, kDxfValueLimit);
    if (SameText(line, "ENDSEC")) return status == kStatusEndOfFile ? kStatusOk : status;
    if (status != kStatusOk) return FailImport(status == kStatusEndOfFile ? kStatusBadData : status);
  }
}

int16_t HeaderStep() {
  const int16_t status = ReadHeaderSection();
  if (status != kStatusOk) return status;
  DxfImportState& s = Import();
  if (s.importScale != 1.0 || s.customScale != 0) s.trackBounds = 0;
  PageFitting();
  ConvertPointSize();
  Host().UpdateProgress(5);
  s.progressDone = int16_t(s.progressDone + 5);
  return kStatusOk;
}

int16_t TablesOrBlocksStep(bool tables, int16_t* stop) {
  DxfImportState& s = Import();
  if (tables && s.placementDone == 0) PageFitting();
  const int16_t status = tables ? ReadTablesSection() : IndexBlocksSection(stop);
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
  if (DxfReadStructureCode(&code) != kStatusOk) return FailImport(kStatusBadData);
  return DxfReadString(value, kDxfValueLimit);
}

// A binary DXF file opens with a sentinel line that ends in these bytes
// (its first 8 bytes name the writer).
bool IsBinaryDxf() {
  constexpr std::string_view kSentinelEnd("Binary DXF\r\n\x1a\0", 14);
  const DxfStream& s = Stream();
  if (s.buffer == nullptr || s.bufferCount < int32_t(8 + kSentinelEnd.size())) return false;
  const char* bytes = static_cast<const char*>(s.buffer);
  return std::string_view(bytes + 8, kSentinelEnd.size()) == kSentinelEnd;
}

int16_t ReadSections() {
  if (IsBinaryDxf()) return FailImport(kStatusBinaryDxf);
  Host().SetProgressRange(0, 101);
  Import().trackBounds = 1;
  std::string value;
  int16_t code = 0;
  // A file whose first line is no group code 0 or 999 is not a DXF file.
  if (DxfReadGroupCode(&code) != kStatusOk || (code != 0 && code != 999)) return FailImport(kStatusNotDxf);
  int16_t status = DxfReadString(value, kDxfValueLimit);
  if (code == 0 && !SameText(value, "SECTION")) return FailImport(kStatusNotDxf);
  // The first line of a file that stops after it is no section.
  if (status != kStatusOk) return FailImport(kStatusBadData);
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
  if (status == kStatusEndOfFile) status = FailImport(kStatusBadData);
  if (status == kStatusOk && ModuleHostGlobals->hostContext != nullptr &&
      ModuleHostGlobals->hostContext->fontList != nullptr) {
    const int16_t checker = Host().FindToolByCode(FourCC("chck"));
    if (checker > 0) {
      uint32_t answer = 0;  // one byte answered in a zeroed 32-bit slot
      Host().SendToolMessage(checker, 0, TM_CHECK_IMPORT, &answer);
      if ((answer & 0xFF) != 0) {
        State().stopped = 1;
        status = FailImport(kStatusStoppedByCheck);
      }
    }
  }
  Host().EndProgress();
  return status;
}

void Warn(int32_t stringId) {
  Host().ShowAlert(ToolString().FromResource(stringId), ToolString().FromResource(kHostStringOk), "", "");
}

// One line per kind of entity that was passed over, and one for the paper
// space, so that nothing of the drawing goes missing without a word.
void ReportLeftOut() {
  const DxfImportState& s = Import();
  const auto say = [](int32_t count, const std::string& what) {
    const std::string text =
        std::to_string(count) + " " + what + (count == 1 ? " entity was" : " entities were") + " left out";
    Host().ShowAlert(text.c_str(), ToolString().FromResource(kHostStringOk), "", "");
  };
  for (const auto& [kind, count] : s.leftOut) say(count, kind);
  if (s.paperSpaceLeftOut > 0) say(s.paperSpaceLeftOut, "paper-space");
  if (s.recursiveInsertsLeftOut > 0) {
    const std::string text =
        std::to_string(s.recursiveInsertsLeftOut) + " INSERT" +
        (s.recursiveInsertsLeftOut == 1 ? " of a block inside itself was" : "s of a block inside itself were") +
        " left out";
    Host().ShowAlert(text.c_str(), ToolString().FromResource(kHostStringOk), "", "");
  }
}

// A drawing that names its units comes in at one unit an inch: the user
// hears how to import it at its true size with the dialog's own scale (drawing
// units an inch) and unit.
void ReportUnits(bool scaleChosen) {
  struct Unit {
    int16_t code;
    const char* name;
    double perInch;
    bool metric;
  };
  static constexpr Unit kUnits[] = {
      {2, "feet", 1.0 / 12, false},   {3, "miles", 1.0 / 63360, false}, {4, "millimetres", 25.4, true},
      {5, "centimetres", 2.54, true}, {6, "metres", 0.0254, true},      {7, "kilometres", 0.0000254, true},
      {9, "mils", 1000, false},       {10, "yards", 1.0 / 36, false},   {14, "decimetres", 0.254, true}};
  const DxfImportState& s = Import();
  if (scaleChosen) return;
  for (const Unit& unit : kUnits) {
    if (unit.code != s.header.insUnits) continue;
    char text[256];
    std::snprintf(text, sizeof text,
                  "The drawing's units are %s; it was imported at one unit an inch. For its true size, import it "
                  "at %.10g units an inch (--set %d:%d=%.10g --set %d:%d=%d)",
                  unit.name, unit.perInch, kImportDialogId, kItemScale, unit.perInch, kImportDialogId, kItemUnit,
                  unit.metric ? 2 : 1);
    Host().ShowAlert(text, ToolString().FromResource(kHostStringOk), "", "");
  }
}

// The document's layers as they were before the import: layer count, the
// first layer's name (which the first DXF layer takes over) and the objects
// each layer held.
struct LayersBefore {
  int32_t count = 0;
  std::string firstName;
  std::vector<int32_t> objects;
};

LayersBefore NoteLayers() {
  LayersBefore before;
  const PageRef page = Pages().GetCurrentPage();
  before.count = Pages().GetLayerCount(page);
  char name[256] = {};
  if (before.count > 0 && Pages().GetLayerName(Pages().GetLayerByIndex(page, 1), name, sizeof name) == 0)
    before.firstName = name;
  for (int32_t l = 1; l <= before.count; ++l)
    before.objects.push_back(Pages().GetObjectCount(Pages().GetLayerByIndex(page, l)));
  return before;
}

// A failed import leaves nothing of itself: its objects go (each was put on
// top of its layer) and so do its layers.
void RestoreLayers(const LayersBefore& before) {
  const PageRef page = Pages().GetCurrentPage();
  for (int32_t l = 1; l <= before.count && l <= Pages().GetLayerCount(page); ++l) {
    const LayerRef layer = Pages().GetLayerByIndex(page, l);
    for (int32_t n = Pages().GetObjectCount(layer); n > before.objects[size_t(l - 1)]; --n)
      Host().DisposeObject(Pages().GetObjectByIndex(layer, n));
  }
  for (int32_t count = Pages().GetLayerCount(page); count > before.count && count > 1; --count)
    Pages().RemoveLayer(page, Pages().GetLayerByIndex(page, count));
  if (before.count > 0) {
    const LayerRef first = Pages().GetLayerByIndex(page, 1);
    Pages().SetLayerName(first, before.firstName.c_str());
    Pages().SetCurrentLayer(first);
  }
}

// Hands every object the import placed (each went on top of its layer) to `visit`.
template <typename Visit>
void ForEachImported(const LayersBefore& before, Visit&& visit) {
  const PageRef page = Pages().GetCurrentPage();
  for (int32_t l = 1; l <= Pages().GetLayerCount(page); ++l) {
    const LayerRef layer = Pages().GetLayerByIndex(page, l);
    const int32_t first = l <= before.count ? before.objects[size_t(l - 1)] + 1 : 1;
    for (int32_t n = first; n <= Pages().GetObjectCount(layer); ++n) visit(Pages().GetObjectByIndex(layer, n));
  }
}

// What a reading placed, in drawing units: every point, and unless a point
// lay beyond the page's range, the bounds of its objects (a text's body
// reaches beyond its insertion point) mapped back through the placement.
DrawingExtents PlacedExtents(const LayersBefore& before) {
  const DxfImportState& s = Import();
  DrawingExtents placed = s.pointsMet;
  if (s.outOfRange) return placed;
  const double perUnit = ToDouble(s.pointsPerUnit), h0 = double(s.originH) / 65536.0, v0 = double(s.originV) / 65536.0;
  const auto add = [&](Fixed h, Fixed v) {
    placed.Add((ToDouble(h) / perUnit - h0) * s.importScale, (v0 - ToDouble(v) / perUnit) * s.importScale);
  };
  ForEachImported(before, [&](ObjectRef object) {
    FixedRect box{};
    Host().GetObjectBoundsRect(&box, object);
    add(box.left, box.top);
    add(box.right, box.bottom);
  });
  return placed;
}

// How far an edge pair [low, high] moves to lie within [0, size]: not at
// all when it does, to the near edge when it sticks out on one side, to 0
// when it is larger than the size.
int64_t IntoRange(int64_t low, int64_t high, int64_t size) {
  if (low < 0) return -low;
  return high > size ? std::max(size - high, -low) : 0;
}

// A drawing fitted to the page lies on it: what the fitting could not
// foresee (texts are never smaller than a readable size, turned texts reach
// beyond their insertion points) is moved onto the page, the import's
// objects alone, by the least that brings them there.
void MoveOntoPage(const LayersBefore& before) {
  const DxfImportState& s = Import();
  FixedRect all{};
  bool any = false;
  ForEachImported(before, [&](ObjectRef object) {
    FixedRect box{};
    Host().GetObjectBoundsRect(&box, object);
    all = any ? FixedRect{std::min(all.top, box.top), std::min(all.left, box.left), std::max(all.bottom, box.bottom),
                          std::max(all.right, box.right)}
              : box;
    any = true;
  });
  if (!any) return;
  const Fixed h = SaturateToInt32(IntoRange(all.left, all.right, s.pageWidth));
  const Fixed v = SaturateToInt32(IntoRange(all.top, all.bottom, s.pageHeight));
  if (h != 0 || v != 0) ForEachImported(before, [&](ObjectRef object) { Host().MoveObjectBy(object, h, v); });
}

// Whether the header's extents hold every placed point.
bool HeaderCovers(const DxfHeaderValues& h, const DrawingExtents& placed) {
  const double slack = 1e-6 * std::max({1.0, h.extMax.x - h.extMin.x, h.extMax.y - h.extMin.y});
  return placed.minX >= h.extMin.x - slack && placed.minY >= h.extMin.y - slack && placed.maxX <= h.extMax.x + slack &&
         placed.maxY <= h.extMax.y + slack;
}

// The extents a further reading takes for the header's: those the entities
// reached when the header has none (or no header at all), and, when the
// drawing was fitted to the page past the header's (or the last reading's)
// extents, or reached beyond the page's range (also within header extents
// too large for the fitting to take), those and the header's together, so
// that every object lands on the page. None when the reading stands.
bool ExtentsToReadAgain(const LayersBefore& before, DrawingExtents* given) {
  const DxfImportState& s = Import();
  const bool unset = s.headerExtentsUnset && !s.extentsGiven;
  // The objects' bounds are walked only when they may be wanted.
  if (!unset && s.fitToPage != 1 && !s.outOfRange) return false;
  const DrawingExtents placed = PlacedExtents(before);
  if (!placed.any) return false;
  *given = DrawingExtents{};
  if (unset) {
    *given = placed;
    return true;
  }
  const bool covered = HeaderCovers(s.header, placed);
  if (s.outOfRange ? s.extentsGiven && covered : s.fitToPage != 1 || covered) return false;
  given->Add(s.header.extMin.x, s.header.extMin.y);
  given->Add(s.header.extMax.x, s.header.extMax.y);
  given->Add(placed);
  return true;
}

// Reads the file again from its start with the options the dialog gave.
int16_t ReadAgain(const DxfImportState& options, const DrawingExtents& given) {
  Import() = options;
  Import().extentsGiven = true;
  Import().givenExtents = given;
  DxfStream& stream = Stream();
  if (Files().SetFilePosition(stream.file, kFileFromStart, 0, nullptr) != 0) return FailImport(kStatusBadData);
  stream.bufferCount = stream.bufferPos = 0;
  stream.bytesRead = 0;
  const int16_t status = DxfFillBuffer();
  return status == kStatusOk ? ReadSections() : FailImport(kStatusBadData);
}

// A scale given in centimetres makes the document measure in them too.
void MeasureInCentimetres() {
  const HostUnitRecord* units = ModuleHostGlobals->unitRecords;
  if (units == nullptr) return;
  DocumentUnitRecord record{};
  if (Services().document->GetDocumentUnitRecord(&record) != 0) return;
  ApplyUnitRecord(units[kUnitRecordCentimetre], &record);
  Services().document->SetDocumentUnitRecord(&record);
}

int16_t RunImport() {
  const LayersBefore before = NoteLayers();
  int16_t status = DxfFillBuffer();
  if (status == kStatusEndOfFile) status = FailImport(kStatusNotDxf);  // an empty file
  // The dialog's options, for a second reading.
  const DxfImportState options = Import();
  if (status == kStatusOk) status = ReadSections();
  // Texts are laid out in whole points and turned about their corners, so
  // the extents a reading placed do not scale exactly with the fit: a third
  // reading takes in what the second still left off the page.
  constexpr int kReadingsAgain = 2;
  DrawingExtents given;
  // Extents that place the drawing as it lies need no reading again.
  for (int again = 0; status == kStatusOk && again < kReadingsAgain && ExtentsToReadAgain(before, &given); ++again) {
    if (TakeExtentsIfPlacedAlike(options, given)) continue;
    RestoreLayers(before);
    status = ReadAgain(options, given);
  }
  DxfImportState& s = Import();
  // Points clamped at the edge of the page's range would draw a different
  // drawing: refused, with a word on the options that fit it.
  if (status == kStatusOk && s.outOfRange) status = FailImport(kStatusTooLarge);
  if (status == kStatusOk) {
    if (s.centreOrigin != 0)
      CentreOrigin();
    else if (s.trackBounds != 0)
      FitDocumentToBounds();
    if (s.fitToPage == 1 && s.centreOrigin == 0) MoveOntoPage(before);
    MatchPageToExtent();
    if (s.scaleUnit == kStringCentimetre) MeasureInCentimetres();
    if (s.warningFlags & kWarn3D) Warn(kString3D);
    if (s.warningFlags & kWarnParallelLines) Warn(kStringParallelLines);
    if (s.scaledToFit) Warn(kStringScaledToFit);
    ReportLeftOut();
    ReportUnits(options.customScale != 0);
    return ApplyLayerVisibility();
  }
  RestoreLayers(before);
  return status;
}

int16_t OpenDxfFile(const FileRecord& record) {
  DxfStream& stream = Stream();
  int32_t status = Files().OpenFile(record.fileSpec, kOpenForReading, &stream.file);
  if (status == 0) status = Files().GetFileLength(stream.file, &Import().fileLength);
  if (status == 0) {
    MemBlock probe = Host().AllocMemBlock(uint32_t(Import().fileLength) / 5 + 30000, 2);
    if (probe == nullptr || Host().GetMemError() != 0) status = kStatusOutOfMemory;
    if (probe != nullptr) Host().FreeMemBlock(probe);
  }
  if (status != 0 && stream.file != 0) {
    Files().CloseFile(stream.file);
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
    status = FailImport(kStatusNotDxf);
  }
  if (status == kStatusOk) {
    FixedRect page{};
    Pages().GetPageRect(Pages().GetCurrentPage(), &page);
    Import().pageWidth = page.right - page.left;
    Import().pageHeight = page.bottom - page.top;
    if (Import().pageWidth <= 0 || Import().pageHeight <= 0) status = FailImport(kStatusNotDxf);
  }
  if (status == kStatusOk) status = OpenDxfFile(*record);
  if (status == kStatusOk) status = RunImport();
  if (stream.file != 0) Files().CloseFile(stream.file);
  stream.file = 0;
  DxfFreeBuffer();
  ReleaseSharedPaint();
  // The tables live for one import.
  Import().layers.clear();
  Import().lineTypes.clear();
  Import().lineTypePatterns.clear();
  Import().styles.clear();
  Import().blocks.clear();
  if (status != kStatusOk) stream.lastError = status;
  return status;
}

}  // namespace lm::cadbridge

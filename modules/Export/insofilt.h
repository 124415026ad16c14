// The writer: the filter object that writes the current drawing into the
// formats of the graphics filter kit's export filters.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "filterkit/export_table.h"
#include "format_table.h"
#include "message_filter.h"
#include "options.h"
#include "platform/library.h"

namespace lm::exporter {

class CExInsoFilt : public ShapeFilter {
 public:
  CExInsoFilt() = default;
  ~CExInsoFilt() override = default;

  // Registers the five formats and the module's preference block; 0.
  int32_t OnInit() override;
  InsoExportOptions* GetExportOptions() override { return &options; }
  // Stores the gate's 24 replacements (23 for the Illustrator format). 1.
  int32_t InstallHooks(exportkit::RestoreList* pool) override;
  // Runs the options dialog: nonzero when it was confirmed.
  virtual int32_t PromptForOptions();
  // A recorded kit export replayed, and one performed from its stored data
  // (a file record, and the option block after it for the Illustrator
  // format); see export_actions.h.
  int32_t OnActionPlay(ActionPlayRecord* play) override;
  int32_t OnActionPerform(const ActionPerformRecord* perform) override;
  // While the host records: the export just written becomes a step.
  void RecordExport(const FileRecord& record);

  // The structure of the drawing: kit layers, segments and regions. Each
  // answers 1 (the object operations 0, so the host goes on drawing).
  int32_t SetLayer(LayerInfo* layer, int32_t endFlag) override;
  int32_t BeginObject(ObjectRef object, void* value) override;
  int32_t EndObject(ObjectRef object, int32_t value) override;
  int32_t BeginGroup(int32_t id) override;
  int32_t EndGroup(int32_t value) override;
  int32_t OnSavePortState() override;
  int32_t OnMarkPortState() override;
  int32_t OnRestorePortState() override;
  // An image as a cell array; 1 whether or not it was written.
  int32_t DrawImage(DrawnImage* image) override;

  // The shapes, each after its attributes; all answer 1 (taken).
  int32_t ExDrawRoundRect(int32_t verb, const FixedRect* rect, Fixed cornerWidth, Fixed cornerHeight) override;
  int32_t ExDrawOval(int32_t verb, const FixedRect* rect) override;
  int32_t ExDrawRect(int32_t verb, const FixedRect* rect) override;
  int32_t ExDrawLine(const FixedPoint* from, const FixedPoint* to) override;
  int32_t FPDrawBezier(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count) override;
  int32_t FPDrawPolygon(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count) override;
  int32_t FPLowDrawPolygon(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count) override;
  int32_t FPLowDrawBezier(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count) override;
  // One path: the fill pass (a polygon, or a Bezier figure) and the frame
  // pass (a line, or an open Bezier path), as the verb asks.
  void WritePolygon(int32_t verb, const FixedPoint* points, int32_t count, bool isPolygon);
  // The path moved off by the drawing state's pen offset (the host's
  // flattened outline, a polygon) when there is one, else as it is.
  void WriteOffsetPath(int32_t verb, const FixedPoint* points, int32_t count, bool isPolygon);

  // Text: DrawTextLine writes a run at the pen with the drawing state's
  // attributes and moves the pen on; the others answer as the gate expects.
  int32_t SetTextStyle(const void* run, const void* layout) override;
  int32_t DrawTextLine(void* context, int16_t dx, int16_t dy, const char* text, int32_t length, Fixed advance,
                       int32_t verb, int32_t flags) override;
  int32_t BeginText() override;
  int32_t EndText() override;

  // The run: nonzero when the output was written (or the dialog cancelled).
  int32_t Export(FileRecord* record, const uint8_t* block) override;
  bool LoadKitFilter(int32_t row);
  int32_t UnloadKitFilter();
  // 0 when written; else the kit's status or kNotWrittenResult.
  int32_t RunDocument(const char* path);
  int32_t WriteDocument(uintptr_t setup, const char* path, platform::HMODULE driver, const filterkit::FilterInfo* info);
  int32_t CountExportObjects();
  // The document's colours (at most 256, no separation records) in gLMColorTable.
  bool BuildColourTable();
  uint16_t InquireColourMode();
  // Appends the page's TIFF preview and the DOS EPS header to the output.
  void WriteTiffPreview(const char* path, bool tiff);

  FileRecord* fileRecord = nullptr;
  platform::HMODULE driverModule = nullptr;
  platform::HMODULE filterModule = nullptr;
  uintptr_t setupHandle = 0;
  void* colorTableH = nullptr;
  int32_t layerCounter = 0;
  int32_t pageCount = 0;
  int32_t pageNumber = 0;
  int16_t objectTotal = 0;
  int16_t objectsDone = 0;
  int16_t textSize = 0;
  int32_t textHeight = 0;
  char openLayerName[256] = {};
  char filterPath[512] = {};
  int32_t imageFlag = 0;  // 1: the format holds no bitmaps; 2: an image was left out
  InsoExportOptions options;

 private:
  bool WritesOnePage() const;
  void WriteHeaderItems(filterkit::KitInterface* kit, const char* path);
  // False when mode 0 has no colour table: the picture then stays empty.
  bool WriteColourTable(filterkit::KitInterface* kit);
  void WritePages(filterkit::KitInterface* kit);
  // The corners P (min x, min y), R (max x, min y) and Q (max x, max y).
  static void MakeCellFrame(const FixedRect& rect, Fixed out[6]);
  void BeginCellArray(const Fixed frame[6], int32_t height, int32_t width, int16_t code);
  // The image's corners in points: first cell, end of the first row, last cell.
  void ImageFrame(const DrawnImage& image, Fixed frame[6]) const;
  void WriteCellRows(const Fixed frame[6], int32_t rows, int32_t width, const uint8_t* cells, int16_t code);
  void EndCellArray();
};

// The dialect of the attribute writers: the Illustrator one for format 1.
inline constexpr uint16_t kDialectBasic = 1;
inline constexpr uint16_t kDialectIllustrator = 2;
extern uint16_t gExportDialect;
// Mode 0's colour table: up to 256 entries in the writer's colorTableH.
extern RGBColor16* gLMColorTable;
extern int32_t gLMNumColors;

// Run results besides the kit's statuses.
inline constexpr int32_t kKitOutOfMemoryResult = 0x309;
inline constexpr int32_t kNotWrittenResult = -1;  // the output was never opened

void WriteNumberItem(filterkit::KitInterface* kit, int16_t item, int32_t value);
void WriteTextItem(filterkit::KitInterface* kit, int16_t item, const char* text);
// The text after the last separator that has a character after it.
const char* FileNamePart(const char* path);
// The output's name as the title of a document without one: what follows
// the path's last '/' or ':'; null without either or for 256 characters or more.
const char* TitleFromPath(const char* path);
// "dd/mm/yy hh:mm " in local time.
std::string CreationDateText(std::time_t when);

// The DOS EPS header, 32 bytes over the start of the output: where the
// PostScript and the TIFF preview lie. 0 when written.
inline constexpr uint32_t kDosEpsMagic = 0xC6D3D0C5;
inline constexpr int32_t kEpsHeaderSize = 32;
int32_t WriteEpsPreviewHeader(FileRef file, int32_t tiffStart);

// The bounds of the object being drawn (the fills' reference point).
extern FixedRect gObjectBounds;
// Port states saved and not yet restored; module state kept across runs.
extern int16_t gRegionDepth;
// 1 while the host draws the outline of a clipping region: no attributes.
extern uint8_t gPRS;

// Makes the writer of a message and makes it the current filter; null when
// memory runs out.
CExInsoFilt* NewExInsoFilt();

// Registers one format row with the host through the filter.
void RegisterFormat(MessageFilter& filter, int32_t row);
// The path of the row's kit filter: the host's folder, the kit folder, the
// filter file.
std::string KitFilterPath(const FormatRow& row);
// Whether the row's kit filter is installed (its file loads as the kit's
// library): a format without its writer is not offered, as the host would
// list it and every export to it would then be refused.
bool IsKitFilterInstalled(const FormatRow& row);
// Sets the tool data block and the preference block 'exrk'.
void InitPreferences();

inline constexpr uint32_t kPrefOwner = 0x6578726B;  // 'exrk'
inline constexpr uint32_t kPrefVersion = 0x700;
inline constexpr uint32_t kToolDataSize = 284;

}  // namespace lm::exporter

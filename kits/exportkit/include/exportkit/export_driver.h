// The export driver: the course of one export (options, output object, the
// pages with progress, cleanup in every case) and the operations through
// which a page's content reaches a writer.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "exportkit/errors.h"
#include "exportkit/filter.h"
#include "exportkit/option_rules.h"
#include "sdk/draw_port.h"
#include "sdk/matrix.h"
#include "sdk/procs/documents_types.h"

namespace lm {
struct View;
}

namespace lm::exportkit {

struct TextRunRecord;
class RunLinkTable;

// The pen a stroke is written with, in output units.
struct PenRecord {
  double width;  // 0 below 0.01
  int32_t join;  // 0 round, 1 bevel, 2 miter; -1 without width
  int32_t cap;   // 0 round, 1 square, 2 butt; -1 without width
  double miterLimit;
  int32_t reserved[2];
};

// Paint modes of a drawing call (PaintModeFromFlags).
enum PaintMode : int32_t {
  kPaintNone = 0,
  kPaintClip = 1,
  kPaintFill = 2,
  kPaintPenFill = 3,
  kPaintFillStroke = 4,
  kPaintStroke = 5,
  kPaintEnd = 6,
  kPaintClipCollect = 7,
};

// Bits of ExFilter::PaintPath.
enum PaintBits : int32_t {
  kPaintBitStroke = 1,
  kPaintBitFillWinding = 2,
  kPaintBitClose = 4,
  kPaintBitNoPaint = 8,
  kPaintBitFillEvenOdd = 16,
};

int32_t PaintModeFromFlags(int32_t flags, int32_t clipActive);
// The drawing state's view and object transformations combined; 0 and two
// identities when none applies.
int32_t GetCurrentTransform(TransformRecord* out);
void GetPenAttributes(PenRecord* record, double outputScale);

// A glyph as a writer keeps its outline for reuse: one character of one
// font, style and size, drawn under one transformation (in output units).
struct GlyphKey {
  int16_t font;
  uint8_t style;
  uint8_t code;
  Fixed size;
  double matrix[6];  // a, b, c, d, e, f
  bool operator<(const GlyphKey& other) const;
};

// The host's procedure that draws a text run as glyph outlines.
using TextRunProc = int32_t (*)(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance,
                                int32_t word, int32_t flags);

// The first fields of every writer's options record.
struct ExportOptionsHeader {
  int16_t resolution;
  int16_t colourModel;
  int16_t unused;
  int32_t textOption;
  int32_t structureMarks;
  int32_t renderWord;
  int32_t renderVariant;
  int32_t singlePage;
  int32_t selectionOnly;
};

// The output object of one export run.
class ExportDocument {
 public:
  virtual ~ExportDocument() = default;
  virtual int32_t BeginDocument() = 0;
  virtual int32_t BeginPage(int32_t pageIndex, FileRecord& record, uintptr_t* pageContext) = 0;
  virtual int32_t EndPage(int32_t pageIndex, uintptr_t pageContext) = 0;
  virtual int32_t EndDocument() = 0;
  virtual void AbortDocument() = 0;
  virtual void ReleasePageData(uintptr_t* pageContext) { *pageContext = 0; }
  virtual int32_t ExportsAllPages() { return 1; }
  virtual int32_t PageProgressTotal() { return 0; }
};

// What the structure marks announce of an object.
struct ObjectMarkRecord {
  ObjectRef object;
  int32_t kind;
  int32_t depth;
};

// True when the record names a target whose place the file system does not
// know (TestFileSpec answers 0, or a negative byte): the export makes no
// folders there, and its options dialog offers none.
bool TargetHasNoFolder(const FileRecord& record);

class ExFilter : public LmFilter {
 public:
  ExFilter() = default;
  ~ExFilter() override;

  int32_t RegisterExportType(FileTypeRecord& record) override;
  int32_t Export(FileRecord& record, const void* optionData) override;

  virtual ExportOptionsHeader* GetOptions() = 0;
  virtual ExportDocument* CreateOutput(FileRecord& record) = 0;
  virtual int32_t BeginExport();
  virtual int32_t EndExport();
  // The writer puts the gate's hooks it wants into the host's port (LmGate).
  virtual int32_t InstallHooks(RestoreList& /*list*/) { return 1; }
  virtual int32_t CreateView();
  virtual int32_t ExportObjects(int32_t pageIndex);
  virtual int32_t SaveGraphicsState() { return 1; }
  virtual int32_t RestoreGraphicsState() { return 1; }
  virtual int32_t SetPageTransform(double /*a*/, double /*b*/, double /*c*/, double /*d*/, double /*e*/, double /*f*/) {
    return 1;
  }
  virtual int32_t EndPageContent() { return 1; }
  // --- what the gate hands on (nonzero from a query: the host draws it itself)
  virtual int32_t AnswerTextQuery(uintptr_t /*a*/, int32_t /*b*/) { return 1; }
  virtual int32_t AnswerStateQuery() { return 1; }
  virtual int32_t AnswerStrokeQuery(int32_t /*closeFlag*/) { return 1; }
  virtual int32_t AnswerModeQuery(int32_t /*word*/) { return 1; }
  virtual int32_t DrawPath(int32_t curved, int32_t flags, const DoublePoint* points, const int32_t* counts,
                           int16_t subpaths);
  // DrawPath offers a path of one subpath whole before it walks it (the
  // host's points; `matrix` null when no transformation applies), after the
  // paint and pen are set. Nonzero: the writer wrote it, and DrawPath answers 1.
  virtual int32_t TakeSinglePath(int32_t /*mode*/, int32_t /*curved*/, int32_t /*flags*/, const DoublePoint* /*points*/,
                                 int32_t /*count*/, const Matrix* /*matrix*/) {
    return 0;
  }
  // A pen whose width and height differ (a calligraphic nib, turned by the
  // pen angle) is the unit pen seen through `nib`, in output coordinates:
  // between the two the writer draws what it is given under that matrix,
  // and DrawPath hands it the path in the nib's coordinates and a pen one
  // unit wide. 0: the writer cannot, and the path is stroked with the pen's
  // width.
  virtual int32_t BeginNibTransform(const Matrix& /*nib*/) { return 0; }
  virtual int32_t EndNibTransform() { return 1; }
  // Paints the path DrawPath walked, in a mode of PaintModeFromFlags, with
  // the kept close flag; DrawPath answers what this answers.
  virtual int32_t PaintWalkedPath(int32_t mode, int32_t closeFlag);
  virtual int32_t RectPath(const FixedRect& rect, int32_t paintBits);
  virtual int32_t MoveTo(const DoublePoint& /*point*/) { return 1; }
  virtual int32_t LineTo(const DoublePoint& /*point*/) { return 1; }
  virtual int32_t CurveTo(const DoublePoint& /*c1*/, const DoublePoint& /*c2*/, const DoublePoint& /*end*/) {
    return 1;
  }
  virtual int32_t PaintPath(int32_t /*paintBits*/) { return 1; }
  virtual int32_t ClipPath(int32_t /*evenOdd*/) { return 1; }
  // Keeps the line's text scale for the runs that follow; 0: the host draws the line.
  virtual int32_t TextLine(int16_t word, int32_t a, int32_t b, const TextLineRecord* line, int32_t c);
  virtual int32_t SetPenForMode(int32_t mode, int32_t noPen);
  virtual int32_t SetPaintForMode(int32_t mode);
  virtual int32_t SetPen(const PenRecord* /*pen*/) { return 1; }
  virtual int32_t SetColor(int16_t /*kind*/, const ColorRecord& /*color*/, int32_t /*stroke*/) { return 1; }
  virtual int32_t BeginClip(int32_t* state);
  virtual int32_t FlushClip();
  virtual int32_t EndClip(int32_t state);
  // An object drawn through its transparency object (the port's steps 0, 1
  // and 2); writers without masks draw both drawings as they come.
  virtual int32_t TransparencyStep(int32_t /*step*/) { return 0; }
  virtual int32_t DrawImage(const PixelMapRecord* /*image*/, int32_t /*v*/, int32_t /*h*/,
                            const uint8_t* /*colorTable*/, const PixelMapRecord* /*mask*/, int16_t /*mode*/) {
    return 1;
  }
  // A run the writer takes as characters: its TextRunRecord reaches DrawText.
  virtual int32_t DrawTextRun(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance,
                              int32_t word, int32_t flags);
  // The run's text (NUL-terminated, a copy of the host's), its record, the
  // pen, and the options' text option.
  virtual int32_t DrawText(const char* /*text*/, const TextRunRecord& /*record*/, const PenRecord& /*pen*/,
                           int32_t /*textOption*/) {
    return 1;
  }
  // A run in a double-byte script set vertically: moves its start and turns
  // its transformation for the writer.
  virtual void PlaceVerticalText(void* context, const char* text, int32_t length, double size, double* x, double* y,
                                 double* hs, double* vs, TransformRecord* transform);
  // Keeps the host's line values for the runs that follow; 0 passes the
  // call on to the host.
  virtual int32_t SaveResolution(int32_t font, int16_t size, uint8_t style, int32_t resolution);
  // The link text of the run `key` of text object `object`, or null; one
  // table is kept, for the object asked last.
  const char* TextRunsForObject(ObjectRef object, uint32_t key);
  virtual int32_t SpareDrawHook(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
  // Nonzero when the run the host is about to draw (at the pen, or at
  // (h, v) when either is nonzero) lies wholly outside the page being drawn.
  int32_t RunLiesOffPage(int16_t h, int16_t v, const char* text, int32_t length);
  // Asks AnswerStrokeQuery whether the writer paints this path itself, with
  // the path's close flag (1 when every subpath of two or more points ends at
  // its first point); answers the writer's answer.
  int32_t AskPathPaint(const DoublePoint* points, const int32_t* counts, int16_t subpaths);
  // The advance of `text` in the drawing state's font and size at `style`;
  // the run RunLiesOffPage just measured is not measured again.
  Fixed MeasureRun(const char* text, int32_t length, int16_t style);
  // --- glyph reuse: a writer that answers ReusesGlyphs with nonzero gets
  // each distinct glyph of a page's filled text once, as the paths between
  // BeginGlyph and EndGlyph (the glyph at the origin, under the run's
  // transformation), and then PlaceGlyph, in the run's paint, every time it
  // shows. The cost of text then follows its distinct glyphs.
  virtual int32_t ReusesGlyphs() { return 0; }
  // The writer's number for the glyph whose outline follows.
  virtual int32_t BeginGlyph(const GlyphKey& /*key*/) { return 0; }
  virtual void EndGlyph() {}
  // The glyph moved by (dx, dy) output units.
  virtual int32_t PlaceGlyph(int32_t /*glyph*/, double /*dx*/, double /*dy*/) { return 1; }
  // Draws the run glyph by glyph as above; 0 when the run is not one to
  // draw that way (stroked or clipping text, double-byte text, a run that
  // gives its own advance) and the host is to draw it whole.
  int32_t DrawRunByGlyphs(TextRunProc host, void* context, int16_t h, int16_t v, const char* text, int32_t length,
                          Fixed advance, int32_t word, int32_t flags);
  virtual int16_t OutputColorKind(int16_t kind);
  // Take the hooks out for a drawing of the writer's own, and put them back.
  void RestoreValues() { restoreList_.RestoreAll(); }
  void SaveValues() { InstallHooks(restoreList_); }
  virtual int32_t MarkPage(const PageRef* /*page*/, int32_t /*end*/) { return 1; }
  virtual int32_t MarkLayer(const LayerRef* /*layer*/, int32_t /*end*/) { return 1; }
  virtual int32_t MarkObject(const ObjectMarkRecord& /*record*/, int32_t /*end*/) { return 1; }
  virtual int32_t BeginPageObjects(PageRef /*page*/) { return 1; }
  virtual int32_t EndPageObjects(PageRef /*page*/) { return 1; }
  virtual int32_t EnterContainer(PageRef page, LayerRef layer);
  virtual int32_t LeaveContainer(PageRef page, LayerRef layer);
  // 0 when the writer took the object's beginning, else 3.
  virtual int32_t BeginObject(ObjectRef object, uintptr_t word);
  virtual int32_t EndObject(int32_t word1, ObjectRef object, int32_t word2);
  virtual int32_t OnObjectBegin(const ObjectMarkRecord& /*record*/, uintptr_t /*word*/) { return 0; }
  virtual int32_t OnObjectEnd(const ObjectMarkRecord& /*record*/, int32_t /*word*/) { return 0; }
  virtual double OutputScale();
  virtual FixedPoint OutputOrigin() { return FixedPoint{}; }
  virtual void BeginPages() {}
  virtual void EndPages() {}
  virtual int32_t ExportPage(FileRecord& record, ExportDocument& out, int32_t pageIndex);
  virtual void GetDefaultOptionString(FileTypeRecord& record);
  virtual int32_t RunOptionsDialog(const void* /*optionData*/) { return 1; }
  // The options the writer reads from a batch run's option text.
  virtual std::span<const OptionSpec> OptionSpecs() const { return {}; }
  virtual int32_t RenderPage(View* view, PageRef page, const FixedRect& rect);

  RestoreList& restoreList() { return restoreList_; }
  ExportDocument* output() const { return output_; }

 protected:
  uintptr_t pageContext_ = 0;
  ExportDocument* output_ = nullptr;
  PageRef page_ = kNoRef;
  FixedRect pageRect_{};  // of the page being drawn, in points
  // The glyphs the writer has for the page being drawn.
  std::map<GlyphKey, int32_t> glyphs_;
  double outputScale_ = 1.0;
  int32_t pageHeight_ = 0;
  int32_t insideObject_ = 0;
  int32_t objectDepth_ = 0;
  int32_t clipActive_ = 0;
  int32_t clipPending_ = 0;
  int32_t strokeClose_ = 0;
  View* view_ = nullptr;
  // A writer that sets this is asked AnswerStrokeQuery before each stroked
  // path is painted, with whether every subpath ends where it starts; the
  // close flag it keeps is what the painting closes with.
  bool asksPathPaint_ = false;
  RestoreList restoreList_;
  float textScale_ = 1.0f;
  // The line values a run's record carries: the top of the run's line and
  // the top of the next line, as the host gave them at the text setup.
  Fixed lineValueA_ = 0;
  Fixed lineValueB_ = 0;

 private:
  void ForgetRunLinks();
  bool StructureMarks();
  // The drawing's transformation in output units, or null for none.
  const Matrix* OutputMatrix(TransformRecord& t);
  void PathClip();
  void PathFill();

  int32_t savedPortMode_ = 0;
  uint32_t savedStateBits_ = 0;
  Fixed savedScaleX_ = 0x10000;
  Fixed savedScaleY_ = 0x10000;
  FixedPoint savedOrigin_{};
  bool portSaved_ = false;
  // The last run measured and its advance.
  struct MeasuredRun {
    std::string text;
    int16_t font = 0, style = 0;
    Fixed size = 0, advance = 0;
    bool valid = false;
  } measured_;
  RunLinkTable* runLinkTable_ = nullptr;
};

int32_t GetPageCount();
int32_t GetPageBounds(int32_t pageIndex, FixedRect* rect);
int32_t PageHasExportableLayer(int32_t pageIndex);

}  // namespace lm::exportkit

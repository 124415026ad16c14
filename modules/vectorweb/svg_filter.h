// The SVG export filter: options, the page run through the drawing-call gate
// and the element writers for paths, shapes, fills, strokes and clip groups.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "exportkit/image_cache.h"
#include "exportkit/markup.h"
#include "exportkit/record_array.h"
#include "htmlkit/page_slices.h"
#include "svg_driver.h"
#include "svg_images.h"
#include "svg_options.h"
#include "svg_text.h"

namespace lm::vectorweb {

struct PaintRecord {
  std::string strokeColor;
  std::string fillColor;
  double strokeWidth = 1.0;
  uint32_t lineCap = 1229;   // butt
  uint32_t lineJoin = 1230;  // miter
  double miterLimit = 4.0;
};

class SvgDocFile;

class CSvgFilt : public SvgExFilter {
 public:
  lm::exportkit::ExportTypeInfo TypeInfo() const override;
  lm::exportkit::ExportOptionsHeader* GetOptions() override { return &options_.header; }
  int32_t Export(lm::FileRecord& record, const void* optionData) override;
  lm::exportkit::ExportDocument* CreateOutput(lm::FileRecord& record) override;
  int32_t BeginExport() override;
  int32_t EndExport() override;
  // The export view, which has the host draw the texts SVG text cannot
  // show (TextNeedsImage) as pictures.
  int32_t CreateView() override;
  // A picture's coverage, unless it covers every pixel, as a mask that
  // opens a group for the picture: 1 without one, 2 with the group open,
  // 0 when its file failed.
  int32_t WriteCoverageMask(const lm::PixelMapRecord* mask, int32_t w, int32_t h, int32_t x, int32_t y,
                            const lm::Rect32& place, const std::string& transform);
  int32_t InstallHooks(lm::exportkit::RestoreList& list) override;
  int32_t RunOptionsDialog(const void* optionData) override;
  std::span<const lm::exportkit::OptionSpec> OptionSpecs() const override { return SvgOptionSpecs(); }
  // Text objects are written as SVG text when the object begins; the runs
  // that still reach the port (text that SVG text cannot show) are drawn by
  // the host as glyph outlines, which arrive as paths.
  int32_t AnswerTextQuery(uintptr_t, int32_t) override { return 1; }
  int32_t AnswerStateQuery() override;
  int32_t AnswerStrokeQuery(int32_t closeFlag) override;
  // The port's extra drawing call has no SVG form: taken, nothing drawn.
  int32_t SpareDrawHook(int32_t, int32_t, int32_t, int32_t, int32_t) override { return 1; }
  int32_t DrawPath(int32_t curved, int32_t flags, const lm::DoublePoint* points, const int32_t* counts,
                   int16_t subpaths) override;
  int32_t SupportsShapes() override { return 1; }
  int32_t ShapeRect(double x0, double y0, double x1, double y1, double angle, int32_t flags) override;
  int32_t ShapeCircle(const Point& centre, double r, int32_t flags) override;
  int32_t ShapeEllipse(const Point& centre, double rx, double ry, double angle, int32_t flags) override;
  int32_t ShapeLine(const Point& a, const Point& b, int32_t flags) override;
  int32_t ShapePolygon(const Point* points, int32_t count, int32_t flags) override;
  int32_t ShapePolyline(const Point* points, int32_t count, int32_t flags) override;
  int32_t MoveTo(const lm::DoublePoint& p) override;
  int32_t LineTo(const lm::DoublePoint& p) override;
  int32_t CurveTo(const lm::DoublePoint& a, const lm::DoublePoint& b, const lm::DoublePoint& e) override;
  int32_t PaintPath(int32_t bits) override;
  int32_t SetPen(const lm::exportkit::PenRecord* pen) override;
  int32_t SetColor(int16_t kind, const lm::ColorRecord& color, int32_t stroke) override;
  // An object with a link is drawn inside an "a" element; a text object is
  // written here as SVG text (its links belong to its runs).
  int32_t BeginPageObjects(lm::PageRef page) override;
  // A text the markup refused fails the page.
  int32_t EndPageObjects(lm::PageRef page) override;
  int32_t OnObjectBegin(const lm::exportkit::ObjectMarkRecord& record, uintptr_t word) override;
  int32_t OnObjectEnd(const lm::exportkit::ObjectMarkRecord& record, int32_t word) override;
  // Each distinct glyph of a page is one "path" in "defs", drawn with "use"
  // wherever it shows.
  int32_t ReusesGlyphs() override { return root_ != nullptr ? 1 : 0; }
  int32_t BeginGlyph(const lm::exportkit::GlyphKey& key) override;
  void EndGlyph() override;
  int32_t PlaceGlyph(int32_t glyph, double dx, double dy) override;
  int32_t TakeSinglePath(int32_t mode, int32_t curved, int32_t flags, const lm::DoublePoint* points, int32_t count,
                         const lm::Matrix* matrix) override;
  // A nib's path is a "path" whose transform is the nib's matrix.
  int32_t BeginNibTransform(const lm::Matrix& nib) override;
  int32_t EndNibTransform() override;
  int32_t BeginClip(int32_t* state) override;
  int32_t FlushClip() override;
  int32_t EndClip(int32_t state) override;
  int32_t TransparencyStep(int32_t step) override;
  // A picture the host draws: its pixels become a GIF or JPEG file beside
  // the SVG and an "image" element where the host places it.
  int32_t DrawImage(const lm::PixelMapRecord* image, int32_t v, int32_t h, const uint8_t* colorTable,
                    const lm::PixelMapRecord* mask, int16_t mode) override;
  // The JPEG quality and GIF palette from the options' image choices, the
  // page resolution from the screen's.
  void ApplyImageSettings();
  // Web buttons of the page, held back while the host drew it, written
  // last, above everything else: a picture of each look, swapped under the
  // pointer. Called once the page's drawing is done. 1 ok.
  int32_t WriteWebButtons();
  // Whether the export's target cannot have folders beside it.
  int32_t noFolders() const { return noFolders_; }

  SvgOptions& options() { return options_; }
  // The page's root element that the writers fill; set by the document file.
  void SetPageRoot(lm::exportkit::MarkupNode* root) { root_ = root; }
  const PaintRecord& paint() const { return paint_; }
  // The running clip-group number; never reset while the module is loaded.
  static uint32_t clipCounter;
  // The masks of the objects drawn through a transparency, innermost last.
  uint32_t maskCounter_ = 1;
  std::vector<uint32_t> maskNumbers_;
  // The running glyph number, unique within every file the module writes.
  static uint32_t glyphCounter;

 private:
  int32_t WritePointList(const Point* points, int32_t count, int32_t flags, uint32_t tag);
  int32_t WritePaintAttribute(bool stroke);
  int32_t WriteStrokeAttributes();
  void AppendPathData(const char* text) { pathData_ += text; }

  SvgOptions options_;
  PaintRecord paint_;
  std::string pathData_;
  lm::exportkit::MarkupNode* root_ = nullptr;
  int32_t savedResolution_ = 0;
  // The depths of the objects whose "a" is open, innermost last: an object
  // without a link inside a linked group does not close the group's link.
  std::vector<int32_t> linkDepths_;
  // The curve texts being drawn, with their depths: their links are on
  // characters, laid over the drawing once it is done.
  std::vector<std::pair<int32_t, lm::ObjectRef>> characterLinkTexts_;
  // Over each linked character an invisible area, an "a" per range of one link.
  int32_t WriteCharacterLinks(lm::ObjectRef object);
  bool capturing_ = false;
  // The transform of the path being drawn with a nib, else empty.
  std::string nibTransform_;
  std::string glyphPath_;
  // The glyphs without an outline (blanks), by number.
  std::vector<uint32_t> emptyGlyphs_;
  // Encodes the pixels as the options say (a slice's picture as the slicer
  // resolved it, under its name) and writes the file; *href its reference.
  int32_t WritePixels(lm::exportkit::LmImage& image, std::string* href,
                      const lm::htmlkit::SlicePicture* slice = nullptr);
  // What the slicer says of a picture placed exactly on one of the page's
  // slices; false for any other picture.
  bool AskSliceOf(const lm::PixelMapRecord& image, const lm::Rect32& place, lm::htmlkit::SlicePicture* out) const;
  int32_t WriteStoredGif(lm::ObjectRef object);
  // The parts of the page's link areas over `place`, in its own pixels.
  std::vector<SvgMapArea> AreasOver(const lm::Rect32& place);
  // The page's link areas: outlines and link texts in parallel.
  lm::exportkit::BlockArray areaPaths_{10, 10}, areaTexts_{10, 10};
  // The references of the pictures written, by the cache's owner tag.
  std::vector<std::string> pictureRefs_;
  std::vector<lm::ObjectRef> webButtons_;
  // The slicer's slices of the page being drawn.
  std::vector<lm::htmlkit::PageSlice> slices_;
  int32_t noFolders_ = 0;
  bool areasCollected_ = false;
  SvgTextWriter text_;
  bool objectFailed_ = false;
};

}  // namespace lm::vectorweb

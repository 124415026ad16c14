// The Drawing theme: the host's drawing port, view procedures and drawing
// state (sdk/draw_port.h), the drawing of pages, layers, lists and objects
// through them, and the raster the standard port paints into.
//
// What later themes and tests rely on:
// - Every drawing goes through context().drawPort and context().viewProcs,
//   so a module that patches a field receives that part of the drawing.
//   standardPort() is never patched; RestoreStandardPort() copies it back.
// - Objects are bracketed by BeginObjectDraw/EndObjectDraw; an object whose
//   BeginObjectDraw answers 0 is bracketed but its content is not drawn.
//   Objects with flag bit 8 (kObjectExcluded) or kObjectHidden are skipped.
// - The object's matrix is composed into the drawing state's object matrix
//   for the time of the object (members of groups compose in turn).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/document_model.h"
#include "host/draw_raster.h"
#include "sdk/draw_port.h"
#include "sdk/host_procs.h"
#include "sdk/image_records.h"
#include "sdk/services/render_service.h"
#include "sdk/services/view_draw_service.h"

namespace lm::host {

class Host;
class RasterTarget;
class PostScriptPage;
struct DcDrawing;

// One glyph outline: subpaths of cubic segments (4 points each), in points
// relative to the run's pen position, y growing downwards.
struct GlyphOutlines {
  std::vector<DoublePoint> points;
  std::vector<int32_t> counts;
  Fixed advance = 0;  // of the whole run
  // The face, size (points) and glyphs, pens from the run's own, a raster
  // that fits glyphs to its device draws instead of the outlines; no face
  // when the source gives only outlines.
  std::shared_ptr<platform::FontFace> face;
  double size = 0;
  std::vector<PlacedGlyph> glyphs;
};

// A run of text as the host draws it: where the pen starts (document points)
// and the characters with their style and colour.
struct TextRun {
  FixedPoint pen{};
  std::string text;
  int16_t font = 0;
  Fixed size = 12 << 16;
  int32_t style = 0;    // TextStyleBits
  InkRef ink = kNoInk;  // the run's own fill; kNoInk: the object's paint
  // The run's characters carry the misspelled mark: the width of the red
  // underline drawn under them; 0 for none.
  Fixed misspelledWidth = 0;
  // The run is one inline picture character: the text hook draws it.
  bool inlinePicture = false;
  // The run's style, when it carries the picture flag: the text hook is
  // told of the run also when it holds other characters.
  TextStyle pictureStyle{};
  // The line the run sits on (document points): its top and the top of the
  // line after it; both 0 for a run not laid out in lines.
  Fixed lineTop = 0;
  Fixed lineNextTop = 0;
};

class Drawing {
 public:
  explicit Drawing(Host& host);
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  HostContext& context() { return context_; }
  DrawState& state() { return state_; }
  DrawPortProcs& port() { return *context_.drawPort; }
  ViewProcs& viewProcs() { return *context_.viewProcs; }
  const DrawPortProcs& standardPort() const { return standard_; }
  const ViewProcs& standardViewProcs() const { return standardView_; }
  // Puts every field of the live port and view procedures back.
  void RestoreStandardPort();
  // The drawing state as it is between drawings.
  void ResetState();

  // --- drawing through the port (0 on success, -1 for an unknown reference)
  int32_t DrawPage(PageRef page, const FixedRect* area);
  // The listed layers of the page, in list order; layers not on the page are
  // passed over.
  int32_t DrawPageLayers(PageRef page, const std::vector<LayerRef>& layers);
  int32_t DrawLayer(PageRef page, LayerRef layer);
  int32_t DrawObjects(const std::vector<ObjectRef>& objects);
  int32_t DrawObject(ObjectRef object);
  // A text of no object (an open record's), drawn in its frame with the
  // object's inks as the pen and fill (black without a fill).
  int32_t DrawLooseText(const DrawingObject& object);
  // Asked before each object; false leaves the object out (the view's filter).
  void SetObjectFilter(ViewDrawFilter filter, void* data) {
    filter_ = filter;
    filterData_ = data;
  }
  ViewDrawFilter objectFilter() const { return filter_; }
  void* objectFilterData() const { return filterData_; }
  // Asked after the filter: how each object is drawn (ViewObjectDrawing).
  void SetObjectClassifier(ViewObjectClassifier classify, void* data) {
    classifier_ = classify;
    classifierData_ = data;
  }
  ViewObjectClassifier objectClassifier() const { return classifier_; }
  void* objectClassifierData() const { return classifierData_; }

  // While pages are drawn for output (a picture of a page rendered, or any
  // export: Tools::exporting) the layers that do not print are left out, as
  // a print leaves them out; on screen they show.
  void SetDrawingForOutput(bool on) { forOutput_ = on; }
  bool DrawsForOutput() const;

  // --- what the standard port paints into (null: nothing is painted)
  RasterTarget* raster() const { return raster_; }
  void SetRaster(RasterTarget* raster) { raster_ = raster; }
  // The PostScript page being written (draw_postscript.h), which takes what
  // objects write of their own; null otherwise.
  PostScriptPage* postScript() const { return postScript_; }
  void SetPostScript(PostScriptPage* page) { postScript_ = page; }
  // The patterns of the port's pattern inks.
  PortPatterns& patterns() { return patterns_; }

  // --- drag feedback (draw_feedback.cpp): the polylines drawn with the XOR
  // pen, in order, and the EndDragFeedback calls, so that what a drag showed
  // and erased can be seen afterwards.
  struct DragFeedback {
    std::vector<std::vector<FixedPoint>> xorPolylines;
    int32_t ends = 0;
    // The straight lines drawn with the XOR pen (DrawLine, LineTo), from and to.
    std::vector<std::vector<FixedPoint>> xorLines;
    // The rectangles ShowDragFeedback showed (top-left to bottom-right), and
    // whether the last one is still shown.
    std::vector<FixedRect> shown;
    bool showing = false;
    // The texts drawn with the XOR pen, each with the pen point it starts at
    // and its size in document units.
    struct Text {
      std::string text;
      FixedPoint at;
      Fixed size;
    };
    std::vector<Text> xorTexts;
    // The ends of those lines that got an arrowhead.
    std::vector<FixedPoint> xorArrowheads;
  };
  DragFeedback& dragFeedback() { return dragFeedback_; }

  // --- hooks to the themes that own text and glyphs
  // The runs of a text object. By default the object's text laid out in its
  // frame in the host's fonts (draw_text.h); without a source the object's
  // record is read as its characters, one run at the frame's top left.
  using TextRunSource = std::function<std::vector<TextRun>(const DrawingObject&)>;
  void SetTextRunSource(TextRunSource source) { textRuns_ = std::move(source); }
  // The outlines of a run, by default in the host's fonts; without a source
  // the standard text procedure delivers the run and draws no glyphs.
  using GlyphOutlineSource = std::function<bool(const TextRun&, GlyphOutlines&)>;
  void SetGlyphOutlineSource(GlyphOutlineSource source) { glyphs_ = std::move(source); }
  const GlyphOutlineSource& glyphOutlineSource() const { return glyphs_; }
  // The image of a paint object (kind 55). By default the image the host
  // keeps for the object (Images::PaintImage), else an ImageDoc pointer held
  // in the object's record, which must be a live image of the host.
  using PaintImageSource = std::function<const ImageDoc*(const DrawingObject&)>;
  void SetPaintImageSource(PaintImageSource source) { paintImages_ = std::move(source); }

  // The options records modules hand over for the renderings into image
  // documents (NewRenderProc), the last one in force.
  std::vector<std::unique_ptr<RenderOptionsRecord>>& renderOptions() { return renderOptions_; }

  // The text run being drawn by DrawTextRun (its style and position).
  const TextRun* currentRun() const { return currentRun_; }

  ViewDrawService& viewDrawService() { return viewDraw_; }
  RenderService& renderService() { return render_; }

  // What the drawing in progress is for: GetOutputMode, IsDraftDrawing and
  // IsHighQualityDrawing answer these (screen drawing by default).
  struct Quality {
    int32_t outputMode = 0;
    bool draft = false;
    bool highQuality = false;
  };
  Quality& quality() { return quality_; }
  // The drawings of BeginDrawToDC, innermost last (render.h).
  std::vector<std::unique_ptr<DcDrawing>>& dcDrawings() { return dcDrawings_; }

  // --- redirection by modules (draw_hooks.cpp): each begin keeps the live
  // record; the matching end copies it back whole.
  DrawPortProcs* BeginPortHooks();
  void RestoreDrawProcs();
  ViewProcs* BeginViewHooks();
  void EndViewHooks();
  int32_t SaveDrawingState();
  void RestoreDrawingState();

  // --- captures (draw_capture.cpp): while one is begun, the path shapes
  // drawn through the live port are recorded into it as a picture of
  // PictureShape records instead of being painted.
  // The paint a captured shape was drawn with, kept beside the picture
  // (which records only whether it was stroked or filled), one per shape.
  // A pen or fill of the port: its solid colour, or the pattern ink it
  // paints with (which leaves the port's colour as it was).
  struct CapturedInk {
    ColorRecord color;
    std::optional<PatternInk> pattern;
  };
  struct CapturedPaint {
    CapturedInk pen;
    CapturedInk fill;
    Fixed penWidth;
    DashRecord dash;  // a count of 0: solid
  };
  // A run of text drawn while a capture was begun: not part of the picture,
  // but made a text object of its own beside the shapes.
  struct CapturedText {
    size_t shapesBefore;  // how many shapes the capture held when it came
    std::string chars;
    FixedPoint at;  // the start of its baseline
    int16_t font;
    Fixed size;
    CapturedInk ink;  // the fill it was drawn with
  };
  // An RGB image drawn while a capture was begun, made a paint object of
  // its own where it stood.
  struct CapturedImage {
    size_t shapesBefore;
    size_t textsBefore;  // how many text runs came before it
    int32_t rows, columns;
    std::vector<uint8_t> pixels;  // rows of columns * channels bytes, interleaved
    std::vector<uint8_t> alpha;   // the coverage drawn with it, a byte a pixel, or none
    FixedRect box;
    int16_t mode = kModeRGB;  // grey, RGB or CMYK (ImageMode)
    int16_t channels = 3;
    // A port matrix that turns, slants or mirrors the image: the box is then
    // the pixels' own rectangle and the object takes the matrix.
    bool turned = false;
    Matrix place{};
  };
  struct Capture {
    std::vector<std::byte> picture;
    std::vector<CapturedPaint> paints;
    std::vector<CapturedText> texts;
    std::vector<CapturedImage> images;
    bool begun = false;
  };
  std::vector<std::unique_ptr<Capture>>& captures() { return captures_; }
  // An image's pixels stretched over `frame` (document points) through the
  // port, with its own transparency, `mask` (a grey image of its size, or
  // null) and `opacity` (0 ... 255) over them; 0, -1 for an image that
  // cannot be drawn, -108 when out of memory.
  int32_t DrawImageInFrame(const ImageDoc* image, const FixedRect& frame, const ImageDoc* mask, int32_t opacity);
  // The port's capture kind (SetCaptureKind): 3 while an export writer takes
  // the drawing, else 0.
  int32_t captureKind() const { return captureKind_; }
  void SetCaptureKind(int32_t kind) { captureKind_ = kind; }
  // The begun captures, innermost last.
  std::vector<Capture*>& capturing() { return capturing_; }

 private:
  int32_t DrawObjectContent(DrawingObject& object);
  int32_t DrawTextObject(const DrawingObject& object, int32_t flags);
  void DrawMisspelledUnderline(const TextRun& run);
  int32_t DrawPaintObject(const DrawingObject& object);
  // Open paths and arcs with their arrowheads (draw_arrowheads.cpp).
  int32_t DrawOpenPath(const DrawingObject& object, int32_t flags);
  // A Bezier path's points go to the port as the subpaths its gaps make.
  int32_t DrawCurvePoints(int32_t flags, const std::vector<DoublePoint>& points);
  void DrawArcArrowheads(const DrawingObject& object, int32_t flags, Fixed startAngle, Fixed arcAngle);
  void ApplyObjectStyle(const DrawingObject& object);
  // The object's content, through its transparency object's grey levels
  // when it has one and the drawing goes to a picture
  // (draw_transparency.cpp).
  int32_t DrawContentThroughTransparency(DrawingObject& object);
  // The object drawn by the standard port into pixels at the drawing's
  // resolution, handed to the live port as one picture over its bounds
  // (draw_as_pixels.cpp).
  int32_t DrawObjectAsPixels(DrawingObject& object);

  Host& host_;
  HostContext context_{};
  DrawState state_{};
  DrawPortProcs live_{};
  DrawPortProcs standard_{};
  ViewProcs liveView_{};
  ViewProcs standardView_{};
  ViewDrawService viewDraw_{};
  RenderService render_{};
  Quality quality_;
  std::vector<std::unique_ptr<DcDrawing>> dcDrawings_;
  RasterTarget* raster_ = nullptr;
  PostScriptPage* postScript_ = nullptr;
  bool forOutput_ = false;
  PortPatterns patterns_;
  DragFeedback dragFeedback_;
  ViewDrawFilter filter_ = nullptr;
  void* filterData_ = nullptr;
  ViewObjectClassifier classifier_ = nullptr;
  void* classifierData_ = nullptr;
  TextRunSource textRuns_;
  GlyphOutlineSource glyphs_;
  PaintImageSource paintImages_;
  const TextRun* currentRun_ = nullptr;
  PageRef page_ = kNoRef;
  std::vector<DrawPortProcs> portHooks_;
  std::vector<ViewProcs> viewHooks_;
  struct SavedState {
    DrawState state;
    int32_t resolution;
  };
  std::vector<SavedState> savedStates_;
  std::vector<std::unique_ptr<Capture>> captures_;
  int32_t captureKind_ = 0;
  std::vector<Capture*> capturing_;
  std::vector<std::unique_ptr<RenderOptionsRecord>> renderOptions_;
};

// The standard procedures (draw_standard_port.cpp, draw_view.cpp).
void FillStandardDrawPort(DrawPortProcs& port);
void FillStandardViewProcs(ViewProcs& view);
void FillViewDrawService(ViewDrawService& service);
void InstallDrawingProcs(HostProcs& procs);
void InstallCaptureProcs(HostProcs& procs);
// Objects made from captured drawings and pictures, as a host suite.
void PublishDrawingObjectsSuite(Host& host);
void InstallMetafileProcs(HostProcs& procs);     // draw_metafile.cpp
void InstallPictureProcs(HostProcs& procs);      // draw_pictures.cpp
void InstallFeedbackProcs(HostProcs& procs);     // draw_feedback.cpp
void InstallPreviewDataProcs(HostProcs& procs);  // draw_preview_data.cpp
// Keeps a polyline the port draws with the XOR pen (draw_feedback.cpp).
void NoteXorPolyline(int32_t penMode, int32_t verb, const FixedPoint* points, int32_t count);
// Keeps a straight line the port draws with the XOR pen (draw_feedback.cpp).
void NoteXorLine(int32_t penMode, const FixedPoint& from, const FixedPoint& to);
void NoteXorArrowhead(int32_t penMode, const FixedPoint& at);
void NoteXorText(int32_t penMode, const char* text, int32_t length, const FixedPoint& at, Fixed size);
void InstallShapePictureProcs(HostProcs& procs);  // draw_shape_pictures.cpp
// The frame of a picture of drawn shapes (the bounds of its points); none for
// a block that is not one or holds no point.
std::optional<FixedRect> ShapePictureFrame(const void* picture);

// The fill and pen flags an object is drawn with (PathFlag bits).
int32_t ObjectPaintFlags(const DrawingObject& object);
// The points in doubles, as the port takes them.
std::vector<DoublePoint> ToDoubles(const std::vector<FixedPoint>& points);

}  // namespace lm::host

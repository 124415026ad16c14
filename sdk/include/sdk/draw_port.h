// The host's drawing port and view procedures, the drawing state and the host
// context that leads to them.
//
// The host draws every page, layer, list and object only by calling through
// the procedure fields of the current port (HostContext::drawPort) and of the
// view procedures (HostContext::viewProcs). A module that stores a procedure
// of its own into a field receives that part of the host's drawing; it hands a
// call back by calling the procedure it replaced (or the one in
// HostGlobals::standardDrawPort), and puts the old value back when done.
//
// Layering of the port. The host draws an object with the primitive
// procedures (DrawRect, DrawOval, DrawLine, ...) or straight away with the
// shape procedures DrawPolygonPaths / DrawBezierPaths. The standard primitive
// procedures turn their figure into a shape; the standard shape procedures
// hand the fill and then the stroke of the shape, as two calls, to the path
// procedures DrawPolyPath / DrawCurvePath, which paint. So a module hooking
// the shape procedures sees one call per shape with all paint bits, and one
// hooking the path procedures sees fills and strokes apart.
//
// Coordinates. FixedPoint is (v, h); the port's double pairs (DoublePoint)
// are horizontal first. Path coordinates are document points before the
// drawing state's transformations; the port applies the object matrix (when
// `transformed`), then the view matrix (when `viewTransformed`), then its
// own scale and origin.
//
// Offsets in the comments are the byte positions of the fields in the
// original 32-bit records (110 four-byte slots for the port). Nobody reads
// these records at raw offsets; the numbers only name the slots, and one test
// checks that no two members claim one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/matrix.h"
#include "sdk/procs/documents_types.h"
#include "sdk/records.h"

namespace lm {

struct FillGeometry;
struct ImageDoc;
struct RenderSession;

// A point of the port's path procedures: horizontal first.
struct DoublePoint {
  double h;
  double v;
  friend bool operator==(const DoublePoint&, const DoublePoint&) = default;
};
static_assert(sizeof(DoublePoint) == 16);

// Paint flags of the path and shape procedures.
enum PathFlag : int32_t {
  kPathStroke = 0x1,
  kPathFill = 0x2,
  kPathPenFill = 0x8,  // fill with the pen's colour
  kPathClip = 0x80,
};

// Verbs of the primitive procedures (DrawRect, DrawOval, ...): 1 frame,
// 2 fill, 3 fill and frame, 0x80 clip to the figure.
enum ShapeVerb : int32_t {
  kVerbFrame = 1,
  kVerbFill = 2,
  kVerbFillFrame = 3,
  kVerbClip = 0x80,
};

// Pen modes (SetPenMode).
enum PenMode : int32_t {
  kPenCopy = 8,
  kPenXor = 10,
};

// A dash: a scale (1.0), the count and up to 14 lengths (16.16 points).
struct DashRecord {
  Fixed scale;
  int32_t count;
  Fixed lengths[14];
};
static_assert(sizeof(DashRecord) == 64);

// The pixel-map descriptor handed to DrawPixmap: 14 words.
struct PixelMapRecord {
  int32_t source;  // the image's identity word, passed through
  int32_t top;     // bounds in pixels
  int32_t left;
  int32_t bottom;
  int32_t right;
  int32_t mode;  // ImageMode
  int32_t rowBytes;
  int32_t pixelStep;  // bytes from one pixel to the next within a row
  int32_t planeStep;  // bytes from one channel of a pixel to the next
  const uint8_t* baseAddr;
  int32_t reserved[4];
};

// DrawTextLine's line record: its fourth word points at the line's 16.16 scale.
struct TextLineRecord {
  int32_t words[3];
  const Fixed* scale;
};

// The state the port draws with. Modules read and write its fields in place;
// the field order is the host's (32-bit positions beside the known ones).
// The style of one text run, as the port's SetTextRunStyle gets it before
// the run is set up and drawn. Its size comes first, so that a record of
// another layout is told apart.
struct TextRunStyleRecord {
  uint32_t recordSize;  // sizeof(TextRunStyleRecord)
  int16_t font;
  uint8_t styleBits;  // TextStyleBits
  uint8_t reserved;
  int16_t size;           // whole points
  uint16_t sizeFraction;  // the size's fraction, the low half of its 16.16
  InkRef ink;             // the run's own ink; kNoInk: the object's fill
  // The run's scale: horizontal and vertical numerators, then denominators.
  int16_t scaleNumerator[2];
  int16_t scaleDenominator[2];
};

struct DrawState {
  uint8_t viewTransformed;  // the view matrix applies
  uint8_t pad1[3];
  Matrix viewMatrix;
  uint8_t transformed;  // +44: the object matrix applies
  uint8_t pad45[3];
  Matrix objectMatrix;  // +48
  Fixed penWidth;       // +240
  Fixed penHeight;      // +244
  Fixed flatness;       // +260: 0 = no flattening
  uint8_t dashOn;       // +264
  uint8_t pad265[3];
  DashRecord dash;      // +268
  uint8_t passThrough;  // +332: nonzero hands shapes back to the host's own procedures
  uint8_t pad333[3];
  int32_t penJoin;   // +344: 0 round, 1 bevel, 2 miter
  int32_t penCap;    // +348: 0 round, 1 square, 2 butt
  Fixed miterLimit;  // +352
  int16_t font;      // +360: the font number
  int16_t pad362;
  int32_t textStyle;        // +368: style bits
  int32_t mode;             // +380: drawing mode; 1 plain, above 25 handed back to the host
  int32_t fillRule;         // +440: 0 even-odd, other values nonzero winding
  int16_t penInkOn;         // +444
  uint16_t penStateFlags;   // +446: DrawStateChange bits
  int32_t penInkKind;       // +460: the pen ink's type, 1 solid
  ColorRecord penColor;     // +468
  int16_t fillInkOn;        // +600
  uint16_t fillStateFlags;  // +602: DrawStateChange bits
  int32_t fillInkKind;      // +616: the fill ink's type, 1 solid
  ColorRecord fillColor;    // +624
  uint8_t answerByte;       // +900: nonzero answers the query procedures "draw it yourself"
  uint8_t pad901[3];
  Fixed textScaleH;         // +968: 16.16, 0 or 0x10000 = 1
  Fixed textScaleV;         // +972
  uint8_t effectByte;       // +992: nonzero while a stroke effect draws
  uint8_t accurateStrokes;  // +1048
  uint8_t pad1050[2];
  ObjectRef currentObject;  // +1176: the object being drawn, -1 outside objects
  uint32_t flags;           // +1224: DrawStateFlag bits
  // Fields without a known position.
  Fixed fontSize;      // 16.16 points
  Fixed sizeFactor;    // 0: none
  Fixed textFactor;    // 0: none
  int32_t scriptWord;  // bit 4: vertical double-byte setting
  int32_t metrics[3];  // integer metrics of the current font
  int32_t penMode;     // PenMode
  // The current object's stroke: 0 none, 1 a plain pen, 2 a stroke of
  // another kind (drawn in parts by its owner or the host).
  int32_t lineStyleKind;
  // The distance the current object's outline is drawn off its path (the
  // host's FlattenPath distance); 0 none.
  Fixed penOffset;
  int32_t penOffsetReserved;
  FixedPoint penLocation;  // where LineTo and text runs start
  int32_t plate;           // separation plate, 0 composite
  int32_t targetKind;      // 0 screen, 1 raster, 2 export
  int32_t pattern;         // 0 none
  InkRef penInk;           // the inks of the current object
  // The arrowheads lines drawn with DrawLine get: blocks holding an
  // ArrowheadPicture and its picture, or null. While the host draws an
  // object they are its stroke's; a module may take them off around a line.
  const void* startArrowhead;
  const void* endArrowhead;
  InkRef fillInk;
  StrokeRef stroke;
  // Where the drawing goes: the device context of BeginDrawToDC or the
  // render session drawing; null for the host's own views.
  void* drawTarget;
  RenderSession* renderSession;  // the session drawing, or null
  // Placement of box-placed fills (gradients) that the drawing holds for
  // their owners: a nonzero selector makes one of the two stored geometries
  // current (2 and 4 the second, others the first; a null one is the
  // default placement), and a non-empty gradient rectangle, laid out in the
  // coordinates of `gradientObject` (-1 none), is where the fill spans.
  uint8_t geometrySelector;
  const FillGeometry* storedGeometries[2];
  FixedRect gradientRect;
  ObjectRef gradientObject;
  // Set by a stroke effect that chose the pen itself, and the shift of the
  // pass it draws next across its path (16.16 points, 0 none).
  uint8_t penStyleSet;
  Fixed strokeOffset;
  // How the page is being shown (RenderKind), and for boxes how
  // (BoxesVariant); objects that do not read it draw in full.
  int32_t renderKind;
  int32_t renderVariant;
  // The turn of a pen whose width and height differ (a calligraphic nib),
  // 16.16 radians counter-clockwise on the screen; 0 for every object's own pen.
  Fixed penAngle;
  // How the output in progress takes colours (OutputFlag bits); 0 on the
  // screen and in composite output.
  uint32_t outputFlags;
};

enum OutputFlag : uint32_t {
  // A plate of separated output is drawn: a named spot colour inks its own
  // plate by its tint and no process plate.
  kOutputSeparated = 0x1,
  // The paint overprints: on a plate its colour puts no ink on, what lies
  // under it stays.
  kOutputOverprint = 0x10,
};

enum RenderKind : int32_t {
  kRenderFull = 0,
  kRenderBoxes = 4,  // objects shown as their boxes
};
enum BoxesVariant : int32_t {
  kBoxesFramed = 2,  // framed in the default colour
  kBoxesFilled = 9,  // filled with the current fill, the pen reset
};

// Bits of penStateFlags and fillStateFlags, set by modules that change the
// state behind the port's back.
enum DrawStateChange : uint16_t {
  kDrawStatePenModeChanged = 0x10,
};

enum DrawStateFlag : uint32_t {
  kDrawAnimatedFrames = 0x10,  // an animated GIF object's frames are drawn
  kDrawExporting = 0x20,       // pages are being exported
};

struct DrawPortProcs;
struct ViewProcs;

// The port's procedures; X(name, offset32, result, (arguments)), and
// A(name, alias, offset32, result, (arguments)) for one slot with two names.
// clang-format off
#define LM_DRAW_PORT_PROCS(X, A) \
  /* State of the port. */ \
  X(GetPortMode, 0, int32_t, ()) \
  X(SetPortMode, 4, void, (int32_t mode)) \
  X(GetPortScale, 8, void, (Fixed* x, Fixed* y)) \
  X(SetPortScale, 12, void, (Fixed x, Fixed y)) \
  X(GetPortOrigin, 16, void, (FixedPoint* origin)) \
  X(SetPortOrigin, 20, void, (const FixedPoint* origin)) \
  X(PushPortMatrix, 24, int32_t, (const Matrix* matrix)) \
  X(PopPortMatrix, 28, int32_t, ()) \
  X(GetPortResolution, 32, int32_t, ()) \
  /* Pen and inks. */ \
  X(ResetPen, 36, void, ()) \
  X(SetPenMode, 40, void, (int32_t mode)) \
  X(SetPenSize, 44, void, (Fixed width, Fixed height)) \
  X(SetPenJoin, 48, void, (int32_t join)) \
  X(SetPenCap, 52, void, (int32_t cap)) \
  X(SetPenDash, 56, void, (const DashRecord* dash)) \
  X(SetPortPen, 60, int32_t, (uint32_t inkType, const void* inkData, const char* name)) \
  X(SetPortFill, 64, int32_t, (uint32_t inkType, const void* inkData, const char* name)) \
  X(SetForeColor, 68, void, (const ColorRecord* color)) \
  X(SetBackColor, 72, void, (const ColorRecord* color, int32_t word)) \
  X(GetPenLocation, 76, void, (FixedPoint* location)) \
  X(SetPenLocation, 80, void, (Fixed h, Fixed v)) \
  /* Text settings and measuring. */ \
  X(SetTextFont, 84, void, (int16_t font)) \
  X(SetTextSize, 88, void, (Fixed size)) \
  X(SetTextStyle, 92, void, (int32_t style)) \
  X(MeasureText, 96, Fixed, (const char* text, int32_t length)) \
  /* Pictures: asked before the host plays or measures one; 0 leaves the picture alone. */ \
  X(PictureHook, 100, int16_t, ()) \
  /* Polygons of several contours, `counts` points each, filled as one figure. */ \
  X(DrawPolyPolygon, 108, int32_t, (int32_t verb, const FixedPoint* points, const int32_t* counts, int32_t contours)) \
  /* Primitives (verbs: ShapeVerb). */ \
  X(LineTo, 112, int32_t, (const FixedPoint* to)) \
  X(DrawLine, 116, int32_t, (const FixedPoint* from, const FixedPoint* to)) \
  X(DrawRect, 120, int32_t, (int32_t verb, const FixedRect* rect)) \
  X(DrawRoundRect, 124, int32_t, (int32_t verb, const FixedRect* rect, Fixed cornerWidth, Fixed cornerHeight)) \
  X(DrawOval, 128, int32_t, (int32_t verb, const FixedRect* rect)) \
  X(DrawPolygon, 132, int32_t, (int32_t verb, const FixedPoint* points, int32_t count)) \
  /* Degrees, clockwise from 12 o'clock. */ \
  X(DrawArc, 136, int32_t, (int32_t verb, const FixedRect* rect, Fixed startAngle, Fixed arcAngle)) \
  /* Painting paths (flags: PathFlag; counts per subpath; curves: 4 points a segment). */ \
  X(DrawPolyPath, 140, int32_t, (int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths)) \
  X(DrawCurvePath, 152, int32_t, (int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths)) \
  /* Clip brackets: save answers a state for RestorePortState; clip ends a clip path. */ \
  X(SavePortState, 176, int32_t, ()) \
  X(ClipPortState, 180, int32_t, ()) \
  X(RestorePortState, 184, int32_t, (int32_t state)) \
  X(DrawExtra, 196, int32_t, (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)) \
  /* Text objects: the host brackets the drawing of each text object, and hands each run's */ \
  /* style record (TextRunStyleRecord) before the run's setup; the layout is null when it has none. */ \
  X(BeginTextObject, 224, int32_t, ()) \
  X(EndTextObject, 228, int32_t, ()) \
  X(SetTextRunStyle, 232, int32_t, (const void* run, const void* layout)) \
  /* Text: setup before each run (font, size in points, style byte, dpi); runs at the pen. */ \
  X(TextSetup, 236, int32_t, (int32_t font, int16_t size, uint8_t style, int32_t resolution)) \
  X(DrawTextRun, 240, int32_t, (void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance, int32_t word, int32_t flags)) \
  X(DrawTextLine, 244, int32_t, (int16_t word, int32_t a, int32_t b, const TextLineRecord* line, int32_t c)) \
  X(ApplyTextColors, 248, int32_t, (const ColorRecord* pen, const ColorRecord* fill)) \
  /* Ink procedures for inks that are not solid colours. */ \
  X(ApplyFillInk, 316, int32_t, (InkRef ink)) \
  X(ApplyPenInk, 320, int32_t, (InkRef ink)) \
  /* Queries: nonzero asks the host to draw the current figure itself, in paths. */ \
  A(QueryDrawing, TextQuery, 372, int32_t, (int32_t a, int32_t b)) \
  X(StrokeQuery, 376, int32_t, (int32_t closeFlag)) \
  X(StateQuery, 380, int32_t, ()) \
  /* Shapes: one call with all paint bits; the standard ones paint through +140/+152. */ \
  A(DrawPolygonPaths, DrawPolyShape, 392, int32_t, (int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths)) \
  A(DrawBezierPaths, DrawCurveShape, 396, int32_t, (int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths)) \
  X(PortQuery, 404, int32_t, (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f)) \
  /* Images: descriptor, reserved, top and left on the page (points), colour table, mask, mode. */ \
  X(DrawPixmap, 408, int32_t, (const PixelMapRecord* image, int32_t reserved, int32_t v, int32_t h, const uint8_t* colorTable, const PixelMapRecord* mask, int16_t mode)) \
  X(ModeQuery, 432, int32_t, (int32_t word)) \
  /* What the drawing is captured for: 0 the screen or a raster; 3 an export writer */ \
  /* takes the primitives (the standard procedures still paint into the raster). */ \
  /* Answers the kind that was in force. */ \
  X(SetCaptureKind, 436, int32_t, (int32_t kind)) \
  /* An object drawn through its transparency object: step 0 before the transparency object is */ \
  /* drawn, 1 after it and before the object, 2 after the object. A writer that carries such a mask */ \
  /* takes the first drawing as the object's opacity (grey levels, white opaque); others ignore it. */ \
  X(TransparencyStep, 440, int32_t, (int32_t step)) \
  /* The capture kind SetCaptureKind put in force. */ \
  X(GetCaptureKind, 444, int32_t, ()) \
  /* The turn of the pen shape, 16.16 radians (DrawState::penAngle). */ \
  X(SetPenAngle, 448, void, (Fixed radians)) \
  /* An image all of whose rows are its one row at baseAddr (rowBytes that row's bytes): what */ \
  /* DrawPixmap draws of the row repeated from top to bottom, without the repeats stored. Null in */ \
  /* a port without it, where the caller hands DrawPixmap the whole map. */ \
  X(DrawPixmapRows, 452, int32_t, (const PixelMapRecord* image, int32_t v, int32_t h, const uint8_t* colorTable, int16_t mode))
// clang-format on

struct DrawPortProcs {
#define LM_DRAW_PORT_MEMBER(name, offset, result, args) result(*name) args;
#define LM_DRAW_PORT_ALIAS(name, alias, offset, result, args) \
  union {                                                     \
    result(*name) args;                                       \
    result(*alias) args;                                      \
  };
  LM_DRAW_PORT_PROCS(LM_DRAW_PORT_MEMBER, LM_DRAW_PORT_ALIAS)
#undef LM_DRAW_PORT_MEMBER
#undef LM_DRAW_PORT_ALIAS
};

// The view procedures; X(name, offset32, result, (arguments)).
// BeginObjectDraw answers 0 to keep the host from drawing the object's
// content (a module took it); EndObjectDraw is called in every case.
// clang-format off
#define LM_VIEW_PROCS(X) \
  X(BeginViewDrawing, 0, int32_t, ()) \
  X(EndViewDrawing, 4, int32_t, ()) \
  X(EnterContainer, 8, int16_t, (PageRef page, LayerRef layer)) \
  X(LeaveContainer, 12, int16_t, (PageRef page, LayerRef layer)) \
  X(IsObjectDrawable, 16, int32_t, (ObjectRef object)) \
  X(BeginObjectDraw, 20, int32_t, (ObjectRef object, void* savedView)) \
  X(EndObjectDraw, 24, int32_t, (int32_t word, ObjectRef object, int32_t result)) \
  X(EnterObjectContext, 28, int32_t, (ObjectRef object, void* scratch)) \
  X(LeaveObjectContext, 32, int32_t, (int32_t token)) \
  X(WritePostScriptPassthrough, 36, int32_t, (const char* text, int32_t length)) \
  X(EndPostScriptObject, 40, int32_t, ()) \
  X(SetViewContext, 44, void, (void* context)) \
  X(GetViewContext, 48, void*, ()) \
  X(BeginObjectDrawing, 56, int32_t, ()) \
  X(EndObjectDrawing, 60, int32_t, ())
// clang-format on

struct ViewProcs {
#define LM_VIEW_MEMBER(name, offset, result, args) result(*name) args;
  LM_VIEW_PROCS(LM_VIEW_MEMBER)
#undef LM_VIEW_MEMBER
};

// Name, original offset and native position of every member, for checks.
struct ProcTableSlot {
  const char* name;
  uint32_t offset32;
  size_t member;
};

inline constexpr ProcTableSlot kDrawPortSlots[] = {
#define LM_DRAW_PORT_SLOT(name, offset, result, args) {#name, offset, offsetof(DrawPortProcs, name)},
#define LM_DRAW_PORT_ALIAS_SLOT(name, alias, offset, result, args) \
  {#name, offset, offsetof(DrawPortProcs, name)}, {#alias, offset, offsetof(DrawPortProcs, alias)},
    LM_DRAW_PORT_PROCS(LM_DRAW_PORT_SLOT, LM_DRAW_PORT_ALIAS_SLOT)
#undef LM_DRAW_PORT_SLOT
#undef LM_DRAW_PORT_ALIAS_SLOT
};

inline constexpr ProcTableSlot kViewProcSlots[] = {
#define LM_VIEW_SLOT(name, offset, result, args) {#name, offset, offsetof(ViewProcs, name)},
    LM_VIEW_PROCS(LM_VIEW_SLOT)
#undef LM_VIEW_SLOT
};

// The host's context record (HostGlobals::hostContext).
struct TextRecord;

struct HostContext {
  // +50 and +712: the document's change mark and its anchor, which the host
  // reads to learn that a module changed the document outside an edit.
  int16_t changeMark = 0;
  // +576: the text record of the object in edit, or null; its address is the
  // handle the text operations take for it.
  TextRecord* activeText;
  ObjectRef editObject = -1;     // +640: the object in edit, -1 when none
  void* fontList;                // +704
  int16_t changeMarkAnchor = 0;  // +712
  // +720 and +724: the inks the port's ink procedures take for inks that are
  // not solid colours; one field each under both names.
  union {
    InkRef defaultTextInk;  // +720
    InkRef currentPenInk;
  };
  union {
    InkRef defaultFillInk;  // +724
    InkRef currentFillInk;
  };
  DrawState* drawState;     // +740
  DrawPortProcs* drawPort;  // +744: the current port; its fields may be patched
  ViewProcs* viewProcs;     // +768
  int32_t resolution;       // +780: dots per inch of the current drawing
  // Nonzero asks modules that paint facets of their own to draw them as
  // outlines; the host's own drawing leaves it 0.
  int16_t facetFramingRequest = 0;
  // +12 and +20: the words a module hands to the two calls of the
  // "QZX LMDocInternals Suite" after converting a document; 0 here.
  int32_t conversionWordA = 0;
  int32_t conversionWordB = 0;
  // 1 while a module that imported a file has the host complete the
  // document (CompleteDocumentImport); 0 otherwise.
  uint8_t postImportFlag = 0;
  // The slide transitions' change count: a transition's handler raises it
  // by 2 when its options dialog is accepted, and a preview leaves it as it
  // was.
  int16_t transitionChanges = 0;
  // Nonzero while the document's views take part in drawing; a slide show,
  // a transition's preview and the stand-alone show's build clear it while
  // they run, and the host's immediate redraw (RedrawNow) then draws none.
  int16_t viewsDrawing = 1;
};

}  // namespace lm

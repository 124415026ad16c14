// Types used by the drawing operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"
#include "sdk/host_types.h"
#include "sdk/image_records.h"
#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/files_types.h"

namespace lm {

struct View;

// The request of WriteDocumentPreview: +0 the preview's form (2), +256 a
// word set to 1, and the view the host may leave for the caller to dispose.
struct DocumentPreviewRecord {
  int32_t form;
  uint8_t reserved4[252];
  int32_t word256;
  uint8_t reserved260[92];
  View* view;
};

// A drawing being recorded as a picture (NewDrawingCapture).
struct DrawingCaptureRecord;
using DrawingCapture = DrawingCaptureRecord*;
// What the host found looking through a picture (ScanPicture).
struct PictureScan;

// --- messages of the host's drawing to the owners of inks and strokes

// The fill of an area is painted by the module that owns the fill's ink
// (the ink type is the owner's tool code); the message data is a
// DrawFillRecord. The owner draws through the port; the answer is its error.
inline constexpr uint32_t TM_DRAW_FILL = 214;
struct DrawFillRecord;
template <>
struct MessageRecord<TM_DRAW_FILL> {
  using type = DrawFillRecord;
};
// A path stroked with a stroke whose type is a tool code goes to that tool:
// 220 for polygon paths, 221 for curve paths (four points a segment); the
// data is a StrokeEffectRecord. Nonzero: drawn; 0: the host strokes plainly.
inline constexpr uint32_t TM_STROKE_EFFECT_DRAW = 220;
inline constexpr uint32_t TM_STROKE_EFFECT_DRAW_ALT = 221;
struct StrokeEffectRecord;
template <>
struct MessageRecord<TM_STROKE_EFFECT_DRAW> {
  using type = StrokeEffectRecord;
};
template <>
struct MessageRecord<TM_STROKE_EFFECT_DRAW_ALT> {
  using type = StrokeEffectRecord;
};
// Without its record the path is stroked plainly.
template <>
struct MessageDoor<TM_STROKE_EFFECT_DRAW> : EventDoor {};
template <>
struct MessageDoor<TM_STROKE_EFFECT_DRAW_ALT> : EventDoor {};

// Where a fill lies in its area: ten 16.16 words (v before h). G0, G1 radial
// origin; G2, G3 reference height and width; G4, G5 radial vector; G6, G7
// linear origin; G8, G9 linear vector. Origins are measured from the area's
// top left in the units of the reference box, which the owner scales to
// the area it draws (DefaultFillGeometry: the box is the area).
struct FillGeometry {
  Fixed g[10];
};
static_assert(sizeof(FillGeometry) == 40);

struct DrawFillRecord {
  InkRef ink;      // +0: the ink whose owner draws
  FixedRect area;  // +4: bounds of the outline, document points
  int32_t reserved20[9];
  int32_t outlineMode;        // +56: 1
  const DoublePoint* points;  // +60: the outline as polygons, before the state's matrices
  const int32_t* counts;      // +64: points per subpath
  int16_t subpaths;           // +68
  int16_t pad70;
  int32_t stepPercent;  // +72: 100 = the normal number of colour steps
  int32_t reserved76;
  FillGeometry geometry;  // +80
};

struct StrokeEffectRecord {
  const DoublePoint* points;  // the path, before the state's matrices
  int32_t count;              // points of this subpath
  StrokeRef stroke;           // the stroke whose type names the owner
};

// GetFontMetrics: whole points at the drawing state's text size.
struct FontMetrics {
  int16_t ascent;
  int16_t descent;
  int16_t leading;
  int16_t widMax;
};
static_assert(sizeof(FontMetrics) == 8);

// GetOutputMode: what the drawing in progress is for.
enum OutputMode : int32_t {
  kOutputScreen = 0,
  kOutputPrint = 1,
  kOutputExport = 2,
  kOutputComposite = 4,
  // The page is drawn to learn the inks its separations need: objects set
  // the colours they print in once each (a spot colour with its name);
  // nothing of the painting is kept. The plates themselves are drawn as
  // composite output with DrawState::outputFlags kOutputSeparated.
  kOutputSeparations = 5,
  // The page is drawn only to learn the fonts its PostScript needs; nothing
  // is painted.
  kOutputFontScan = 6,
};

// The host's standard interface colours of FillRectWithColor and
// FrameRectWithColor (used when no RGB triplet is given).
enum StandardColor : int32_t {
  kStandardBlack = 1,      // text and frames
  kStandardFace = 2,       // the background of items
  kStandardHighlight = 3,  // a selected row
  kStandardShadow = 4,     // the dark edge of a frame
  kStandardSelectedRow = 41,
};

// --- RenderToImageDoc: the drawing made into a new image document

// What is drawn.
enum RenderImageSource : int16_t {
  kRenderImageSelection = 1,   // the selected objects, over their bounds
  kRenderImageObjectList = 3,  // the objects of an export record's data block
  kRenderImagePage = 4,        // the current page, over the page
};

struct RenderImageSettings {
  int16_t what;  // RenderImageSource
  int16_t reserved2;
  HostHandle32 objectList;  // kRenderImageObjectList: the export record's data block
  int16_t one;              // 1
  int16_t reserved10;
  uint32_t acceptedModes;  // bit m set: the image may be made in image mode m
  int16_t preferredMode;   // the mode made when the asked one is not accepted
  int16_t reserved18;
};
static_assert(sizeof(RenderImageSettings) == 20);

// The drawing's options when RenderToImageDoc is given them; without them
// edges are smooth and the coverage becomes a transparency channel.
struct RenderImageFlags {
  int16_t antialias;     // nonzero: smooth edges (the export settings may still turn them off)
  int16_t transparency;  // nonzero: the coverage is added as the transparency channel
  int16_t reserved[2];
};
static_assert(sizeof(RenderImageFlags) == 8);

// The settings of an image export, read as the exporting module keeps them.
struct RenderExportSettings {
  int16_t imageMode = kModeRGB;  // asked of the rendering
  double resolution = 72.0;      // dots per inch, 1 to 2400
  int32_t option1 = 3;
  int32_t option2 = 0;
  int32_t recordingFlag = 1;
  int32_t antiAlias = 1;  // 0: hard edges
};
static_assert(sizeof(RenderExportSettings) == 32);

// NewRenderProc kind 3, code 'CORP': the options a caller hands over for the
// renderings that follow while it is held (and no export settings are given).
inline constexpr int32_t kRenderProcOptions = 3;
inline constexpr uint32_t kRenderOptionsCode = FourCC("CORP");
struct RenderOptionsRecord {
  double resolution;     // dots per inch; outside 1 to 2400: 72
  int32_t imageMode;     // asked of the rendering
  int16_t antialias;     // 0: hard edges
  int16_t transparency;  // 0: no transparency channel
  int16_t reserved;
};
static_assert(sizeof(RenderOptionsRecord) == 24);

// A one-bit mask objects are painted into (NewWrapMask): one pixel a point,
// bit 1 where anything was painted, rows from the top, the most significant
// bit of a row's first byte its leftmost pixel, an even number of bytes a
// row (padding bits after the last pixel stay 0 until a caller sets them).
struct WrapMaskRecord;
using WrapMask = WrapMaskRecord*;
struct WrapMaskBits {
  uint8_t* base;
  int16_t rowBytes;
  Rect16 bounds;
};
// The most bytes a wrap mask may take.
inline constexpr uint64_t kWrapMaskByteLimit = 64ull << 20;

}  // namespace lm

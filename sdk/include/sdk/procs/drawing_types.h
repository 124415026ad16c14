// Types used by the drawing operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"
#include "sdk/host_types.h"
#include "sdk/image_records.h"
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

// --- messages of the host's drawing to the owners of inks and strokes

// The fill of an area is painted by the module that owns the fill's ink
// (the ink type is the owner's tool code); the message data is a
// DrawFillRecord. The owner draws through the port; the answer is its error.
inline constexpr uint32_t TM_DRAW_FILL = 214;
// A path stroked with a stroke whose type is a tool code goes to that tool:
// 220 for polygon paths, 221 for curve paths (four points a segment); the
// data is a StrokeEffectRecord. Nonzero: drawn; 0: the host strokes plainly.
inline constexpr uint32_t TM_STROKE_EFFECT_DRAW = 220;
inline constexpr uint32_t TM_STROKE_EFFECT_DRAW_ALT = 221;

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
  kOutputSeparations = 5,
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

}  // namespace lm

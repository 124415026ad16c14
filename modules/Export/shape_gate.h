// The drawing gate of the shape writer. The writer does not walk the drawing
// objects itself: it has the host draw each page into an off-screen view
// while the gate's replacements stand in the host's port and view procedure
// tables. Each primitive reaches one of them, which hands it to the writer
// through a ShapeFilter operation or, when the writer cannot take it in that
// form, lets the host's own procedure draw it. Only one gate is open at a
// time. Unlike the export kit's LmGate, which turns every primitive into path
// steps, this gate keeps shapes whole (see message_filter.h).
#pragma once

#include <cstdint>

#include "exportkit/errors.h"
#include "sdk/draw_port.h"

namespace lm {
struct View;
}

namespace lm::exporter {

class ShapeFilter;
struct InsoExportOptions;
struct LayerInfo;
struct PageRecord;

inline constexpr PageRef kInvalidPageId = -1;

namespace ShapeGate {

// 1 opened; 0 when no view could be made (the port is then as End leaves it).
int32_t Begin(ShapeFilter* filter, InsoExportOptions* options);
// Puts back every replaced procedure, the port's scale, origin and capture
// kind, and ends the port access; also after a failed Begin.
void End();
// The procedures still replaced when the module goes (none after End).
void RestoreAtUnload();

int32_t GetPageCount();
// From 1: that page; 0: the current page.
void SelectPage(int32_t index);
// 1 when the page was written.
int32_t ExportPage();

// Whether the writer can take the primitive as vectors; `verb` null for
// lines, which carry none.
bool CanWriterDraw(const int32_t* verb, bool floatingPoint);
int16_t NeedsHostRendering();
// The object matrix within the view matrix; false with neither.
bool GetDrawingMatrix(Matrix* out);
// Maps the points through the drawing's matrices, as the writer gets paths;
// false, and the points unchanged, when no matrix applies.
bool TransformByDrawingMatrix(DoublePoint* points, size_t count);

void FillPageRecord(PageRef page, PageRecord* record);
void FillLayerInfo(PageRef page, LayerRef layer, LayerInfo* info);

// Runs `draw` with the host's own procedures and port in place, for what
// the writer has the host draw for it (a texture's tile into a buffer); the
// gate's replacements are back afterwards.
void DrawAsHost(void (*draw)(void* data), void* data);

// The state the writer and the tests read.
ShapeFilter* Filter();
View* ViewBuffer();
double OutputScale();
PageRef CurrentPage();
exportkit::RestoreList& BypassTable();

// The replacements: each has the signature of the host procedure it stands for.
int32_t DrawLine(const FixedPoint* from, const FixedPoint* to);
int32_t DrawRect(int32_t verb, const FixedRect* rect);
int32_t DrawRoundRect(int32_t verb, const FixedRect* rect, Fixed cornerWidth, Fixed cornerHeight);
int32_t DrawOval(int32_t verb, const FixedRect* rect);
int32_t FPDrawPolygon(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count);
int32_t FPDrawBezier(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count);
int32_t FPLowDrawPolygon(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count);
int32_t FPLowDrawBezier(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count);
int32_t DrawPixelMapAt(const PixelMapRecord* map, int32_t ignored, int32_t v, int32_t h, const uint8_t* colorTable,
                       const PixelMapRecord* mask, int16_t mode);
int32_t SavePortState();
int32_t MarkPortState();
int32_t RestorePortState(int32_t state);
int32_t BeginTextObject();
int32_t EndTextObject();
int32_t SetTextStyle(const void* run, const void* layout);
int32_t TextSetup(int32_t font, int16_t size, uint8_t style, int32_t resolution);
int32_t DrawTextBlock(int16_t word, int32_t a, int32_t b, const TextLineRecord* line, int32_t e);
int32_t DrawTextLine(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance, int32_t verb,
                     int32_t flags);
int32_t NeedsHostRenderingProc(int32_t a, int32_t b);
int32_t QueryPortOption();
int16_t EnterContainer(PageRef page, LayerRef layer);
int16_t LeaveContainer(PageRef page, LayerRef layer);
int32_t BeginObjectDraw(ObjectRef object, void* value);
int32_t EndObjectDraw(int32_t value, ObjectRef object, int32_t value2);

}  // namespace ShapeGate
}  // namespace lm::exporter

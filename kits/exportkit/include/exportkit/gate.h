// The drawing-call gate: procedures that a writer puts into fields of the
// host's drawing port and view procedures for the page pass. Each one hands
// the host's call to the filter's operation and then, by a fixed rule, on to
// the procedure it replaced (found in the gate's restore list) or not. Hooks
// answer the host 0 for success and -1 for failure.
#pragma once

#include <cstdint>

#include "exportkit/errors.h"
#include "sdk/draw_port.h"

namespace lm::exportkit {

class ExFilter;

namespace LmGate {

// The filter whose operations receive the calls while the gate is open.
extern ExFilter* filter;
extern RestoreList* restoreList;

void Open(ExFilter& owner);
// Puts every replaced field back and forgets the filter.
void Close();

// The host's current port and view procedures, whose fields the hooks replace.
DrawPortProcs& HostPort();
ViewProcs& HostViewProcs();

// The hooks every page pass that follows the page's structure needs: the
// containers and objects of the view, the two path procedures and the port's
// state (save, clip, restore). A writer adds the ones of its own.
void InstallStructureAndPathHooks(RestoreList& list);

int16_t EnterContainer(PageRef page, LayerRef layer);
int16_t LeaveContainer(PageRef page, LayerRef layer);
int32_t BeginObject(ObjectRef object, void* word);
int32_t EndObject(int32_t word1, ObjectRef object, int32_t word2);
int32_t TextQuery(int32_t a, int32_t b);
int32_t StateQuery();
int32_t StrokeQuery(int32_t closeFlag);
int32_t ModeQuery(int32_t word);
int32_t CurvePath(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths);
int32_t PolyPath(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths);
int32_t SaveState();
int32_t ClipState();
int32_t RestoreState(int32_t state);
int32_t TransparencyStep(int32_t step);
int32_t Pixmap(const PixelMapRecord* image, int32_t reserved, int32_t v, int32_t h, const uint8_t* colorTable,
               const PixelMapRecord* mask, int16_t mode);
int32_t TextRun(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance, int32_t word,
                int32_t flags);
int32_t TextSetup(int32_t font, int16_t size, uint8_t style, int32_t resolution);
int32_t TextLine(int16_t word, int32_t a, int32_t b, const TextLineRecord* line, int32_t c);
int32_t Spare(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
// The host's shape procedures (fill, then stroke of one path) with the merge
// of that pair into one fill-and-stroke call while the merge is enabled; one
// procedure per field, so that each finds the procedure it replaced.
int32_t PolyShapePassOn(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths);
int32_t CurveShapePassOn(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths);

// --- holding a shape's fill until its stroke comes (writers that write one
// element per shape turn it on for their export)
extern int32_t enabled;
extern int32_t inShape;
// Drops anything held; off also ends a shape in progress.
void Enable(int32_t on);
// Draws a held fill with the transformation it was held under; `flags` 0
// keeps its own flags. 0 when nothing was held or the writer took it.
int32_t FlushPending(int32_t flags);
// -129 when the call is not taken (the hook draws it as usual); else the result.
int32_t HoldOrMerge(int32_t curved, int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths);
// A stroke of the held path: same structure, same points, same transformation.
int32_t MatchesHeldPath(int32_t curved, int32_t flags, const DoublePoint* points, const int32_t* counts,
                        int16_t subpaths);
int32_t HasHeldPath();
void DropHeldPath();
void ClearHeldPath();
inline constexpr int32_t kNotTaken = -129;

// Pure pass-ons for fields whose calls a writer only needs to see go by.
int32_t PassOnShort(int16_t a, int32_t b, int32_t c);
int32_t PassOnLong(int32_t a, int32_t b, int16_t c, int32_t d, int32_t e, int32_t f);

}  // namespace LmGate
}  // namespace lm::exportkit

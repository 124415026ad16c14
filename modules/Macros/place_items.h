// Placing what the palettes picked: a macro as a linked instance or as plain
// copies of its objects, by a click or a drag of the Macro tool, or by a
// cell dragged out of the document grid into the document window.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

// The picked macro placed at the point (a click) or into the rectangle the
// user drags from it; the new object, or -1 when nothing was placed.
ObjectRef PlacePickedMacro(FixedPoint point);
// The picked clip-art item of the loaded volume, or the picked file of the
// library folder, imported and placed at the point or into the dragged
// rectangle; the new object, or -1.
ObjectRef PlacePickedClipArt(FixedPoint point);
ObjectRef PlacePickedLibraryItem(FixedPoint point);
// The file imported into the area (window points; a point area keeps the
// file's size), handed to the host for the current layer as one undo step
// and shown; the object, or -1 with nothing left of it.
ObjectRef ImportAndPlace(const char* path, Rect16 area);
// A document rectangle as the window area placing takes; an empty one is the
// point of its top left.
Rect16 WindowAreaOf(const FixedRect& rect);
// A cell of the document grid dragged out: `pickedMacro` holds its entry.
void DragPickedMacro(PanelWindow palette);
// The rectangle the user drags from `start` (from its centre with
// `fromCentre`), drawn as an XOR outline while the button is held.
void TrackPlacementRect(FixedPoint* start, FixedRect* out, int16_t fromCentre);
// 1 when the screen point is over the document's drawing area and the
// current layer is not locked.
uint8_t IsOverDrawingArea(Point16 mouse);
// Hands the new object to the host for the current layer and keeps its
// addition for undo: 0, or -1 when the host refused it (the object is then
// still the caller's), or -108.
int32_t AddPlacedObject(ObjectRef object);
void SelectPlacedObject(ObjectRef object);
// 1 when the rectangle has no positive height or width.
uint8_t IsPointRect(const Rect16& rect);
// The library listing's next file (from index `start`, wrapping once) whose
// name begins with `text`: its index + 1, or 0.
int16_t FindLibraryItemByName(char* text, int16_t start);
// Drops everything up to and including the first backslash.
void StripFirstFolder(char* path);

}  // namespace lm::macros

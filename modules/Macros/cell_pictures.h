// The pictures in the macro set grids' cells: a macro's picture scaled to
// fit its cell, centred, up as well as down.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

// Moves `inner`, keeping its size, so that it is centred in `outer`; the
// free space is halved by an arithmetic shift, so the odd unit goes to the
// right and bottom.
void CenterRectInRect(FixedRect* inner, const FixedRect* outer);
// The largest rectangle of the picture's proportions inside `rect`, centred in it.
void FitPictureToRect(const void* picture, FixedRect* rect);
// The cell's macro drawn into its area (`rect` inset by 4.0); on return
// `rect` is the drawn picture's rectangle grown by 4.0, or as it came.
void DrawDocumentMacroCell(PanelWindow window, int16_t cell, FixedRect* rect);
void DrawApplicationMacroCell(PanelWindow window, int16_t cell, FixedRect* rect);
// 1 with the cell's entry (from 1) of the window's current set list.
int32_t GetMacroEntryOfCell(PanelWindow window, int16_t cell, MacroEntry* out);
// The document macro of `cell` of the palette frame `frame` rendered off
// screen by the host's raster-image-processor suite, which draws it through
// the module and hands the pixels back to the port at the cell's top-left
// pixel; the suite's answer, or -1 when the host publishes no such suite.
int32_t RenderMacroCellWithRip(PanelWindow frame, int16_t cell, const FixedRect* rect);

}  // namespace lm::macros

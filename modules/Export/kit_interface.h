// The export side of the graphics filter kit as the writer drives it: the
// drawing opened on the kit's driver, its table of entries, and the small
// setters that pass one attribute or one text element to it.
#pragma once

#include <cstdint>

#include "filterkit/export_table.h"
#include "sdk/fixed.h"

namespace lm::exporter {

// The interface of the run; null outside a run.
extern filterkit::KitInterface* gKitInterface;
// The colour selection mode the kit answered: 0 indexed, 1 direct, 3 by
// colour model (2 selects no colour form).
extern uint16_t gColorMode;

// C_OpenCGI on the driver, then its table; null when no drawing opened.
filterkit::KitInterface* OpenKitInterface(filterkit::HMODULE driver);
// CCloseCGI, then the block goes (and its module, when it has one).
void CloseKitInterface(filterkit::KitInterface* kit);
// The kit's first error code, 0 when it has none.
int16_t CheckKitError(const filterkit::KitInterface* kit, int16_t* code);

// The entries of the open interface, with its drawing handle.
const filterkit::ExportTable& KitTable();
filterkit::DrawingHandle KitHandle();

// A 16.16 value to the nearest whole coordinate.
int16_t RoundCoordinate(Fixed value);

// A colour of 16-bit components.
struct Rgb16 {
  uint16_t red, green, blue;
};
struct Cmyk16 {
  uint16_t cyan, magenta, yellow, black;
};

// The high byte of a 16-bit component, as the kit's colours take it.
uint8_t High(uint16_t component);
// The colour as a kit colour by its RGB or CMYK model.
filterkit::KitColour ModelRgb(const Rgb16& colour);
filterkit::KitColour ModelCmyk(const Cmyk16& colour);

// Line attributes for open lines (lineObj), else the edge attributes of
// closed shapes.
void SetEdgeVisibility(int8_t flag);
void SetLineType(int16_t type, bool lineObj);
void SetLineWidth(int16_t width, bool lineObj);
void SetLineColourIndex(int16_t index, bool lineObj);
void SetLineColourRGB(const Rgb16* colour, bool lineObj);
void SetLineColourModelRGB(const Rgb16* colour, bool lineObj);
void SetLineColourModelCMYK(const Cmyk16* colour, bool lineObj);
// 0 and 1 as they are, any other mode as 3.
void SetColourSelectionMode(int16_t mode);
void SetTextAlignment(uint16_t horizontal, uint16_t vertical);
// values: up vertical, up horizontal, base vertical, base horizontal.
void SetTextOrientation(const int16_t values[4]);
void SetCharacterSpacing(double spacing);
void WriteText(Fixed horizontal, Fixed vertical, bool final, const char* text);
// Font, height, expansion, colour by the colour mode (`model` 1: the CMYK
// components, else the model RGB), and the style bits 2, 3 and 4.
void SetTextAttributes(double height, double expansion, int16_t index, const Rgb16* direct, const Rgb16* modelRgb,
                       const Cmyk16* cmyk, uint16_t model, int8_t style, const char* fontName);

}  // namespace lm::exporter

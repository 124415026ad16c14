// The Document Setup dialog's lists: the standard sheet sizes of each
// document type and their names, the units lists and the page layouts, all
// read from the module's own resources, with the size labels in the
// dialog's units and the conversions between points and those units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Dialog unit codes. Printer Pages and Ruler Units are shown in the dialog
// only, never made the document's unit.
inline constexpr uint32_t kSetupInches = 1, kSetupPoints = 2, kSetupCentimeters = 3, kSetupPicas = 4, kSetupPixels = 5;
inline constexpr uint32_t kSetupPrinterPages = FourCC("prpg");
inline constexpr uint32_t kSetupRulerUnits = FourCC("rulr");

// Resource ids: size tables and their names by 1000 + document type.
inline constexpr uint32_t kSizeListBase = 1000;
inline constexpr uint32_t kUnitNamesId = 8000;
inline constexpr uint32_t kLayoutNamesId = 1;

struct SheetSize {
  int16_t width, height;  // points
};

// The sizes of `documentType` (1 to 3); -1 and an empty table for a type
// without one or a resource whose count and length disagree.
int32_t LoadSizeTable(std::vector<SheetSize>* table, int32_t documentType);
// The names of a name-list resource, in order; -1 (and none) for a damaged
// resource, 0 and none for a missing one.
int32_t ReadResourceNames(uint32_t id, const char* type, std::vector<std::string>* names);
// One entry a name, each with the command commands[i] when given (0
// otherwise). -1 for a damaged resource, -108 for an entry that cannot be
// made.
int32_t AppendResourceNames(MenuHandle menu, uint32_t id, const char* type, const std::vector<uint32_t>& commands = {});

// The unit the size labels use for the units list's position (1-based):
// positions 0 and 1 inches, 2 to 4 themselves, others points.
uint32_t LabelUnitsForPosition(int32_t position);
// "NAME (8.5 X 11.0)" (inches, centimetres, picas) or "NAME (612 X 792)"
// (points) for each entry with a size; the list's last two entries and those
// beyond the table keep their text.
void SetSizeMenuLabels(MenuHandle menu, const std::vector<SheetSize>& table, uint32_t unit);
// Cuts each labelled entry's text at its first " (".
void StripSizeMenuLabels(MenuHandle menu, const std::vector<SheetSize>& table);

double PointsPerUnit(uint32_t unit);
// Points of one `unit` in `item` of a document of `documentType`: the
// printer page's height (vertical items) or width for Printer Pages in a
// sheet document, the ruler's step elsewhere and for Ruler Units.
double UnitFactor(uint32_t unit, int32_t documentType, bool vertical);
// The largest whole number of `unit` a field takes (32767 points at most).
double MaxFieldValue(uint32_t unit, int32_t documentType, bool vertical);

}  // namespace lm::sheetdeck

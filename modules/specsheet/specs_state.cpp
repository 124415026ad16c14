// The palette's one state, and the display table of the kinds.
#include "specs_record.h"

namespace lm::specsheet {
namespace {

// Indexed by SpecKind; row 0 shows nothing.
constexpr SpecKindRow kKindRows[kSpecKindCount + 1] = {
    {kObjectNone, false, false, false, false, 0},
    {kObjectText, true, false, false, false, 0x39FF},
    {kObjectLine, false, false, false, false, 0x383D},
    {kObjectRect, false, true, false, false, 0x3823},
    {kObjectRoundRect, false, true, true, false, 0x3823},
    {kObjectOval, false, true, false, false, 0x3823},
    {kObjectArc, false, true, true, true, 0x381F},
    {kObjectPolygon, false, true, false, false, 0x383F},
    {kObjectPolygon, false, true, false, false, 0x383F},
    {kObjectBezier, false, true, false, false, 0x383F},
    {18, false, false, false, false, 0x29FF},
    {18, false, false, false, false, 0x39FF},
    {kObjectPlugin, false, false, false, false, 0x31FF},
    {kObjectGroup, false, true, false, false, 0x09FF},
    {kObjectGroup, false, false, false, false, 0x0801},
};

}  // namespace

const SpecKindRow& KindRow(int16_t kind) { return kKindRows[kind >= 0 && kind <= kSpecKindCount ? kind : 0]; }

SpecsState& State() {
  static SpecsState state;
  return state;
}

}  // namespace lm::specsheet

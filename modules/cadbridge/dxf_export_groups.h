// Group-and-value pairs of the DXF writer: every writer of the export's
// sections puts its groups through these, and each answers the first
// failure of the stream.
#pragma once

#include <cstdint>
#include <string_view>

#include "sdk/geometry.h"

namespace lm::cadbridge {

int16_t WriteTextGroup(int16_t code, std::string_view value);
int16_t WriteShortGroup(int16_t code, int16_t value);
int16_t WriteLongGroup(int16_t code, int32_t value);
int16_t WriteFixedGroup(int16_t code, Fixed value);
// A document point (16.16 points, y down) as a DXF point in inches, y up,
// as groups base + 10, 20 and 30.
int16_t WriteDocPointGroups(const FixedPoint& point, int16_t base);
// The point 0, 0, 0 as groups 10, 20 and 30.
int16_t WriteOriginGroups();

// SECTION with its name by number (1 HEADER, 2 TABLES, 3 BLOCKS,
// 4 ENTITIES), ENDSEC and EOF.
int16_t WriteSectionStart(int16_t number);
int16_t WriteSectionEnd();
int16_t WriteFileEnd();

}  // namespace lm::cadbridge

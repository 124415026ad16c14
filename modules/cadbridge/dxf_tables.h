// The TABLES section of the import: LAYER entries become the import's layer
// records and host layers, dashed LTYPE entries line types with their dash
// patterns, STYLE entries text styles; VIEW and VPORT entries and every other
// table are read and passed over.
#pragma once

#include <cstdint>
#include <string_view>

namespace lm::cadbridge {

// Reads the tables up to and with "ENDSEC" (the section's name is read).
int16_t ReadTablesSection();
// 1 LAYER, 2 LTYPE, 3 VIEW, 4 VPORT, 5 STYLE, 10 any other.
int16_t TableKindOf(std::string_view entryType);
// The index from 0 of the first record of that name, -1 when none.
int32_t FindLayerIndex(std::string_view name);
// The dash pattern of a line type; -1 for "CONTINUOUS" and unknown names.
int16_t FindLineType(std::string_view name);

}  // namespace lm::cadbridge

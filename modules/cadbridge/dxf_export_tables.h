// The HEADER and TABLES sections of the DXF writer, and the names the
// entities share with the tables: the line type of a pen and the style name
// of a font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/draw_port.h"
#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

int16_t WriteHeaderSection();
int16_t WriteTablesSection();

// The kinds of header value: 1 a 16-bit and 2 a 32-bit integer (group 70),
// 3 a 16.16 number (group 40), 4 a text under `textCode`, 5 a point
// (groups 10, 20), 6 a point with z 0.
struct HeaderValue {
  int32_t integer = 0;
  Fixed x = 0, y = 0;
  std::string_view text;
};
int16_t WriteHeaderVariable(const char* name, int16_t kind, const HeaderValue& value, int16_t textCode = 0);

// "CONTINUOUS" for a solid pen or a dash the document's table lacks, else
// "DASH" and the dash's place in the table (from 1).
std::string GetLineTypeName(bool dashed, const DashRecord& dash);
// The line type of the drawing state's pen.
std::string CurrentLineTypeName();
// A font name as a style name: its first 8 characters that are not spaces,
// in capitals; "txt" is STANDARD.
std::string MakeStyleName(std::string_view fontName);
// The DXF name and colour number of a layer of the export (its index from 1
// names a layer without a name), made the layer the entities are written on.
void SelectExportLayer(LayerRef layer, int32_t index);

}  // namespace lm::cadbridge

// The text object a TEXT or MTEXT entity becomes, from the entity's record.
#pragma once

#include <cstdint>
#include <string>

#include "dxf_geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

struct DxfTextRecord {
  std::string text, layer, style = "STANDARD", font;
  int16_t colour = 7, justification = 0;
  double insertion[3] = {0, 0, 0}, alignment[3] = {0, 0, 0}, extrusion[3] = {0, 0, 1};
  double height = 0.02, rotation = 0, widthFactor = 1.0;
  int16_t attributeFlags = 0;  // an ATTRIB's 70: bit 1 hides it
  double wrapWidth = 0;        // an MTEXT's column width: its lines wrap at it (0: one line a paragraph)
};

// An ATTRIB's groups after its name, read as a TEXT's are (its tag, field
// length and flags aside), its codes translated.
int16_t ReadAttribute(DxfTextRecord* record);

// The text (its codes translated, "%%u" toggling the underline) placed and
// turned as the record says; an object that fails half-way is removed.
int16_t MakeTextObject(DxfTextRecord& record, const BlockMatrix* transform, ObjectRef* out);

}  // namespace lm::cadbridge

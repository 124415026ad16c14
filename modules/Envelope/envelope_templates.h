// Envelope templates: the shape mesh of an enveloped object kept in the
// preference block ('Enve', n) for later use, laid out as
//   +0 style, +4 rows, +8 columns, +12 point count c, +16 the envelope's
//   frame (top, left, bottom, right in 16.16), +32 the shape mesh as a
//   point block {0, c, c points (v, h)}: 40 + 8 c bytes, little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::envelope {

struct EnvelopeTemplate {
  int32_t style;
  int32_t rows;
  int32_t columns;
  FixedRect frame;
  std::vector<FixedPoint> points;
};

// The points a mesh of the style, rows and columns holds; 0 for a style
// that has no mesh of its own.
int32_t MeshPointCount(int32_t style, int32_t rows, int32_t columns);

// Template n when its block holds it whole and its points make a mesh of its
// style, rows and columns; nothing otherwise.
std::optional<EnvelopeTemplate> ReadTemplate(int32_t number);

// Stores the selected enveloped object's shape as template count + 1; the
// caller raises the count. 1 when stored, else 0 after an alert.
int32_t AcquireTemplate();
// The object enveloped with template n's shape over its own bounds, or -1
// after an alert.
ObjectRef RetrieveTemplate(int32_t number, ObjectRef object);
// 1 when template n was removed and the later ones numbered down, else 0
// after an alert.
int32_t DeleteTemplateChecked(int32_t number);

}  // namespace lm::envelope

// Drawing an easy shape from its stored outline, its outline polygons for
// the host, and the rectangle of its text area.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "easy_shape_data.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/text_layout_records.h"

namespace lm::shapekit {

inline constexpr int32_t kVerbPen = 1;
inline constexpr int32_t kVerbFill = 2;

// A shape's point in the frame, truncated to 16.16 as the host takes it.
FixedPoint ToFrame(const ShapePoint& p, const FixedRect& frame);

// Draws `shape` into `frame`: every subpath of more than one point but the
// text area, or with `textWrapOnly` only the text area (everything when
// there is none); shaded subpaths are filled with the default colour in a
// pass with the fill bit and left out of the others.
int32_t DrawEasyShape(const EasyShape& shape, const FixedRect& frame, int32_t verb, bool textWrapOnly);

// The data of one of our objects, read and checked; nullopt for another
// owner's object or data that does not hold together.
bool IsEasyShape(ObjectRef object);
std::optional<EasyShape> ReadEasyShape(ObjectRef object);

// The host's drawing messages: the object into the record's rectangle;
// damaged data draws the frame and says so once per object.
int32_t DrawEasyShapeObject(ObjectRef object, const FixedRect& frame, int32_t verb, bool textWrapOnly);
int32_t DrawEasyShapeStream(ObjectStreamDrawRecord& record);

int32_t GetEasyShapeOutline(ObjectOutlineRecord& record);
int32_t GetTextAreaRect(TextAreaRequest& request);

}  // namespace lm::shapekit

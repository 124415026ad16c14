// The edit session's figure on the drawing: the gradient's guide, its end
// handles and its stop markers, drawn with the exclusive-or pen so that the
// same figure drawn again erases it, and the area a change of the session
// asks the view to draw again.
#pragma once

#include "gradient_handles.h"
#include "sdk/geometry.h"
#include "sdk/gradient_records.h"

namespace lm::gradient {

// A session shows only the object's box while its gradient has no kind, or
// while a transparency has no levels yet or has its handles on one point
// with equal levels.
bool SessionFigureIsEmpty(const GradientRecord& record, const HandleLayout& layout);

// Draws the figure once through the current port, inside the object's
// matrix when one is given.
void DrawSessionFigure(const GradientRecord& record, const HandleLayout& layout, const Matrix* objectMatrix);

// The object's box and the handle points, grown by the handle tolerance.
FixedRect SessionRedrawRect(const GradientRecord& record, const HandleLayout& layout);

}  // namespace lm::gradient

// What the gradient panel's controls do to the gradient they edit: the
// style, the angle entry, Rainbow with its direction and the full turn with
// its direction; and which controls a gradient shows. The dialog only reads
// its items and hands their values here.
#pragma once

#include <cstdint>

#include "sdk/gradient_records.h"

namespace lm::gradient {

// Kinds whose geometry is an angle (none, radial, directional, spiral and
// the two loaded-only sweep kinds); the others are laid out by a box.
bool IsAngleKind(int32_t kind);
// Kinds that offer the full turn and its direction.
bool OffersFullTurn(int32_t kind);

// The style pop-up chose `kind`: an angle kind is centred and keeps the
// old angle (0 when the old kind had none); a box kind coming from an angle
// kind gets the middle fifth of the object, from another box kind keeps its
// box. False when nothing changed.
bool ChooseStyle(GradientInk& ink, int32_t kind);
// The angle field's entry, brought into 0 <= a < 360 (360 becomes 0), is
// given to the gradient; the value set is answered.
double EnterAngle(GradientInk& ink, double degrees);
// Rainbow off also clears its direction; on takes the clockwise radio's.
void SetRainbow(GradientInk& ink, bool on, bool clockwiseRadio);
// The full turn off also clears its direction.
void SetFullTurn(GradientInk& ink, bool on);
void SetFlag(GradientInk& ink, uint32_t flag, bool on);

}  // namespace lm::gradient

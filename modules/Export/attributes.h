// The kit attributes of the next shape: line, edge and interior from the
// host's pen and fill, the colour table's nearest-colour lookup, and the
// small operations that send one fill attribute each.
#pragma once

#include <cstdint>

#include "kit_interface.h"
#include "sdk/draw_port.h"
#include "sdk/records.h"

namespace lm::exporter {

// Drawing verbs of the shapes the gate hands over, besides the port's own
// (kVerbFrame, kVerbFill, kVerbClip).
inline constexpr int32_t kDoNothingVerb = 0;
inline constexpr int32_t kPaintVerb = 8;

// Interior styles.
inline constexpr int32_t kInteriorSolid = 1;
inline constexpr int32_t kInteriorPattern = 2;
inline constexpr int32_t kInteriorHatch = 3;
inline constexpr int32_t kInteriorEmpty = 4;
inline constexpr int32_t kInteriorInterpolated = 6;
inline constexpr int32_t kInteriorGradient = 7;

// The drawing state the host draws with.
const DrawState& CurrentDrawState();

// Line (lineObj) or edge and interior attributes for the next shape.
void WriteAttribute(int32_t verb, bool lineObj);

// The table entry nearest to the colour; an unmatched colour is also added
// (and sent to the kit) while the table has room.
int16_t FindColorIndex(uint16_t red, uint16_t green, uint16_t blue);
uint16_t ColorDistance(uint16_t dRed, uint16_t dGreen, uint16_t dBlue);
int16_t DashToLineType(const DashRecord& dash);
void SetPenEnds(int32_t cap, int32_t join, bool lineObj);
void SetInteriorStyle(int32_t style);
void SetFillColour(const filterkit::KitColour& colour);
void SetAuxColour(const filterkit::KitColour& colour);
void SetTransparency(int32_t flag);
void SetFillReferencePoint(Fixed x, Fixed y);

// A host colour's RGB components, whether its model is CMYK, and its CMYK
// components.
Rgb16 RgbOf(const ColorRecord& colour);
bool IsCmyk(const ColorRecord& colour);
Cmyk16 CmykOf(const ColorRecord& colour);

// A host colour in the form of the colour mode in force: the index form in
// mode 0, direct RGB in mode 1, the colour's own model in mode 3; a zero
// record in any other mode.
filterkit::KitColour KitColourOf(const ColorRecord& colour);
// White in the form a fill of last resort takes (the index of white in
// mode 0, direct RGB in the others).
filterkit::KitColour FallbackWhite();

// An ink that is not a solid colour: what its owner stored.
struct InkSource {
  uint32_t code = 0;
  InkRef ink = kNoInk;
};
// The fill ink when the verb fills, else the pen ink.
InkSource InkOfVerb(int32_t verb);

}  // namespace lm::exporter

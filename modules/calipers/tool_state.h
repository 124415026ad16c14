// The per-document state of the dimension being placed (shared slot
// 'DIMN' 2): the object under construction, its label boxes and text
// metrics, the values measured and the progress of chains and baselines.
// The drawing code knows several fields under a second name.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::calipers {

// The label attributes, twelve 16-bit words.
struct DimLabelStyle {
  int16_t fontNumber;  // 1 by default
  int16_t fontStyle;
  int16_t fontSize;  // points, 12 by default
  int16_t ascent;
  int16_t descent;
  int16_t lineHeight;
  int16_t smallAscent;
  int16_t smallDescent;  // always 0
  int16_t smallHeight;
  int16_t smallSize;  // tolerance text size, points
  int16_t toleranceSpacing;
  int16_t textAttribute;  // 1 centred on the anchor, 0 starting at it, -1 ending at it
};
static_assert(sizeof(DimLabelStyle) == 24);

// A turned copy of the label: the block, a word cleared with it and the box.
struct DimTurnedLabel {
  void* block;  // heap block, freed with FreeHeapBlock
  int16_t word;
  Rect16 box;
};

struct DimToolState {
  union {
    int32_t object;  // the dimension object being placed, -1 none
    int32_t penSource;
  };
  union {
    Rect16 labelBox;
    Rect16 textBox;
  };
  Fixed dimensionAngle;
  union {
    Rect16 savedLabelBox;
    Rect16 savedTextBox;
  };
  Fixed savedValue;
  int32_t savedToolNumber;
  Fixed savedLabelHalfHeight;
  int16_t sequenceActive;  // 1 while a chain or baseline tool collects dimensions
  int16_t toolNumber;
  Fixed savedDimensionAngle;
  Fixed savedTextAngle;
  union {
    Fixed labelHalfHeight;
    Fixed textHalfHeight;
  };
  Fixed textAngle;
  union {
    DimTurnedLabel turnedLabel;
    DimTurnedLabel trackingBlock;
  };
  union {
    DimTurnedLabel savedTurnedLabel;
    DimTurnedLabel savedTextBlock;
  };
  uint8_t suspended;  // never set; the tools act only while it is 0
  DimLabelStyle labelStyle;
  DimLabelStyle savedLabelStyle;
  union {
    int32_t savedPlacing;
    int32_t savedPlacementValue;
  };
  union {
    int32_t placing;  // -1 while a tool tracks this dimension
    int32_t placementValue;
  };
  uint8_t chainFirst;
  FixedPoint chainPoint;
  Fixed measuredLength;
  int32_t sequenceContinues;
  union {
    int32_t sequenceGroup;
    int32_t chainGroup;
  };
  Fixed measuredRadius;
  union {
    double verticalRadiusSquared;
    double axisSquaredV;
  };
  union {
    double horizontalRadiusSquared;
    double axisSquaredH;
  };
  Fixed measuredAngle;
};

// The current document's state, or null without an active document or
// state. When the tool data names a work document that is not current, that
// document is made current first.
DimToolState* GetDimToolState();
// The block of slot 2, made when missing; copied from `source` or reset.
// False without an active document, slot or memory.
bool InitDimToolState(const DimToolState* source);
// object -1; textAngle, suspended, placing, savedPlacing, measuredAngle 0.
void ResetDimToolState(DimToolState& state);
void FreeDimToolState();

}  // namespace lm::calipers

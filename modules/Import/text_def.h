// The text state of one picture as far as the stream reader needs it to
// build text objects: the object in progress, where the next run goes, the
// box and anchor of the text, the path the text may follow and the framed
// text objects of a text block. The text attribute, paragraph and bullet
// records fill the rest of the state as they arrive.
#pragma once

#include <cstdint>
#include <vector>

#include "figure.h"
#include "font_info.h"
#include "geometry.h"
#include "text_object.h"
#include "text_orientation.h"

namespace lm::import {

class CTextDef {
 public:
  virtual ~CTextDef() = default;

  double characterHeight = 0.0;
  CTextOrientation orientation;
  int32_t textPath = 0;  // 1 and 2 run right to left
  int32_t horizontalAlignment = 0;
  int32_t verticalAlignment = 0;
  double continuousHorizontal = 0.0;
  double continuousVertical = 0.0;
  CFontInfo textFont;
  int32_t insertionPosition = 0;
  int32_t sizeKind = 0;    // the kind SetTextSize takes
  int32_t textOnPath = 0;  // 0 none; 1 and 2 bind the text to the path figure's result
  CFigure pathFigure{false, false};
  double boxWidth = 0.0;
  double boxHeight = 0.0;
  int32_t paragraphSpacingMode = 0;  // 1: the spacings count in font sizes
  double paragraphSpacing[2] = {0.0, 0.0};
  double indents[3] = {0.0, 0.0, 0.0};
  int32_t paragraphAlignment = 0;
  int32_t paragraphValue = 1;
  int32_t runScale = 0;  // hundredths
  uint8_t forceRotation = 0;
  DPoint anchor;
  obj::CTextObj textObject;
  std::vector<obj::CTextObj> textFrames;
  int32_t currentBullet = -1;
  BulletTable bullets;
};

// Moves the definition's text object by `offset`, gives it the text's
// rotation and skew, and moves it to the anchor.
void ApplyObjectPlacement(CTextDef& text, const DPoint& offset);

}  // namespace lm::import

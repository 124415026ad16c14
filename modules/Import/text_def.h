// The text state of one picture as far as the stream reader needs it to
// build text objects: the object in progress, where the next run goes, the
// box and anchor of the text, the path the text may follow and the framed
// text objects of a text block. The text attribute, paragraph and bullet
// records fill the rest of the state as they arrive.
#pragma once

#include <cstdint>
#include <vector>

#include "figure.h"
#include "geometry.h"
#include "sdk/text_records.h"
#include "text_object.h"

namespace lm::import {

class CTextDef {
 public:
  virtual ~CTextDef() = default;

  // The 60-byte style of the next run: the text font and its size.
  TextStyle MakeTextStyle() const;
  // The 128-byte paragraph record of the next paragraph.
  ParagraphFormat MakeParagraphRecord() const;

  double characterHeight = 0.0;
  int32_t textPath = 0;  // 1 and 2 run right to left
  int16_t fontNumber = 1;
  uint8_t fontVariant = 0;
  double fontSize = 10.0;
  uint8_t fontVertical = 0;
  int32_t insertionPosition = 0;
  int32_t textOnPath = 0;  // 0 none; 1 and 2 bind the text to the path figure's result
  CFigure pathFigure{false, false};
  double boxWidth = 0.0;
  double boxHeight = 0.0;
  int32_t runScale = 0;  // hundredths
  DPoint anchor;
  obj::CTextObj textObject;
  std::vector<obj::CTextObj> textFrames;
};

}  // namespace lm::import

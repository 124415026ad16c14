// Text objects: a text builder made whole or framed, and the host's editing
// protocol through which it is filled run by run: the object is made the one
// in edit, runs are inserted with their style and paragraph words, and the
// layout and the object are brought up to date.
#pragma once

#include <cstdint>

#include "host_objects.h"
#include "sdk/text_records.h"

namespace lm::import::obj {

// Text field 512 of a host text object: 1 for whole text, 0 for framed.
inline constexpr uint32_t kTextKindField = 512;
// The run flag set for runs the caller marks.
inline constexpr uint32_t kMarkedRunFlag = 0x400;
// The paragraph words a run sets: desired word and letter spacing.
inline constexpr uint32_t kRunParagraphMask = 0x9000;

// The style fields an inserted run takes from its given style: font, face,
// size, ink, baseline shift (set as given, never the host's one-point
// raise), kerning and scaling.
inline constexpr uint32_t kImportedRunFields =
    kSelectFont | kSelectFace | kSelectSize | kSelectInk | kSelectShift | kSelectKerning | kSelectScaling;

class CTextObj : public CObjBase {
 public:
  CTextObj() = default;

  // Whole text: a one-unit square that the layout grows.
  void CreateObject() override;
  // A framed text object with that frame, opened and laid out once.
  void BeginFramedText(const FixedRect* frame);
  void BeginTextEdit();
  // Inserts `length` characters at `start` with the style's fields of
  // `styleMode`; the run scale (hundredths) sets its paragraph spacing word.
  void InsertTextRun(int32_t start, const char* chars, int32_t length, const void* style, uint32_t styleMode,
                     int32_t runScale, bool markRun);
  void RecalcTextLayout();
  void EndTextEdit();

  FixedRect frame{};
  double frameOffsets[4] = {0.0, 0.0, 0.0, 0.0};
  double frameVector[2] = {0.0, 0.0};
  int32_t frameModes[5] = {0, 0, 1, 2, 0};

 private:
  bool IsFramed() const;
};

// The paragraph word a run scale gives (16.16, less 100, over 100).
Fixed RunScaleWord(double runScale);

}  // namespace lm::import::obj

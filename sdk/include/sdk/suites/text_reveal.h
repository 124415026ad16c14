// Showing a text selection in the document view, offered by the host as a
// suite.
//
//   "LM Text Reveal Suite" version 1     TextRevealSuite
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/text_records.h"

namespace lm {

inline constexpr char kTextRevealSuiteName[] = "LM Text Reveal Suite";
inline constexpr int32_t kTextRevealSuiteVersion = 1;

struct TextRevealSuite {
  // Shows the selection of the text in edit (`record`, its active record):
  // the page that holds it becomes the current one and the view's origin is
  // put at `location` (the text's destination, whole points).
  void (*RevealTextSelection)(TextRecord* record, const Rect16* location);
};

}  // namespace lm

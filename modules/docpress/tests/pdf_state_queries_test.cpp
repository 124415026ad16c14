// The writer's answers to the drawing's state and path queries: which
// states and pens it paints itself, and the close flag it keeps for them.
#include <gtest/gtest.h>

#include "pdf_state_queries.h"

namespace lm::docpress {
namespace {

DrawState PlainState() {
  DrawState s{};
  s.lineStyleKind = 1;
  s.penInkOn = 1;
  s.penInkKind = 1;
  s.penWidth = s.penHeight = 2 << 16;
  return s;
}

TEST(PdfStateQueries, PathPaintTakesOnlyPlainPensAndKeepsTheirCloseFlag) {
  struct Case {
    const char* what;
    void (*change)(DrawState&);
    int32_t answer;
  };
  const Case cases[] = {
      {"plain pen", [](DrawState&) {}, 0},
      {"no pen, pattern pen ink", [](DrawState& s) { s.penInkOn = 0, s.penInkKind = 7; }, 0},
      {"pen on in a pattern ink", [](DrawState& s) { s.penInkKind = 7; }, 1},
      {"calligraphic tip", [](DrawState& s) { s.penHeight = 1 << 16; }, 1},
      {"dashes", [](DrawState& s) { s.dashOn = 1; }, 1},
      {"a stroke its owner draws in parts", [](DrawState& s) { s.lineStyleKind = 2; }, 1},
      {"no stroke", [](DrawState& s) { s.lineStyleKind = 0; }, 1},
      // An export draws in the port's export mode: that is no reason to leave the path.
      {"export drawing mode", [](DrawState& s) { s.mode = 3; }, 0},
  };
  for (const Case& c : cases) {
    DrawState s = PlainState();
    c.change(s);
    for (int32_t close : {0, 1}) {
      int32_t remembered = 5;
      EXPECT_EQ(PdfPathPaintAnswer(s, close, &remembered), c.answer) << c.what;
      // The host draws what the writer leaves: no close flag of an
      // earlier path may stay behind for it.
      EXPECT_EQ(remembered, c.answer == 0 ? close : 0) << c.what << " close " << close;
    }
  }
}

TEST(PdfStateQueries, StateFlagAnswersAnySetBit) {
  DrawState s = PlainState();
  EXPECT_EQ(PdfStateFlagAnswer(s), 0);
  for (uint32_t bit : {1u, 0x100u, 0x80000000u}) {
    s.flags = bit;
    EXPECT_EQ(PdfStateFlagAnswer(s), 1) << bit;
  }
}

}  // namespace
}  // namespace lm::docpress

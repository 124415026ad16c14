// The palette's hint broken for a narrow list: at the first space at or
// after the text's middle, the rest on the next line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../palette_rows.h"

namespace {

using lm::userfields::HintLines;
using Lines = std::vector<std::string>;

TEST(PaletteHintTest, ANarrowListBreaksTheHintAfterItsMiddle) {
  EXPECT_EQ(HintLines("Double click to define properties.", true), (Lines{"Double click to define", "properties."}));
  EXPECT_EQ(HintLines("Double click to define properties.", false), (Lines{"Double click to define properties."}));
  // The first space at the middle itself breaks there.
  EXPECT_EQ(HintLines("ab cd", true), (Lines{"ab", "cd"}));
  // Without a space after the middle the text stays one line.
  EXPECT_EQ(HintLines("a bcdefgh", true), (Lines{"a bcdefgh"}));
  EXPECT_EQ(HintLines("abcd ", true), (Lines{"abcd"}));
}

}  // namespace

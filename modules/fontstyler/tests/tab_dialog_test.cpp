// The Tabs dialog's leader character: its text and the word a tab stop keeps.
#include <gtest/gtest.h>

#include <cstring>

#include "fontstyler_fixture.h"
#include "tab_dialog.h"

namespace {

using namespace lm::fontstyler;
using fontstyler_test::EngineTest;

class TabDialogLeader : public EngineTest {};

TEST_F(TabDialogLeader, OneByteOrBothBytesOfADoubleByteCharacter) {
  const char wide[] = "\x81\x97";  // a double-byte character
  uint16_t both = 0;
  std::memcpy(&both, wide, 2);
  struct Case {
    const char* text;
    bool doubleByte;
    uint16_t leader;
  };
  const Case cases[] = {
      {"", false, 0}, {".", false, '.'}, {"-x", false, '-'}, {wide, true, both}, {wide, false, 0x81},
  };
  for (const Case& c : cases) {
    globals().doubleByteText = c.doubleByte ? 1 : 0;
    EXPECT_EQ(LeaderOf(c.text), c.leader) << c.text << " " << c.doubleByte;
  }
  char text[256];
  LeaderText(both, text);
  EXPECT_EQ(std::string(text), std::string(wide));
  LeaderText('.', text);
  EXPECT_STREQ(text, ".");
  LeaderText(0, text);
  EXPECT_STREQ(text, "");
}

}  // namespace

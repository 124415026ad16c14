// Text of the host's code page made fit for XML character data and
// attribute values.
#include <gtest/gtest.h>

#include <string>

#include "svg_markup.h"

namespace {

TEST(SvgMarkupTest, XmlTextEscapesMarkupDropsWhatXmlForbidsAndIsUtf8) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;"},
      // Tab, line feed and carriage return stay; other controls go.
      {"1\t2\n3\r4", "1\t2\n3\r4"},
      {"x\x01\x08\x0b\x0c\x1fy", "xy"},
      // The host's code page (1252): the euro sign and accented letters as
      // UTF-8; a byte the code page leaves unassigned stays a character
      // that XML allows.
      {"\x80 \xE9t\xE9", "\xE2\x82\xAC \xC3\xA9t\xC3\xA9"},
      {"\x81", "\xC2\x81"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(lm::vectorweb::XmlText(c.in), c.out) << c.in;
}

}  // namespace

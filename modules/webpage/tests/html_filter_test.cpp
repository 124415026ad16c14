#include "html_filter.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlFilterNames, TargetsGetAnHtmlExtensionAndNoBlanks) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/web/My Page", "/web/My_Page.htm"},
      {"/web/page.html", "/web/page.html"},
      {"/web/page.htm", "/web/page.htm"},
      {"/web/a b c.htm", "/web/a_b_c.htm"},
      {"/web/page.x", "/web/page.x.htm"},        // a one-letter extension is no HTML one
      {"/web/page.", "/web/page.htm"},           // a lone dot is dropped
      {"/my folder/p.htm", "/my folder/p.htm"},  // only the name changes
      {"page", "page.htm"},
  };
  for (const Case& c : cases) EXPECT_EQ(lm::webpage::CHtmFilt::NormalisedTarget(c.in), c.out) << c.in;
}

TEST(HtmlFilterNames, ControlCharactersHighBytesAndDelAreNotAscii) {
  EXPECT_EQ(lm::webpage::CHtmFilt::HasNonAsciiChar("plain name-1.htm"), 0);
  EXPECT_EQ(lm::webpage::CHtmFilt::HasNonAsciiChar("caf\xe9.htm"), 1);
  EXPECT_EQ(lm::webpage::CHtmFilt::HasNonAsciiChar("tab\there"), 1);
  EXPECT_EQ(lm::webpage::CHtmFilt::HasNonAsciiChar("del\x7f"), 1);
  EXPECT_EQ(lm::webpage::CHtmFilt::HasNonAsciiChar(""), 0);
}

}  // namespace

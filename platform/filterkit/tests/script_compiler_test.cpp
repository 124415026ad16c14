// The text form of stream scripts.
#include <gtest/gtest.h>

#include "filterkit/gdsf.h"
#include "filterkit/script_format.h"
#include "gdsf_script.h"

namespace filterkit::testing {
namespace {

TEST(ScriptCompilerTest, StepsAndFieldsCompileToTheirBytes) {
  const std::vector<uint8_t> bytes = CompileScript(
      "filter IMDRW2.FLT   # any letter case\n"
      "query\n"
      "record 0x40a i32 -4\n"
      "    i16 258 u8 7 f64 1.5 cstr \"a\\x41\" rgb 1 2 3 bytes 0aff zeros 2\n"
      "warning 31\n"
      "access 4 1 -8\n");
  std::vector<uint8_t> expected = {'L', 'M', 'G', 'D', 'S', 'F', '\r', '\n', 1,   0,   32, 0, 4, 0, 0, 0,
                                   'i', 'm', 'd', 'r', 'w', '2', '.',  'f',  'l', 't', 0,  0, 0, 0, 0, 0};
  const auto add = [&](std::initializer_list<uint8_t> b) { expected.insert(expected.end(), b); };
  add({2, 0, 0, 0, 4, 0, 0, 0, 0xFE, 0xFF, 0, 0});            // query
  add({1, 0, 0, 0, 16 + 46, 0, 0, 0});                        // the record's step
  add({0x0a, 4, 0, 0, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // its header
  add({0xFC, 0xFF, 0xFF, 0xFF, 2, 1, 7, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 'a', 'A', 0});
  add({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0x0a, 0xff, 0, 0});
  add({3, 0, 0, 0, 20, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 31, 0, 0, 0});
  add({4, 0, 0, 0, 12, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 0xF8, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(RecordCodeToName(0x40a), "GENERALIZED_DRAWING_PRIMITIVE");
  EXPECT_EQ(RecordCodeFromName("END_TEXT_BLOCK"), 0xfd);
  EXPECT_EQ(RecordCodeToName(0x6fb), "KIT_6FB");
  EXPECT_EQ(RecordCodeToName(0xc01), "");
  EXPECT_EQ(RecordCodeNames().size(), 234u);
}

TEST(ScriptCompilerTest, MistakesAreReportedWithTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"query\nbogus 1\n", "line 2: unknown step: bogus"},
      {"record NOT_A_CODE\n", "line 1: not a number: NOT_A_CODE"},
      {"record POLYLINE point 1\n", "line 1: a field lacks its value"},
      {"  i32 4\n", "line 1: a continued line follows no record"},
      {"record TEXT cstr \"open\n", "line 1: unterminated text"},
      {"query\nfilter imdrw2.flt\n", "line 2: misplaced or long filter"},
      {"progress\n", "line 1: wrong number of values for progress"},
  };
  for (const auto& [text, message] : cases) {
    try {
      CompileScript(text);
      ADD_FAILURE() << text;
    } catch (const ScriptError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

}  // namespace
}  // namespace filterkit::testing

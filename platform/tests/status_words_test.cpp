#include "platform/status_words.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Each status is said in words, its code after them; a code the table does
// not know is the code alone, never words that would mislead.
TEST(StatusWordsTest, WordsComeFirstAndTheCodeFollows) {
  const struct {
    int32_t status;
    bool writing;
    const char* phrase;
  } cases[] = {
      {-120, true, "the folder does not exist (error -120)"},
      {-54, true, "permission to write there is denied (error -54)"},
      {-54, false, "permission to read the file is denied (error -54)"},
      {-43, false, "no such file (error -43)"},
      {-50, true, "a value it was given is not valid (error -50)"},
      {-30101, true, "the filter does not work on images of this mode (error -30101)"},
      {-2010, false, "the file's contents are not of the format it was read as (error -2010)"},
      {-1, true, "error -1"},
      {-9999, true, "error -9999"},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusPhrase(c.status, c.writing), c.phrase) << c.status;
  EXPECT_EQ(StatusWords(-9999), nullptr);
}

}  // namespace
}  // namespace platform

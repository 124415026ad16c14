#include "lexiconkit/file_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "host_testing/test_files.h"
#include "platform/files.h"
#include "sdk/procs/files_types.h"

namespace lm::lexiconkit {
namespace {

TEST(FileHelpers, LengthLeavesThePositionAndReadsReportShortAndFailedReads) {
  testing::TempFolder folder;
  ASSERT_TRUE(testing::WriteFile(folder / "ten.bin", std::string("0123456789")));
  const platform::HFILE file = platform::_lopen((folder / "ten.bin").c_str(), platform::OF_READ);
  ASSERT_NE(file, platform::HFILE_ERROR);

  char buffer[16] = {};
  int32_t count = 3;
  EXPECT_EQ(FileRead(file, &count, buffer), 0);
  EXPECT_EQ(count, 3);
  int32_t length = -1;
  EXPECT_EQ(FileGetLength(file, &length), 0);
  EXPECT_EQ(length, 10);
  // The length did not move the position: the next read goes on from byte 3.
  count = 16;
  EXPECT_EQ(FileRead(file, &count, buffer), kFileEndOfFile);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(std::string(buffer, 7), "3456789");
  FileClose(file);

  // A closed handle neither seeks nor reads.
  length = 42;
  EXPECT_EQ(FileGetLength(file, &length), 1);
  EXPECT_EQ(length, 42);
  count = 4;
  EXPECT_EQ(FileRead(file, &count, buffer), kFileIoError);
  EXPECT_EQ(count, 0);
}

TEST(FileHelpers, LowerCaseAsciiTouchesOnlyCapitalsWithinTheLength) {
  char text[] = "AZaz@[`{\xC4QX";
  LowerCaseAscii(text, 10);
  EXPECT_STREQ(text, "azaz@[`{\xC4qX");
  LowerCaseAscii(text, 0);
  LowerCaseAscii(text, -3);
  EXPECT_STREQ(text, "azaz@[`{\xC4qX");
}

}  // namespace
}  // namespace lm::lexiconkit

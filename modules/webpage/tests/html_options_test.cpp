#include "html_options.h"

#include <gtest/gtest.h>

#include "exportkit/options_dialog.h"

namespace lm::webpage {
namespace {

TEST(HtmlOptionsRecordTest, DefaultsAreTheBuiltInBytes) {
  const HtmlOptionsRecord expected = {0x00, 0x15, 0x01, 0x01, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 0, 1, 0xAA};
  EXPECT_EQ(DefaultHtmlRecord(), expected);
  EXPECT_TRUE(IsUsableHtmlRecord(expected.data(), expected.size()));
  HtmlOptions options;
  EXPECT_EQ(options.keys, expected);
  EXPECT_EQ(options.header.resolution, 96);
  EXPECT_EQ(options.iExportMode(), 1);
  EXPECT_TRUE(options.IsTableLayout());
  EXPECT_EQ(options.jpegBlock[kJpegWordQuality], 90u);
  EXPECT_EQ(options.gifBlock[kGifWordColours], 256u);
  EXPECT_EQ(options.pageNameFlag, 1);
  EXPECT_EQ(options.framesAvailable, 1);
}

}  // namespace
}  // namespace lm::webpage

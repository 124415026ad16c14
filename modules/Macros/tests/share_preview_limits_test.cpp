// The limits on the sharing server's previews: the sizes headers claim, read
// from images ImageMagick wrote and from crafted headers, and the refusal of
// every preview past the byte or pixel limit or of no known kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host_testing/test_files.h"
#include "sdk/byte_order.h"
#include "sharing/share_preview_limits.h"

namespace lm::macros {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Png(uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes = Bytes(std::string_view("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16));
  bytes.resize(33);
  StoreBE32(bytes.data() + 16, width);
  StoreBE32(bytes.data() + 20, height);
  return bytes;
}

TEST(SharePreviewLimitsTest, TheSizesOfImagesWrittenByImageMagickAreRead) {
  lm::testing::TempFolder folder;
  for (const char* format : {"jpg", "png", "gif", "bmp", "bmp3"}) {
    SCOPED_TRACE(format);
    const std::string path = folder.path().string() + "/preview." + (std::string(format) == "bmp3" ? "bmp" : format);
    const std::string command = std::string("/usr/bin/convert -size 37x21 plasma:fractal ") +
                                (std::string(format) == "bmp3" ? "BMP3:" : "") + "'" + path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<uint8_t> image = lm::testing::ReadBytes(path);
    const std::optional<PreviewSize> size = PreviewImageSize(image);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 37u);
    EXPECT_EQ(size->height, 21u);
    EXPECT_TRUE(PreviewWithinLimits(image));
  }
}

TEST(SharePreviewLimitsTest, PreviewsPastTheLimitsOrOfNoKnownKindAreRefused) {
  std::vector<uint8_t> large = Png(64, 64);
  large.resize(kMostPreviewBytes + 1);
  // A JPEG whose frame header claims 65535 x 65535 after an APP0 segment.
  const std::vector<uint8_t> jpeg =
      Bytes(std::string_view("\xFF\xD8\xFF\xE0\0\x04\0\0\xFF\xC0\0\x11\x08\xFF\xFF\xFF\xFF\x03", 18));
  const std::vector<uint8_t> cutJpeg(jpeg.begin(), jpeg.begin() + 12);
  std::vector<uint8_t> gif = Bytes("GIF89a\x10\x27\x10\x27");  // 10000 x 10000
  struct Case {
    const char* name;
    std::vector<uint8_t> image;
  };
  const Case cases[] = {
      {"PNG of 2049 x 2048 pixels", Png(2049, 2048)},
      {"PNG of no pixels", Png(0, 10)},
      {"PNG claiming 4 billion pixels a side", Png(0xFFFFFFFFu, 0xFFFFFFFFu)},
      {"bytes past the limit", large},
      {"JPEG frame of 65535 x 65535", jpeg},
      {"JPEG cut before its frame", cutJpeg},
      {"GIF of 10000 x 10000", gif},
      {"bytes of no image", Bytes("abc")},
      {"nothing", {}},
  };
  EXPECT_TRUE(PreviewWithinLimits(Png(2048, 2048)));
  for (const Case& c : cases) EXPECT_FALSE(PreviewWithinLimits(c.image)) << c.name;
}

}  // namespace
}  // namespace lm::macros

// The settings store in preference blocks and the channel helpers over the
// host's image record.
#include <cstring>

#include "filter_settings.h"
#include "pixelfx_fixture.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

class SettingsTest : public PixelfxTest {
 protected:
  SettingsTest() {
    ModuleHostProcs = &host().procs();
    ModuleHostGlobals = &host().globals();
  }
};

TEST_F(SettingsTest, SettingsKeepTheirVersionAndSize) {
  const uint8_t saved[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  ASSERT_EQ(SaveFilterSettings(16540, 256, saved, 16), 0);
  PrefBlock block = host().procs().FindPrefBlock(kModuleCode, 16540, 20);
  ASSERT_NE(block, 0);
  int32_t version = 0;
  std::memcpy(&version, host().procs().GetPrefBlockData(block), 4);
  EXPECT_EQ(version, 256);

  uint8_t loaded[16] = {};
  EXPECT_EQ(LoadFilterSettings(16540, 256, loaded, 16), 1);
  EXPECT_EQ(std::memcmp(loaded, saved, 16), 0);
  // Another size is not found and the block stays.
  uint8_t other[12] = {};
  EXPECT_EQ(LoadFilterSettings(16540, 256, other, 12), 0);
  EXPECT_NE(host().procs().FindPrefBlock(kModuleCode, 16540, 20), 0);
  // Another version deletes it.
  EXPECT_EQ(LoadFilterSettings(16540, 257, loaded, 16), 0);
  EXPECT_EQ(LoadFilterSettings(16540, 256, loaded, 16), 0);
  EXPECT_EQ(host().procs().FindPrefBlock(kModuleCode, 16540, 20), 0);
  // Nothing to save is refused, never a silent success.
  EXPECT_EQ(SaveFilterSettings(16540, 256, nullptr, 16), -1);
  EXPECT_EQ(host().procs().FindPrefBlock(kModuleCode, 16540, 20), 0);
}

TEST_F(SettingsTest, ChannelCountsAndPlaneModesFollowTheActiveChannels) {
  ImageDoc& rgb = NewImage(kModeRGB, 4, 4, true, [](int, int, int) { return uint8_t(0); });
  ImageRecord& record = *host().procs().GetImageRecord(&rgb);
  for (int i = 0; i < 4; ++i) record.channels[i].target = i == 1;  // green only
  int16_t extra = -1, colour = -1, total = -1, planes = 0, mode = 0;
  ASSERT_EQ(CountActiveChannels(&rgb, &extra, &colour, &total), 0);
  EXPECT_EQ((std::vector<int16_t>{extra, colour, total}), (std::vector<int16_t>{0, 1, 1}));
  GetImageChannelInfo(&rgb, total, colour, &planes, &mode);
  EXPECT_EQ(planes, 1);
  EXPECT_EQ(mode, kModeGray);
  // Only the transparency (an extra channel) active: one plane of mode 7,
  // and point operations do not matte against it.
  for (int i = 0; i < 4; ++i) record.channels[i].target = i == 3;
  CountActiveChannels(&rgb, &extra, &colour, &total);
  EXPECT_EQ((std::vector<int16_t>{extra, colour, total}), (std::vector<int16_t>{1, 0, 1}));
  GetImageChannelInfo(&rgb, 2, colour, &planes, &mode);
  EXPECT_EQ(planes, 1);
  EXPECT_EQ(mode, kModeMultichannel);
  EXPECT_EQ(GetTargetChannelWord(&rgb), rgb.channels[3].channel);
  EXPECT_EQ(TransparencyForColourWork(&rgb), nullptr);

  ImageDoc& gray = NewImage(kModeGray, 4, 4, false, [](int, int, int) { return uint8_t(0); });
  CountActiveChannels(&gray, &extra, &colour, &total);
  GetImageChannelInfo(&gray, total, colour, &planes, &mode);
  EXPECT_EQ(planes, 1);
  EXPECT_EQ(mode, kModeGray);
  EXPECT_EQ(GetTargetChannelWord(&gray), nullptr);
  EXPECT_EQ(GetTargetChannelWord(nullptr), nullptr);
}

}  // namespace
}  // namespace lm::pixelfx

// Feather: the kernel's reach, the tiles of the mask pass, the blurred
// selection against scipy, and its recorded action.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

#include "feather.h"
#include "filter_commands.h"
#include "host/actions.h"
#include "host_testing/run_command.h"
#include "paint_edit_fixture.h"
#include "sdk/services/action_service.h"

namespace lm::pixelfx {
namespace {

TEST(FeatherKernelTest, ReachFollowsTheRadiusAndTheWeightsSumToOne) {
  const struct {
    int32_t radius;
    int32_t reach;
  } cases[] = {{0, 1}, {1, 2}, {5, 6}, {256, 257}, {9999, 257}, {-3, 1}};
  for (const auto& c : cases) {
    const FeatherKernel kernel = MakeBlurKernel(c.radius);
    EXPECT_EQ(kernel.reach, c.reach) << c.radius;
    ASSERT_EQ(kernel.weights.size(), size_t(2 * c.reach - 1)) << c.radius;
    double total = 0;
    for (double w : kernel.weights) total += w;
    EXPECT_NEAR(total, 1.0, 1e-9) << c.radius;
  }
  // Reach 1 reads the tile's pixels alone: the tile comes out as it went in.
  uint8_t tile[2][3] = {{0, 255, 7}, {9, 100, 200}};
  uint8_t out[2][3] = {};
  FeatherTile(2, 3, &tile[0][0], 3, &out[0][0], 3, MakeBlurKernel(0));
  EXPECT_EQ(std::vector<uint8_t>(&out[0][0], &out[0][0] + 6), std::vector<uint8_t>(&tile[0][0], &tile[0][0] + 6));
}

class FeatherRunTest : public PaintEditTest {
 protected:
  ImageDoc* Edit(int32_t rows, int32_t columns) {
    return PaintEditTest::Edit(kModeRGB, rows, columns, [](int, int, int) { return uint8_t(90); });
  }
  void ExpectLikeScipy(ImageDoc* image, int32_t radius, const std::vector<uint8_t>& before) {
    const std::vector<uint8_t> after = Mask(image);
    const std::string path = ::testing::TempDir() + "feather_" + std::to_string(radius) + ".bin";
    std::ofstream out(path, std::ios::binary);
    const int32_t head[3] = {radius, image->height, image->width};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    out.write(reinterpret_cast<const char*>(before.data()), std::streamsize(before.size()));
    out.write(reinterpret_cast<const char*>(after.data()), std::streamsize(after.size()));
    out.close();
    int status = -1;
    const std::string output = lm::testing::RunCommand(
        std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/feather_model.py " + path, &status);
    EXPECT_EQ(status, 0) << "radius " << radius << ": " << output;
    std::remove(path.c_str());
  }
};

TEST_F(FeatherRunTest, AHardRectangleFeathersLikeScipyAcrossTileBorders) {
  for (const int16_t radius : {int16_t(1), int16_t(8), int16_t(20)}) {
    ImageDoc* image = Edit(200, 300);
    const Rect16 rect{40, 100, 170, 260};  // across the tiles' borders at 128
    ASSERT_EQ(host().painting().sessionSuite().SelectRect(image, nullptr, &rect), 0);
    const std::vector<uint8_t> before = Mask(image);
    int16_t r = radius;
    ASSERT_EQ(RunFeather(true, &r), 0) << radius;
    ExpectLikeScipy(image, radius, before);
    host().painting().Leave();
  }
}

TEST_F(FeatherRunTest, PerformedAndReplayedStepsRunWithTheirRadius) {
  ImageDoc* image = Edit(200, 300);
  const Rect16 rect{10, 10, 100, 100};
  ASSERT_EQ(host().painting().sessionSuite().SelectRect(image, nullptr, &rect), 0);
  const std::vector<uint8_t> before = Mask(image);
  host().actions().StartRecording();
  int16_t radius = 8;
  ActionPerformRecord perform{kFeatherAction, &radius, 2, kActionContextPlayback};
  EXPECT_EQ(Send(TM_ACTION_PERFORM, &perform), 1);
  host().actions().StopRecording();
  ExpectLikeScipy(image, 8, before);
  // A descriptor without the radius fails the key check in mode 4.
  ActionService& a = *host().services().action;
  ActionWriter* writer = a.NewWriter();
  ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(a.CloseWriter(a.PutInteger(writer, 25116, 8000010), writer, &descriptor), 0);
  const std::vector<uint8_t> kept = Mask(image);
  ActionPlayRecord play{kReplayNoDialogs, kFeatherAction, &descriptor, 7};
  EXPECT_EQ(Send(TM_ACTION_PLAY, &play), 1);
  EXPECT_EQ(play.result, -1);
  EXPECT_EQ(Mask(image), kept) << "nothing ran";
  a.DisposeDescriptor(descriptor);
  // Cancelled or refused runs record nothing; a radius past the image is
  // held to its size.
  const size_t steps = host().actions().steps().size();
  int16_t huge = 30000;
  host().actions().StartRecording();
  EXPECT_EQ(RunFeather(true, &huge), 0);
  host().actions().StopRecording();
  EXPECT_EQ(host().actions().steps().size(), steps + 1);
}

}  // namespace
}  // namespace lm::pixelfx

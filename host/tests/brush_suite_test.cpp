// "LM Brush Suite": the records brushes write and read (computed and
// sampled, big-endian as brush files keep them), the masks they give, the
// records they refuse, and brushes and pixel maps drawn into a device
// context.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/broker.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/painting.h"
#include "host_testing/memory_dc.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/sdk.h"
#include "sdk/services/brush_suite.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/paint_session.h"

namespace {

class BrushSuiteTest : public ::testing::Test {
 protected:
  BrushSuiteTest() {
    void* table = nullptr;
    EXPECT_EQ(host.broker().Acquire(lm::kBrushSuiteName, 1, &table), 0);
    suite = static_cast<lm::BrushSuite*>(table);
  }
  ~BrushSuiteTest() override { host.broker().Release(lm::kBrushSuiteName, 1); }

  std::vector<uint8_t> Write(const lm::Brush* brush) {
    std::vector<uint8_t> bytes(4096);
    lm::OutputPipe* pipe = nullptr;
    EXPECT_EQ(host.procs().NewOutputPipe(&pipe, bytes.data(), uint32_t(bytes.size())), 0);
    host.procs().SetOutputPipeByteOrder(pipe, lm::kPipeBigEndian);
    EXPECT_EQ(suite->WriteBrush(pipe, brush), 0);
    bytes.resize(host.procs().GetOutputPipePosition(pipe));
    host.procs().DisposeOutputPipe(pipe);
    return bytes;
  }

  int16_t Read(const std::vector<uint8_t>& bytes, lm::Brush** out) {
    lm::InputPipe* pipe = nullptr;
    EXPECT_EQ(host.procs().NewInputPipe(&pipe, bytes.data(), uint32_t(bytes.size())), 0);
    host.procs().SetInputPipeByteOrder(pipe, lm::kPipeBigEndian);
    const int16_t status = suite->ReadBrush(pipe, out);
    host.procs().DisposeInputPipe(pipe);
    return status;
  }

  lm::host::Host host;
  lm::BrushSuite* suite = nullptr;
};

TEST_F(BrushSuiteTest, ComputedBrushRecordRoundTrips) {
  lm::BrushInfo info{};
  info.spacing = 25, info.diameter = 9, info.hardness = 100, info.roundness = 100, info.angle = 30;
  lm::Brush* brush = nullptr;
  ASSERT_EQ(suite->NewComputedBrush(&brush, &info), 0);
  const std::vector<uint8_t> bytes = Write(brush);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 0, 0, 0, 14, 0, 0, 0, 0, 0, 25, 0, 9, 0, 100, 0, 30, 0, 100}));
  EXPECT_EQ(suite->GetBrushDataSize(brush), int32_t(bytes.size()));
  lm::Brush* back = nullptr;
  ASSERT_EQ(Read(bytes, &back), 0);
  lm::BrushInfo read{};
  suite->GetBrushInfo(back, &read);
  EXPECT_EQ(read.kind, 1);
  EXPECT_EQ(read.diameter, 9);
  EXPECT_EQ(read.angle, 30);
  // A hard round 9-pixel tip: full at the centre, empty in the corner.
  lm::Channel* mask = suite->GetBrushMask(back);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->rows(), 9);
  EXPECT_EQ(mask->Get(4, 4), 255);
  EXPECT_EQ(mask->Get(0, 0), 0);
  suite->DisposeBrush(brush);
  suite->DisposeBrush(back);
  EXPECT_EQ(lm::host::LiveBrushCount(), 0u);
}

TEST_F(BrushSuiteTest, SampledBrushKeepsItsPixels) {
  lm::Channel* channel = nullptr;
  ASSERT_EQ(host.services().channel->NewChannel(2, 3, 8, &channel), 0);
  for (int i = 0; i < 6; ++i) channel->Set(i / 3, i % 3, uint8_t(40 * i));
  lm::Brush* brush = nullptr;
  ASSERT_EQ(suite->NewSampledBrush(&brush, channel), 0);
  const std::vector<uint8_t> bytes = Write(brush);
  ASSERT_EQ(bytes.size(), 6u + 34u + 6u);
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6)), (std::vector<uint8_t>{0, 2, 0, 0, 0, 40}));
  EXPECT_EQ((std::vector<uint8_t>(bytes.end() - 6, bytes.end())), (std::vector<uint8_t>{0, 40, 80, 120, 160, 200}));
  lm::Brush* back = nullptr;
  ASSERT_EQ(Read(bytes, &back), 0);
  EXPECT_EQ(suite->GetBrushMask(back)->Get(1, 2), 200);
  suite->DisposeBrush(brush);
  suite->DisposeBrush(back);
}

TEST_F(BrushSuiteTest, DamagedRecordsAreRefused) {
  lm::BrushInfo info{};
  info.diameter = 9, info.hardness = 50, info.roundness = 100;
  lm::Brush* brush = nullptr;
  ASSERT_EQ(suite->NewComputedBrush(&brush, &info), 0);
  const std::vector<uint8_t> good = Write(brush);
  std::vector<uint8_t> wrongType = good, wrongSize = good, shortRecord(good.begin(), good.end() - 3);
  wrongType[1] = 7;
  wrongSize[5] = 99;
  lm::Brush* back = nullptr;
  EXPECT_EQ(Read(wrongType, &back), lm::kBrushBadRecord);
  EXPECT_EQ(Read(wrongSize, &back), lm::kBrushBadRecord);
  EXPECT_NE(Read(shortRecord, &back), 0);
  EXPECT_EQ(back, nullptr);
  info.diameter = 1000;
  EXPECT_EQ(suite->NewComputedBrush(&back, &info), lm::kBrushBadArgument);
  // A sampled record claiming more rows than it holds.
  const std::vector<uint8_t> sampled = {0, 2, 0, 0, 0, 40, 0, 0, 0, 0, 0, 25, 1, 0, 0, 0, 0, 0, 2, 0, 3, 0, 0,
                                        0, 0, 0, 0, 0, 0,  0, 0, 0, 9, 0, 0,  0, 3, 0, 8, 0, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(Read(sampled, &back), lm::kBrushBadRecord);
  suite->DisposeBrush(brush);
  EXPECT_EQ(lm::host::LiveBrushCount(), 0u);
}

// A brush file as the brush commands write it: version 1, the count, then
// each brush's record, read back by a reader of our own written from the
// file layout alone (host/tests/data/painting/abr_v1_reader.py).
TEST_F(BrushSuiteTest, BrushFileOpensInAnIndependentReader) {
  lm::BrushInfo info{};
  info.spacing = 25, info.diameter = 45, info.hardness = 80, info.roundness = 60, info.angle = -30;
  lm::Brush* computed = nullptr;
  ASSERT_EQ(suite->NewComputedBrush(&computed, &info), 0);
  lm::Channel* channel = nullptr;
  ASSERT_EQ(host.services().channel->NewChannel(3, 4, 8, &channel), 0);
  for (int i = 0; i < 12; ++i) channel->Set(i / 4, i % 4, uint8_t(20 * i + 15));
  lm::Brush* sampled = nullptr;
  ASSERT_EQ(suite->NewSampledBrush(&sampled, channel), 0);
  info = {};
  suite->GetBrushInfo(sampled, &info);
  info.spacing = 150;
  suite->SetBrushInfo(sampled, info);

  std::vector<uint8_t> bytes(4096);
  lm::OutputPipe* pipe = nullptr;
  ASSERT_EQ(host.procs().NewOutputPipe(&pipe, bytes.data(), uint32_t(bytes.size())), 0);
  host.procs().SetOutputPipeByteOrder(pipe, lm::kPipeBigEndian);
  uint16_t version = 1, count = 2;
  ASSERT_EQ(host.procs().WritePipeShort(pipe, &version), 0);
  ASSERT_EQ(host.procs().WritePipeShort(pipe, &count), 0);
  ASSERT_EQ(suite->WriteBrush(pipe, computed), 0);
  ASSERT_EQ(suite->WriteBrush(pipe, sampled), 0);
  bytes.resize(host.procs().GetOutputPipePosition(pipe));
  host.procs().DisposeOutputPipe(pipe);
  EXPECT_EQ(bytes.size(), 4u + size_t(suite->GetBrushDataSize(computed) + suite->GetBrushDataSize(sampled)));

  lm::testing::TempFolder folder;
  const std::filesystem::path file = folder.path() / "brushes.abr";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  const std::string reader = std::string(LUMARO_TEST_DIR) + "/data/painting/abr_v1_reader.py";
  int status = 0;
  const std::string answer =
      lm::testing::RunCommand(std::string(LUMARO_PYTHON) + " " + reader + " " + file.string(), &status);
  ASSERT_EQ(status, 0) << answer;
  EXPECT_EQ(answer,
            "{\"type\": \"computed\", \"spacing\": 25, \"diameter\": 45, \"roundness\": 60, \"angle\": -30, "
            "\"hardness\": 80}\n"
            "{\"type\": \"sampled\", \"spacing\": 150, \"antialias\": 1, \"rows\": 3, \"columns\": 4, "
            "\"pixels\": \"0f23374b5f73879bafc3d7eb\"}\n");
  suite->DisposeBrush(computed);
  suite->DisposeBrush(sampled);
}

using namespace platform;

// A white 40 x 30 device context.
class BrushDrawTest : public BrushSuiteTest {
 protected:
  int Grey(int x, int y) { return GetRValue(GetPixel(dc, x, y)); }
  lm::testing::MemoryDC context{40, 30};
  HDC dc = context.get();
  const lm::Rect16 cell{0, 0, 20, 20};
};

TEST_F(BrushDrawTest, BrushesAreCentredAndFittedIntoTheRectangle) {
  lm::BrushInfo info{};
  info.diameter = 9, info.hardness = 100, info.roundness = 100;
  lm::Brush* small = nullptr;
  ASSERT_EQ(suite->NewComputedBrush(&small, &info), 0);
  // A 9-pixel tip in a 20 x 20 cell keeps its size, centred: columns 5 to
  // 13 of the middle row are black, the rest of the cell white.
  ASSERT_EQ(suite->DrawBrush(dc, small, &cell, 255, 1), 0);
  EXPECT_EQ(Grey(9, 9), 0);
  EXPECT_EQ(Grey(13, 9), 0);
  EXPECT_EQ(Grey(15, 9), 255);
  EXPECT_EQ(Grey(2, 2), 255);
  // A 100-pixel tip drawn in a 10 x 10 rectangle at (20, 20) is scaled down
  // into it; half opacity gives mid grey.
  info.diameter = 100;
  const lm::Rect16 corner{20, 25, 30, 35};
  ASSERT_EQ(suite->DrawComputedBrush(dc, &info, &corner, 128), 0);
  EXPECT_NEAR(Grey(30, 25), 127, 2);
  EXPECT_EQ(Grey(30, 19), 255);               // above the rectangle
  EXPECT_EQ(Grey(24, 25), 255);               // left of it
  EXPECT_EQ(lm::host::LiveBrushCount(), 1u);  // the computed one was not kept

  EXPECT_EQ(suite->DrawBrush(nullptr, small, &cell, 255, 1), lm::kBrushBadArgument);
  EXPECT_EQ(suite->DrawBrush(dc, reinterpret_cast<lm::Brush*>(&info), &cell, 255, 1), lm::kBrushBadArgument);
  const lm::Rect16 empty{5, 5, 5, 9};
  EXPECT_EQ(suite->DrawBrush(dc, small, &empty, 255, 1), lm::kBrushBadArgument);
  info.diameter = 1200;
  EXPECT_EQ(suite->DrawComputedBrush(dc, &info, &cell, 255), lm::kBrushBadArgument);
  suite->DisposeBrush(small);
}

TEST_F(BrushDrawTest, PixelMapsDrawInTheirModeAndAreCutToTheTarget) {
  auto& utils = host.painting().utilsSuite();
  // Grey 2 x 3 and an indexed 1 x 2 map through a table.
  uint8_t grey[6] = {0, 50, 100, 150, 200, 250};
  lm::PixelMap map{1, {0, 0, 2, 3}, lm::kModeGray, 3, 1, 0, grey, {}};
  const lm::Point16 at{4, 6};
  ASSERT_EQ(utils.DrawPixelMap(dc, &map, &at, nullptr), 0);
  EXPECT_EQ(Grey(6, 4), 0);
  EXPECT_EQ(Grey(8, 5), 250);
  EXPECT_EQ(Grey(9, 5), 255);  // beyond the map
  std::vector<uint8_t> table(768, 0);
  table[1] = 255, table[256 + 1] = 0, table[512 + 1] = 0;  // index 1 red
  uint8_t indices[2] = {0, 1};
  lm::PixelMap indexed{1, {0, 0, 1, 2}, lm::kModeIndexed, 2, 1, 0, indices, {}};
  const lm::Point16 edge{29, 39};  // its second pixel falls outside
  ASSERT_EQ(utils.DrawPixelMap(dc, &indexed, &edge, table.data()), 0);
  EXPECT_EQ(GetPixel(dc, 39, 29), RGB(0, 0, 0));
  const lm::Point16 inside{10, 10};
  ASSERT_EQ(utils.DrawPixelMap(dc, &indexed, &inside, table.data()), 0);
  EXPECT_EQ(GetPixel(dc, 11, 10), RGB(255, 0, 0));

  lm::PixelMap bad = map;
  bad.rowBytes = 2;  // rows would overlap
  EXPECT_EQ(utils.DrawPixelMap(dc, &bad, &at, nullptr), lm::kImageBadArgument);
  bad = map;
  bad.imageMode = 9;
  EXPECT_EQ(utils.DrawPixelMap(dc, &bad, &at, nullptr), lm::kImageBadArgument);
  EXPECT_EQ(utils.DrawPixelMap(nullptr, &map, &at, nullptr), lm::kImageBadArgument);
}

}  // namespace

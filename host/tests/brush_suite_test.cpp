// "LM Brush Suite": the records brushes write and read (computed and
// sampled, big-endian as brush files keep them), the masks they give, and
// the records they refuse.
#include <gtest/gtest.h>

#include <vector>

#include "host/broker.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/painting.h"
#include "sdk/sdk.h"
#include "sdk/services/brush_suite.h"
#include "sdk/services/channel_service.h"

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

}  // namespace

// The brush list: its defaults, validity, changes and preferences stream,
// and the accessors the tools look brushes up with.
#include <vector>

#include "brush_list.h"
#include "brush_options.h"
#include "brushwork_fixture.h"
#include "sdk/services/brush_suite.h"
#include "sdk/suite_broker.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

class BrushListTest : public BrushworkTest {
 protected:
  void SetUp() override {
    Start();
    SuiteBroker* broker = nullptr;
    host().procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    ASSERT_EQ(broker->AcquireSuite(kBrushSuiteName, 1, &table), 0);
    suite_ = static_cast<BrushSuite*>(table);
  }
  Brush* Computed(int16_t diameter) {
    BrushInfo info{};
    info.kind = 1;
    info.spacing = 25;
    info.diameter = diameter;
    info.hardness = 100;
    info.roundness = 100;
    Brush* brush = nullptr;
    EXPECT_EQ(suite_->NewComputedBrush(&brush, &info), 0) << diameter;
    return brush;
  }
  MemBlock Block(const std::vector<Brush*>& brushes) {
    MemBlock block = nullptr;
    EXPECT_EQ(host().procs().NewMemBlock(&block, uint32_t(brushes.size() * sizeof(Brush*))), 0);
    std::copy(brushes.begin(), brushes.end(), static_cast<Brush**>(block));
    return block;
  }
  BrushInfo Info(int32_t index) {
    BrushInfo info{};
    suite_->GetBrushInfo(BrushSlots(&Record())[index - 1], &info);
    return info;
  }
  std::vector<uint8_t> Stream() {
    MemBlock block = nullptr;
    OutputPipe* pipe = nullptr;
    EXPECT_EQ(host().procs().NewBlockOutputPipe(&pipe, &block), 0);
    SettingsStreamRecord record{kBrushPrefsStream, {}, 0, 0, 0};
    record.output = pipe;
    Send(TM_PREFS_WRITE, &record);
    EXPECT_EQ(record.handled, 1u);
    EXPECT_EQ(record.ok, 1u);
    host().procs().FinishOutputPipe(pipe, 0);
    const auto* bytes = static_cast<const uint8_t*>(block);
    std::vector<uint8_t> out(bytes, bytes + host().procs().GetBlockSize(block));
    host().procs().FreeMemBlock(block);
    return out;
  }
  SettingsStreamRecord Read(const std::vector<uint8_t>& bytes) {
    InputPipe* pipe = nullptr;
    EXPECT_EQ(host().procs().NewInputPipe(&pipe, bytes.data(), uint32_t(bytes.size())), 0);
    SettingsStreamRecord record{kBrushPrefsStream, {}, 0, 0, 0};
    record.input = pipe;
    Send(TM_PREFS_READ, &record);
    host().procs().DisposeInputPipe(pipe);
    return record;
  }
  BrushSuite* suite_ = nullptr;
};

TEST_F(BrushListTest, ANewModuleStartsWithTheFifteenDefaults) {
  ASSERT_EQ(Record().brushCount, 15);
  const struct {
    int32_t index;
    int16_t kind, diameter, hardness, angle, roundness, spacing;
  } kCases[] = {{1, 1, 1, 100, 0, 100, 25}, {5, 1, 25, 100, 0, 100, 25}, {6, 1, 7, 0, 0, 100, 25},
                {10, 1, 31, 0, 0, 100, 25}, {12, 1, 18, 0, 0, 40, 25},   {14, 1, 18, 85, 45, 35, 25},
                {15, 0, 0, 0, 0, 0, 1}};
  for (const auto& c : kCases) {
    const BrushInfo info = Info(c.index);
    EXPECT_EQ(info.kind, c.kind) << c.index;
    EXPECT_EQ(info.spacing, c.spacing) << c.index;
    if (c.kind == 0) continue;
    EXPECT_EQ(info.diameter, c.diameter) << c.index;
    EXPECT_EQ(info.hardness, c.hardness) << c.index;
    EXPECT_EQ(info.angle, c.angle) << c.index;
    EXPECT_EQ(info.roundness, c.roundness) << c.index;
  }
  EXPECT_EQ(Record().prefsValueA, 64u);
  EXPECT_EQ(Record().prefsValueB, 64u);
}

// The host makes no computed brush beyond 999 pixels; an empty slot is the
// damage a list can carry here.
TEST_F(BrushListTest, ValidityNeedsEverySlotAndComputedDiametersUpTo999) {
  ASSERT_EQ(ReplaceBrushList(toolId_, Block({Computed(0), Computed(999)})), 0);
  EXPECT_EQ(ValidateBrushList(toolId_), 0);
  ASSERT_EQ(AppendBrushList(toolId_, Block({Computed(5)})), 0);
  EXPECT_EQ(Record().brushCount, 3);
  suite_->DisposeBrush(BrushSlots(&Record())[2]);
  BrushSlots(&Record())[2] = nullptr;
  EXPECT_EQ(ValidateBrushList(toolId_), -1);
  // A damaged list is replaced by the defaults when a tool asks for a brush.
  EXPECT_NE(GetBrushByIndex(1), nullptr);
  EXPECT_EQ(Record().brushCount, 15);
}

TEST_F(BrushListTest, ReplacingWithFewerShrinksTheRecordAndMovesTheSelection) {
  Record().currentBrush = 12;
  ASSERT_EQ(ReplaceBrushList(toolId_, Block({Computed(3), Computed(4)})), 0);
  EXPECT_EQ(Record().brushCount, 2);
  EXPECT_EQ(Record().currentBrush, 2);
  MemBlock empty = Block({});
  EXPECT_EQ(AppendBrushList(toolId_, empty), 0);
  EXPECT_EQ(Record().brushCount, 2);
  EXPECT_EQ(Info(2).diameter, 4);
}

TEST_F(BrushListTest, TheStreamRoundTripsAndAnEmptyListIsSixteenBytes) {
  const std::vector<uint8_t> full = Stream();
  SettingsStreamRecord size{kBrushPrefsStream, {}, 0, 0, 0};
  Send(TM_PREFS_SIZE, &size);
  EXPECT_EQ(size.size, full.size());
  ASSERT_EQ(ReplaceBrushList(toolId_, Block({})), 0);
  EXPECT_EQ(Stream().size(), 16u);
  Send(TM_PREFS_SIZE, &size);
  EXPECT_EQ(size.size, 16u);
  const SettingsStreamRecord read = Read(full);
  EXPECT_EQ(read.ok, 1u);
  EXPECT_EQ(Record().brushCount, 15);
  EXPECT_EQ(Info(14).angle, 45);
  EXPECT_EQ(Record().prefsValueA, 64u);
}

TEST_F(BrushListTest, DamagedStreamsKeepWhatWasReadAndNeverOverrun) {
  const std::vector<uint8_t> full = Stream();
  // Brushes 1 and 2 are computed, 20 bytes each: the third's type is spoilt.
  constexpr size_t kComputedRecord = 20;
  std::vector<uint8_t> damaged = full;
  damaged[16 + 2 * kComputedRecord] = damaged[16 + 2 * kComputedRecord + 1] = 0x7F;
  SettingsStreamRecord read = Read(damaged);
  EXPECT_EQ(read.handled, 1u);
  EXPECT_EQ(read.ok, 0u);
  EXPECT_EQ(Record().brushCount, 2);

  host().ui().SetBrushPointerPreference(2);
  read = Read(std::vector<uint8_t>(full.begin(), full.begin() + 9));  // ends inside the header
  EXPECT_EQ(read.ok, 0u);
  EXPECT_EQ(Record().brushCount, 0);
  EXPECT_EQ(host().ui().brushPointerPreference(), 2);

  std::vector<uint8_t> huge(full.begin(), full.begin() + 16);
  huge[10] = huge[11] = huge[12] = huge[13] = 0xFF;  // 4 billion brushes in no bytes
  read = Read(huge);
  EXPECT_EQ(read.ok, 0u);
  EXPECT_EQ(Record().brushCount, 0);
}

TEST_F(BrushListTest, TheStreamCarriesThePointerModeInForce) {
  Record().pointerMode = 3;
  host().procs().SelectPaletteTool(Tool("buck"));
  const std::vector<uint8_t> stream = Stream();
  // The module's own answer: the Bucket shows the precise pointer.
  const bool two = (stream[14] == 2 && stream[15] == 0) || (stream[14] == 0 && stream[15] == 2);
  EXPECT_TRUE(two) << int(stream[14]) << " " << int(stream[15]);
}

TEST_F(BrushListTest, AccessorsClampAndLoadTheDefaultsIntoAnEmptyList) {
  Brush* first = BrushSlots(&Record())[0];
  Brush* last = BrushSlots(&Record())[14];
  EXPECT_EQ(GetBrushByIndex(0), first);
  EXPECT_EQ(GetBrushByIndex(-3), first);
  EXPECT_EQ(GetBrushByIndex(99), last);
  SelectBrushByIndex(40);
  EXPECT_EQ(Record().currentBrush, 15);
  SelectBrushByIndex(-2);
  EXPECT_EQ(Record().currentBrush, 0);
  SetBrushAmount(-1);
  SetBrushOption(60);
  SetBrushOptionLong("Pressure");
  uint16_t out[3] = {9, 9, 9};
  GetBrushSettings(out);
  EXPECT_EQ(out[0], 60);
  EXPECT_EQ(int16_t(out[1]), -1);
  EXPECT_EQ(out[2], 0);
  EXPECT_STREQ(Record().sliderName, "Pressure");
  const std::string longCaption(100, 'x');
  SetBrushOptionLong(longCaption.c_str());
  EXPECT_EQ(std::string(Record().sliderName), std::string(63, 'x'));

  ASSERT_EQ(ReplaceBrushList(toolId_, Block({})), 0);
  EXPECT_NE(GetBrushByIndex(1), nullptr);
  EXPECT_EQ(Record().brushCount, 15);
}

TEST(BrushAccessors, DoNothingWithoutAToolPain) {
  testing::ModuleHost empty;
  ModuleHostProcs = &empty.host().procs();
  ModuleHostGlobals = &empty.host().globals();
  ForgetPaintToolId();
  uint16_t out[3] = {7, 7, 7};
  GetBrushSettings(out);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(GetBrushByIndex(1), nullptr);
  SelectBrushByIndex(3);
  EXPECT_EQ(GetPaintToolId(), -1);
  ModuleHostProcs = nullptr;
  ModuleHostGlobals = nullptr;
}

}  // namespace
}  // namespace lm::brushwork

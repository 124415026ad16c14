// Settings, standards and the working pair, under each measurement convention.
#include <cstring>
#include <string>

#include "calipers_fixture.h"
#include "dim_settings.h"
#include "dim_standards.h"
#include "tool_state.h"
#include "working_settings.h"

namespace lm::calipers::testing {
namespace {

std::string Suffix(const DimFormat& format) {
  return std::string(reinterpret_cast<const char*>(format.unitSuffix + 1), format.unitSuffix[0]);
}

struct Convention {
  int16_t mode;
  uint16_t units;
  const char* suffix;
  const char* angularSuffix;
  const char* standard;
};

class ConventionTest : public CalipersTest, public ::testing::WithParamInterface<Convention> {
 protected:
  ConventionTest() : CalipersTest(GetParam().mode) {}
};

TEST_P(ConventionTest, FreshSettingsFollowTheHostsConvention) {
  const Convention& c = GetParam();
  const DimToolData* data = GetDimToolData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->currentTool, 1);
  for (int family = 0; family < 4; ++family) {
    EXPECT_EQ(data->formats[family].units, c.units) << family;
    EXPECT_EQ(Suffix(data->formats[family]), family == kFamilyAngular ? c.angularSuffix : c.suffix) << family;
  }
  EXPECT_STREQ(data->standard.name, c.standard);
  EXPECT_EQ(data->userStandardCount, 0u);
  // The working pair of this process gets the same default even without a block.
  EXPECT_FALSE(InitDimToolData(nullptr));
  EXPECT_STREQ(Working().workingStandard.name, c.standard);
  EXPECT_STREQ(Working().savedStandard.name, c.standard);
}

INSTANTIATE_TEST_SUITE_P(Modes, ConventionTest,
                         ::testing::Values(Convention{0, 1, "\"", "\xB0", "ANSI"},
                                           Convention{1, 3, "cm.", "\xDF", "ISO"}, Convention{2, 3, "cm.", "$", "ISO"},
                                           Convention{3, 3, "cm.", "\xB0", "ISO"}));

TEST_F(CalipersTest, SavedPairComesBackAndFamiliesStayApart) {
  procs().NewDocumentOfKind(kDocumentIllustration);
  WorkingSettings& w = Working();
  w.workingFormat = MakeDimFormat();
  w.workingFormat.precision = 4;
  BuiltInStandard(w.workingStandard, 2102);
  const WorkingSettings before = w;
  SaveWorkingSettings();
  w.workingFormat.precision = 1;
  BuiltInStandard(w.workingStandard, 2100);
  RestoreWorkingSettings();
  EXPECT_EQ(std::memcmp(&w.workingFormat, &before.workingFormat, sizeof(DimFormat)), 0);
  EXPECT_EQ(std::memcmp(&w.workingStandard, &before.workingStandard, sizeof(DimStandard)), 0);

  DimToolData& data = *GetDimToolData();
  const DimToolData untouched = data;
  DimFormat changed = MakeDimFormat();
  changed.frameText = 1;
  EXPECT_TRUE(StoreToolFormat(data, kDimDiameter, changed));
  EXPECT_FALSE(StoreToolFormat(data, 18, changed));
  for (int family = 0; family < 4; ++family) {
    const bool same = std::memcmp(&data.formats[family], &untouched.formats[family], sizeof(DimFormat)) == 0;
    EXPECT_EQ(same, family != kFamilyRadial) << family;
  }
  EXPECT_EQ(data.formats[kFamilyRadial].frameText, 1);
}

TEST_F(CalipersTest, BuiltInStandards) {
  DimStandard metric[4]{};
  for (int i = 0; i < 4; ++i) BuiltInStandard(metric[i], 2101 + i);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(std::memcmp(&metric[0], &metric[i], offsetof(DimStandard, name)), 0);
  EXPECT_STREQ(metric[0].name, "BS-380");
  EXPECT_STREQ(metric[3].name, "JIS");
  EXPECT_EQ(metric[2].witnessGap, DoubleToFixed(0.2));
  EXPECT_EQ(metric[2].units, 3);
  for (int32_t id : {2099, 2105, 0}) {
    DimStandard other{};
    other.spare1 = 7;
    BuiltInStandard(other, id);
    EXPECT_STREQ(other.name, "ANSI");
    EXPECT_EQ(other.witnessExtension, F(0.125));
    EXPECT_EQ(other.spare1, 7);
  }
}

// The block as the host keeps it: size and count.
struct BlockShape {
  int32_t size;
  uint32_t count;
};

BlockShape Shape(HostProcs& procs) {
  const PrefBlock block = procs.FindPrefBlock(kDimensionOwner, 1, kAnyPrefBlockSize);
  uint32_t count = 0;
  std::memcpy(&count, procs.GetPrefBlockData(block), 4);
  return {procs.GetPrefBlockSize(block), count};
}

DimStandard Named(const char* name) {
  DimStandard s{};
  BuiltInStandard(s, 2100);
  std::strncpy(s.name, name, sizeof s.name - 1);
  return s;
}

TEST_F(CalipersTest, UserStandardsGrowShrinkAndKeepTheSpareSlot) {
  EXPECT_EQ(Shape(procs()).size, 76);
  EXPECT_EQ(Shape(procs()).count, 0u);
  EXPECT_EQ(GetUserStandards()[0].toleranceSizeScale, IntToFixed(100));
  for (uint32_t n = 0; n < 3; ++n) {
    ASSERT_TRUE(AppendUserStandard(n + 1, Named(std::to_string(n + 1).c_str())));
    EXPECT_EQ(Shape(procs()).size, int32_t(4 + 72 * (n + 2)));
    EXPECT_EQ(Shape(procs()).count, n + 1);
  }
  EXPECT_FALSE(AppendUserStandard(7, Named("skip")));  // not the next count
  ASSERT_TRUE(RemoveUserStandard(2, 1));
  EXPECT_EQ(Shape(procs()).size, 4 + 72 * 3);
  EXPECT_EQ(Shape(procs()).count, 2u);
  const DimStandard* slots = GetUserStandards();
  EXPECT_STREQ(slots[0].name, "2");
  EXPECT_STREQ(slots[1].name, "3");
  EXPECT_STREQ(slots[2].name, "3");  // the spare keeps the old third
  // The last one only shrinks the block; positions outside the slots are refused.
  ASSERT_TRUE(RemoveUserStandard(1, 2));
  EXPECT_EQ(Shape(procs()).size, 4 + 72 * 2);
  EXPECT_FALSE(RemoveUserStandard(0, 3));
  EXPECT_FALSE(ReplaceUserStandard(5, Named("x")));
  EXPECT_FALSE(ReplaceUserStandard(8, Named("x")));
  EXPECT_TRUE(ReplaceUserStandard(6, Named("renamed")));
  DimStandard chosen{};
  SelectStandardByPosition(chosen, 7);
  EXPECT_STREQ(chosen.name, "renamed");
  SelectStandardByPosition(chosen, 4);
  EXPECT_STREQ(chosen.name, "ISO");
}

TEST_F(CalipersTest, ADamagedStandardsBlockIsReplacedOnce) {
  const PrefBlock block = procs().FindPrefBlock(kDimensionOwner, 1, kAnyPrefBlockSize);
  uint32_t count = 5;  // says five, holds one slot
  std::memcpy(procs().GetPrefBlockData(block), &count, 4);
  EXPECT_EQ(GetUserStandards(), nullptr);
  EXPECT_FALSE(AppendUserStandard(6, Named("x")));
  EXPECT_FALSE(RemoveUserStandard(4, 1));
  EXPECT_EQ(CreateStandardsBlock(), 0u);
  EXPECT_EQ(Shape(procs()).size, 76);
  EXPECT_EQ(Shape(procs()).count, 0u);
}

TEST_F(CalipersTest, ScaleUnitsPrecisionAndTextMetrics) {
  DimStandard cm{};
  BuiltInStandard(cm, 2103);
  ScaleStandardLengths(cm);
  EXPECT_NEAR(FixedToDouble(cm.witnessGap), 5.67, 0.005);
  UnscaleStandardLengths(cm);
  EXPECT_NEAR(cm.witnessGap, DoubleToFixed(0.2), 2);
  DimStandard odd{};
  BuiltInStandard(odd, 2100);
  odd.units = 9;
  odd.spare2 = 5;
  const Fixed gap = odd.witnessGap;
  ScaleStandardLengths(odd);
  EXPECT_EQ(odd.witnessGap, gap);
  EXPECT_EQ(odd.spare2, 0);
  for (auto [precision, multiplier] : {std::pair{1, 1}, {3, 100}, {5, 10000}, {6, 0}, {0, 1000}, {7, 1000}}) {
    EXPECT_EQ(PrecisionMultiplier(int16_t(precision)), multiplier) << precision;
  }

  procs().NewDocumentOfKind(kDocumentIllustration);
  DimToolData& data = *GetDimToolData();
  data.currentTool = kDimHorizontal;
  data.formats[kFamilyLinear].customUnits = 1;
  LoadDimToolSettings(data);  // the port has no font yet
  EXPECT_EQ(Working().workingFormat.unitScale, IntToFixed(72));
  EXPECT_EQ(Working().workingStandard.witnessGap, F(0.0625) * 72);
  const DimToolState& state = *GetDimToolState();
  EXPECT_EQ(state.labelStyle.fontNumber, 1);
  EXPECT_EQ(state.labelStyle.fontSize, 12);
  EXPECT_EQ(state.labelStyle.fontStyle, 0);
  EXPECT_EQ(state.labelStyle.smallSize, 12);
  EXPECT_GT(state.labelStyle.lineHeight, 0);

  DimensionRecord record{};
  record.kind = kDimAngular;
  record.fontNumber = 1;
  record.fontSize = 11;
  record.format = MakeDimFormat();
  record.format.customScaleFrom = F(2);
  BuiltInStandard(record.standard, 2100);
  record.standard.toleranceSizeScale = IntToFixed(50);
  LoadRecordSettings(record);
  EXPECT_EQ(Working().workingFormat.unitScale, F(2));
  SetUpDimTextMetrics(&record);
  EXPECT_EQ(GetDimToolState()->labelStyle.smallSize, 6);
}

}  // namespace
}  // namespace lm::calipers::testing

// Reading property lists: a list that counts one property short with every
// property the host knows, and the lists it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/filters.h"
#include "host/pipl.h"
#include "host/tools.h"
#include "host_testing/module_host.h"

namespace {

using lm::host::ReadPipl;
using ::testing::HasSubstr;

// Blur's list as the filter module carries it: the final 'fici' uncounted.
std::vector<uint8_t> BlurList(bool countOneShort = true) {
  return lm::PiplWriter(countOneShort)
      .Kind(lm::kPiplKindFilter)
      .Name("Blur")
      .Word(lm::kPiplVendorStandard, lm::kPiplIcon, 17030)
      .Word(lm::kPiplVendorStandard, lm::kPiplFilterFlags, 0)
      .Terminology(lm::FourCC("fdct"), lm::FourCC(" blr"), 16000)
      .Category("Blur")
      .MenuGroup(1242)
      .Version()
      .Help("Blur the image")
      .Modes(0x5FC0)
      .Raw(lm::kPiplVendorStandard, lm::kPiplFilterInfo, std::vector<uint8_t>(28, 1).data(), 28)
      .Take();
}

TEST(PiplTest, ReadsAListThatCountsOneShortWithEveryProperty) {
  const std::vector<uint8_t> bytes = BlurList();
  EXPECT_EQ(lm::LoadLE32(bytes.data() + 6), 10u);  // eleven properties follow
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 14, bytes.begin() + 18), (std::vector<uint8_t>{'d', 'n', 'i', 'k'}));
  std::string problem;
  const auto pipl = ReadPipl(bytes, 16000, &problem);
  ASSERT_TRUE(pipl) << problem;
  EXPECT_TRUE(pipl->countOneShort);
  ASSERT_EQ(pipl->properties.size(), 11u);
  EXPECT_EQ(pipl->kind, lm::kPiplKindFilter);
  EXPECT_EQ(pipl->name, "Blur");
  EXPECT_EQ(pipl->icon, 17030u);
  EXPECT_EQ(pipl->termClass, lm::FourCC("fdct"));
  EXPECT_EQ(pipl->event, lm::FourCC(" blr"));
  EXPECT_EQ(pipl->termId, 16000);
  EXPECT_EQ(pipl->category, "Blur");
  EXPECT_EQ(pipl->menuGroup, 1242);
  EXPECT_EQ(pipl->version, 0x00040000u);
  EXPECT_EQ(pipl->help, "Blur the image");
  EXPECT_EQ(pipl->modes, 0x5FC0);
  EXPECT_EQ(pipl->properties[2].vendor, lm::kPiplVendorStandard);
  EXPECT_EQ(pipl->properties[6].vendor, lm::kPiplVendorHost);  // 'mgrp' is the host's own
  ASSERT_NE(pipl->Find(lm::kPiplFilterInfo), nullptr);
  EXPECT_EQ(pipl->Find(lm::kPiplFilterInfo)->data.size(), 28u);
  EXPECT_TRUE(pipl->TakesMode(lm::kModeRGB));
  EXPECT_FALSE(pipl->TakesMode(lm::kModeBitmap));
  EXPECT_FALSE(pipl->TakesMode(lm::kModeIndexed));

  const auto counted = ReadPipl(BlurList(false), 16000, &problem);
  ASSERT_TRUE(counted) << problem;
  EXPECT_FALSE(counted->countOneShort);
  EXPECT_EQ(counted->properties.size(), 11u);
}

TEST(PiplTest, RefusesListsThatRunPastTheResource) {
  const std::vector<uint8_t> good = BlurList();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* problem;
  };
  auto with = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    lm::StoreLE32(bytes.data() + at, value);
    return bytes;
  };
  std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 8);
  std::vector<uint8_t> badHeader = good;
  badHeader[0] = 2;
  std::vector<uint8_t> cut(good.begin(), good.end() - 20);  // inside the data of 'fici'
  std::vector<uint8_t> unpadded = lm::PiplWriter().Name("Blur").Take();
  unpadded.pop_back();  // "Blur" is 5 bytes, padded to 8: the padding is cut
  std::vector<uint8_t> extra = good;
  extra.insert(extra.end(), good.begin() + 10, good.begin() + 26);  // 'kind' once more
  const Case cases[] = {
      {"a short header", shortHeader, "shorter than its header"},
      {"another header", badHeader, "not a property list"},
      {"a count two past", with(6, 13), "property 12 of 13 runs past"},
      {"a length past the end", with(10 + 12, 4000), "'kind' (4000 bytes) runs past"},
      {"a cut last property", cut, "'fici' (28 bytes) runs past"},
      {"cut padding", unpadded, "'name' (5 bytes) runs past"},
      {"two properties past the count", extra, "more than one property past its count"},
      {"a name longer than its data",
       lm::PiplWriter()
           .Raw(lm::kPiplVendorStandard, lm::kPiplName,
                "\x09"
                "ab",
                3)
           .Take(),
       "text longer than its data"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(ReadPipl(c.bytes, 1, &problem)) << c.what;
    EXPECT_THAT(problem, HasSubstr(c.problem)) << c.what;
  }
}

TEST(PiplTest, AModuleWithABadListOffersNoEntry) {
  lm::testing::ModuleHost fixture;
  fixture.Start({"badpiplprobe"});
  const lm::host::LoadedTool* tool = fixture.tools().Get(fixture.tools().Find(lm::FourCC("BPPL")));
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->state, lm::host::ToolState::Running);
  EXPECT_TRUE(tool->pipls.empty());
  EXPECT_EQ(tool->piplProblem, "PiPL 16001: property 'name' (200 bytes) runs past the resource");
  EXPECT_FALSE(fixture.tools().pluginEntries().empty());  // it registered, but nothing is offered
  EXPECT_TRUE(fixture.host().filters().Entries().empty());
}

}  // namespace

#include "platform/resources.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kPairs[] = {1, 0, 2, 0};
constexpr lm::BlobResource kBlobs[] = {{"PAIR", 7, kPairs, sizeof kPairs}, {"CLUT", 7, kPairs, 2}};
const lm::ModuleResources kModule{.name = "m", .blobs = lm::ResourceList(kBlobs)};

TEST(Resources, FoundByNumberAndTypeName) {
  platform::HRSRC found = platform::FindResourceA(&kModule, 7, "CLUT");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(platform::SizeofResource(&kModule, found), 2u);
  EXPECT_EQ(platform::LockResource(platform::LoadResource(&kModule, found)), kPairs);
  EXPECT_EQ(platform::SizeofResource(&kModule, platform::FindResourceA(&kModule, 7, "PAIR")), 4u);
  EXPECT_EQ(platform::FindResourceA(&kModule, 8, "PAIR"), nullptr);
  EXPECT_EQ(platform::FindResourceA(&kModule, 7, "PAIRS"), nullptr);
  EXPECT_EQ(platform::FindResourceA(nullptr, 7, "PAIR"), nullptr);
  EXPECT_EQ(platform::LoadResource(&kModule, nullptr), nullptr);
}

}  // namespace

#include "platform/resources.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(Resources, NamesOfATypeInAscendingOrder) {
  constexpr lm::BlobResource blobs[] = {{"DTPL", 9, kPairs, 4}, {"PAIR", 3, kPairs, 4}, {"DTPL", 2, kPairs, 4}};
  const lm::ModuleResources module{.name = "m", .blobs = lm::ResourceList(blobs)};
  std::vector<uint32_t> seen;
  const auto collect = [](platform::HINSTANCE, const char*, uint32_t id, platform::LONG_PTR param) -> platform::BOOL {
    reinterpret_cast<std::vector<uint32_t>*>(param)->push_back(id);
    return id != 99;
  };
  EXPECT_EQ(platform::EnumResourceNamesA(&module, "DTPL", collect, reinterpret_cast<platform::LONG_PTR>(&seen)), 1);
  EXPECT_EQ(seen, (std::vector<uint32_t>{2, 9}));
  EXPECT_EQ(platform::EnumResourceNamesA(&module, "CLUT", collect, 0), 0);
  // A walk the procedure stops reports it.
  const auto stop = [](platform::HINSTANCE, const char*, uint32_t, platform::LONG_PTR) -> platform::BOOL { return 0; };
  EXPECT_EQ(platform::EnumResourceNamesA(&module, "DTPL", stop, 0), 0);
}

}  // namespace

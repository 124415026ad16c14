// The Type 1 cache keeps its files in a folder of the user's own that only
// they can open, and trusts no file planted there.
#include "host/type1_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host_testing/test_files.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFace = "/usr/share/fonts/type1/urw-base35/NimbusSans-Bold.t1";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class Type1CacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kFace)) GTEST_SKIP() << kFace << " is not installed";
    std::ofstream(folder_ / "victim") << "victim";
  }
  lm::testing::TempFolder folder_;
};

TEST_F(Type1CacheTest, AMissingFolderIsMadeForTheUserAlone) {
  const fs::path cache = folder_ / "cache" / "type1";
  const auto files = lm::host::Type1CacheFiles(kFace, cache);
  ASSERT_TRUE(files.has_value());
  EXPECT_EQ(ModeOf(cache), 0700u);
  EXPECT_EQ(Read(files->fontFile).substr(0, 1), "\x80");
  EXPECT_EQ(ModeOf(files->fontFile), 0600u);
}

TEST_F(Type1CacheTest, AFolderThatIsALinkOrOpenToOthersIsNotTrusted) {
  // A link to a folder elsewhere is not the cache: nothing is written there.
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directory(elsewhere);
  fs::create_directory_symlink(elsewhere, folder_ / "linked");
  EXPECT_FALSE(lm::host::Type1CacheFiles(kFace, folder_ / "linked").has_value());
  EXPECT_TRUE(fs::is_empty(elsewhere));
  // The user's own folder that others could open is closed to them first.
  const fs::path open = folder_ / "open";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  EXPECT_TRUE(lm::host::Type1CacheFiles(kFace, open).has_value());
  EXPECT_EQ(ModeOf(open), 0700u);
}

TEST_F(Type1CacheTest, FilesPlantedAtTheCacheNamesAreReplacedNotUsed) {
  const fs::path cache = folder_ / "cache";
  fs::create_directory(cache);
  fs::permissions(cache, fs::perms::owner_all);
  // A link to the victim at the face's name, a dangling link at its metrics'.
  const std::string name = lm::host::Type1CacheName(kFace);
  fs::create_symlink(folder_ / "victim", cache / (name + ".pfb"));
  fs::create_symlink(folder_ / "nowhere", cache / (name + ".pfm"));
  const auto files = lm::host::Type1CacheFiles(kFace, cache);
  ASSERT_TRUE(files.has_value());
  EXPECT_EQ(Read(folder_ / "victim"), "victim");
  EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(files->fontFile)));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(files->metricsFile)));
  EXPECT_EQ(Read(files->fontFile).substr(0, 1), "\x80");
}

// Two faces of one file name in two folders keep a copy each.
TEST_F(Type1CacheTest, FacesOfOneNameInTwoFoldersAreCachedApart) {
  const fs::path other = kFace.parent_path() / "NimbusSans-Regular.t1";
  if (!fs::exists(other)) GTEST_SKIP() << other << " is not installed";
  const fs::path cache = folder_ / "cache";
  std::vector<std::string> copies;
  for (const fs::path& face : {kFace, other}) {
    const fs::path folder = folder_ / face.stem();
    fs::create_directory(folder);
    fs::copy_file(face, folder / "Foo.t1");
    fs::copy_file(fs::path(face).replace_extension(".afm"), folder / "Foo.afm");
    const auto files = lm::host::Type1CacheFiles(folder / "Foo.t1", cache);
    ASSERT_TRUE(files.has_value());
    copies.push_back(Read(files->fontFile));
  }
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[0], copies[1]) << "each folder's Foo.t1 has its own copy";
}

TEST_F(Type1CacheTest, WithoutHomeTheCacheIsInTheUsersHomeNeverAShareOne) {
  const char* home = std::getenv("HOME");
  const std::string kept = home != nullptr ? home : "";
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const std::string keptCache = cache != nullptr ? cache : "";
  ::unsetenv("HOME");
  ::unsetenv("XDG_CACHE_HOME");
  const fs::path folder = lm::host::DefaultType1CacheFolder();
  if (home != nullptr) ::setenv("HOME", kept.c_str(), 1);
  if (cache != nullptr) ::setenv("XDG_CACHE_HOME", keptCache.c_str(), 1);
  EXPECT_NE(folder.string().rfind("/tmp", 0), 0u) << folder;
  EXPECT_EQ(folder.filename(), "type1");
}

}  // namespace

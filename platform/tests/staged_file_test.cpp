#include "platform/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "system_temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Whatever is planted at the target (a link to another file, a hard link of
// it) is replaced by the new file, never written through: the other file
// keeps its bytes.
TEST(StagedFileTest, APlantedLinkAtTheTargetIsReplacedNotFollowed) {
  testing::TempFolder folder;
  const std::string victim = folder / "victim", out = folder / "out.png";
  for (const char* planted : {"symlink", "hard link", "nothing"}) {
    SCOPED_TRACE(planted);
    Put(victim, "keep me");
    fs::remove(out);
    if (std::string(planted) == "symlink") fs::create_symlink(victim, out);
    if (std::string(planted) == "hard link") fs::create_hard_link(victim, out);
    ASSERT_EQ(WriteWholeFile(out, "new bytes"), 0);
    EXPECT_EQ(Read(victim), "keep me");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out)));
    EXPECT_EQ(Read(out), "new bytes");
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"out.png", "victim"})) << "nothing left behind";
  }
}

// The temporary name is not predictable: a link planted at the names a
// writer might have used is left alone.
TEST(StagedFileTest, TheTemporaryIsNewAndUnpredictable) {
  testing::TempFolder folder;
  const std::string victim = folder / "victim", out = folder / "out.json";
  Put(victim, "keep me");
  for (const char* name : {"out.json.part", "out.json.tmp", ".out.json.XXXXXX"})
    fs::create_symlink(victim, folder / name);
  StagedFile first, second;
  ASSERT_TRUE(first.Create(out));
  ASSERT_TRUE(second.Create(out));
  EXPECT_NE(first.temporary(), second.temporary());
  EXPECT_EQ(fs::path(first.temporary()).parent_path(), fs::path(folder.path())) << "beside the target";
  struct stat info {};
  ASSERT_EQ(::fstat(first.fd(), &info), 0);
  EXPECT_EQ(info.st_nlink, 1u);
  EXPECT_TRUE(first.Write("a") && first.Commit());
  second.Discard();
  EXPECT_EQ(Read(victim), "keep me");
  EXPECT_EQ(Read(out), "a");
  EXPECT_EQ(Names(folder.path()).size(), 5u) << "the victim, three planted links and the output";
}

// A target that is a folder or a FIFO is refused before anything is made,
// with the errno the sentence comes from; a failed or dropped write leaves
// nothing, and a replaced file keeps its mode.
TEST(StagedFileTest, TargetsThatAreNoFilesAreRefusedAndFailuresLeaveNothing) {
  testing::TempFolder folder;
  fs::create_directory(folder / "dir");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  struct Case {
    std::string target;
    int error;
    const char* words;
  };
  for (const Case& c : {Case{folder / "dir", EISDIR, "a folder of that name is in the way"},
                        Case{folder / "fifo", kNotRegularFileError, "not a regular file (a FIFO, socket or device)"},
                        Case{folder / "missing/out", ENOENT, "the folder does not exist"}}) {
    SCOPED_TRACE(c.target);
    StagedFile file;
    EXPECT_FALSE(file.Create(c.target));
    EXPECT_EQ(file.error(), c.error);
    EXPECT_STREQ(FileErrorText(file.error()), c.words);
  }
  {
    StagedFile dropped;
    ASSERT_TRUE(dropped.Create(folder / "dropped"));
    EXPECT_TRUE(dropped.Write("half"));
  }
  Put(folder / "kept", "old");
  ::chmod((folder / "kept").c_str(), 0640);
  ASSERT_EQ(WriteWholeFile(folder / "kept", "new"), 0);
  struct stat info {};
  ASSERT_EQ(::stat((folder / "kept").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"dir", "fifo", "kept"}));
  EXPECT_STREQ(FileStatusText(-34), "the disk is full");
  EXPECT_STREQ(FileStatusText(-43), "no such file");
  EXPECT_EQ(FileStatusText(-1), nullptr) << "no file status";
}

}  // namespace
}  // namespace platform

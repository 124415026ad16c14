#include "platform/staged_file.h"
#include "platform/staged_writes.h"
#include "platform/taken_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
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

// A temporary named as mkstemp names them, `age` seconds old.
void PutTemporary(const std::string& path, int age) {
  Put(path, "half");
  const timespec when[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), when, 0);
}
void PutStale(const std::string& path) { PutTemporary(path, 3600); }

// Leftover temporaries go at the first write of the name they stand for,
// whatever the folder's other names did before; a live writer's, a newer
// one and another name's stay. A folder made again is read again.
TEST(StagedFileTest, StaleTemporariesGoAtTheirNamesFirstWriteInAFolder) {
  testing::TempFolder folder;
  const std::string base = folder / "res";
  fs::create_directory(base);
  for (const char* name : {".a.gif.Ab12Cd", ".a.gif.Qq34Rr", ".page.v2.jpg.Zz99Yy", ".b.gif.Held01", ".c.gif.Cc55Dd"})
    PutStale(base + "/" + name);
  PutTemporary(base + "/.b.gif.Newer1", -60);  // newer than the run
  const int held = ::open((base + "/.b.gif.Held01").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  struct Step {
    const char* write;
    std::vector<std::string> left;
  };
  const std::vector<std::string> kept = {".b.gif.Held01", ".b.gif.Newer1"};
  auto with = [&kept](std::vector<std::string> names) {
    names.insert(names.end(), kept.begin(), kept.end());
    std::sort(names.begin(), names.end());
    return names;
  };
  for (const Step& step :
       {Step{"x.gif", with({".a.gif.Ab12Cd", ".a.gif.Qq34Rr", ".c.gif.Cc55Dd", ".page.v2.jpg.Zz99Yy", "x.gif"})},
        Step{"a.gif", with({".c.gif.Cc55Dd", ".page.v2.jpg.Zz99Yy", "a.gif", "x.gif"})},
        Step{"page.v2.jpg", with({".c.gif.Cc55Dd", "a.gif", "page.v2.jpg", "x.gif"})},
        Step{"b.gif", with({".c.gif.Cc55Dd", "a.gif", "b.gif", "page.v2.jpg", "x.gif"})}}) {
    SCOPED_TRACE(step.write);
    ASSERT_EQ(WriteWholeFile(base + "/" + step.write, "GIF89a"), 0);
    EXPECT_EQ(Names(base), step.left);
  }
  ::close(held);
  fs::remove_all(base);
  fs::create_directory(base);
  PutStale(base + "/.a.gif.Ab12Cd");
  ASSERT_EQ(WriteWholeFile(base + "/a.gif", "again"), 0);
  EXPECT_EQ(Names(base), (std::vector<std::string>{"a.gif"})) << "the new folder was read";
}

// Settling waits for the new files that are still the files written; what
// was put at a name since (nothing, a FIFO, a link) is neither followed nor
// waited on, and the files keep their bytes.
TEST(StagedFileTest, SettlingLeavesWhatReplacedANewFileAlone) {
  testing::TempFolder folder;
  const std::string victim = folder / "victim";
  Put(victim, "keep me");
  for (const char* since : {"nothing", "removed", "fifo", "symlink"}) {
    SCOPED_TRACE(since);
    const std::string out = folder / (std::string("out-") + since);
    ASSERT_EQ(WriteWholeFile(out, "picture"), 0);
    if (std::string(since) != "nothing") fs::remove(out);
    if (std::string(since) == "fifo") {
      ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
    }
    if (std::string(since) == "symlink") fs::create_symlink(victim, out);
    EXPECT_EQ(SettleWrites(), 0);
    if (std::string(since) == "nothing") {
      EXPECT_EQ(Read(out), "picture");
    }
  }
  EXPECT_EQ(Read(victim), "keep me");
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"out-fifo", "out-nothing", "out-symlink", "victim"}));
}

// More new files than one batch: the batch is waited for beside the
// writing, and settling then waits for it and for the rest, in two folders,
// and again with nothing left. Every file keeps its bytes.
TEST(StagedFileTest, SettlingWaitsForTheBatchesWaitedForBesideTheWriting) {
  testing::TempFolder folder;
  const std::string other = folder / "other";
  fs::create_directory(other);
  constexpr int kFiles = 5000;
  for (int i = 0; i < kFiles; ++i)
    ASSERT_EQ(WriteWholeFile((i % 2 ? other : folder.path()) + "/f" + std::to_string(i), std::to_string(i)), 0) << i;
  EXPECT_EQ(SettleWrites(), 0);
  EXPECT_EQ(SettleWrites(), 0);
  for (int i = 0; i < kFiles; i += 499)
    EXPECT_EQ(Read((i % 2 ? other : folder.path()) + "/f" + std::to_string(i)), std::to_string(i));
  EXPECT_EQ(Names(other).size(), size_t(kFiles / 2));
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Each file's bytes differ in length and content, so that a file written
// with another's bytes, or cut short, shows.
std::string ContentOf(int i) { return std::string(size_t(1 + i * 37 % 5000), char('a' + i % 26)) + std::to_string(i); }

// Restores the process's umask at the end of a test that sets one.
struct UmaskKept {
  mode_t saved = ::umask(022);
  ~UmaskKept() { ::umask(saved); }
};

// Many files written by several threads at once: each is whole, with its own
// bytes and the mode of a new file, and the process's umask (which the write
// road reads by setting it) is still the one it had.
TEST(StagedWritesTest, ManyFilesOnSeveralThreadsAreWholeWithTheirModes) {
  UmaskKept kept;
  ::umask(027);
  testing::TempFolder folder;
  constexpr int kFiles = 400;
  {
    StagedWrites writes(3);
    for (int i = 0; i < kFiles; ++i) ASSERT_TRUE(writes.Write(folder / ("f" + std::to_string(i)), Bytes(ContentOf(i))));
    ASSERT_EQ(writes.Finish(), 0);
  }
  EXPECT_EQ(::umask(027), mode_t(027));
  std::vector<std::string> expected;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = folder / ("f" + std::to_string(i));
    expected.push_back("f" + std::to_string(i));
    ASSERT_EQ(Read(path), ContentOf(i)) << path;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t(0640)) << path;
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(folder.path()), expected) << "no temporary left";
}

// A file that cannot be written stops the writing: Finish says why, the
// failed file and those dropped after it are named, no later Write is
// taken, and what is there is whole, never a temporary or a part of a file.
TEST(StagedWritesTest, AFailedFileStopsTheRestAndIsReported) {
  testing::TempFolder folder;
  const std::string missing = folder / "gone/f50";
  StagedWrites writes(2);
  for (int i = 0; i < 100; ++i) {
    const std::string target = i == 50 ? missing : folder / ("f" + std::to_string(i));
    if (!writes.Write(target, Bytes(ContentOf(i)))) break;
  }
  EXPECT_EQ(writes.Finish(), ENOENT);
  ASSERT_FALSE(writes.unwritten().empty());
  EXPECT_EQ(writes.unwritten().front(), missing);
  EXPECT_FALSE(writes.Write(folder / "after", Bytes("late")));
  EXPECT_EQ(writes.Finish(), ENOENT);
  EXPECT_FALSE(fs::exists(folder / "after"));
  // What is there and what is named unwritten are the queued files, each once.
  std::vector<std::string> accounted = Names(folder.path());
  for (const std::string& name : accounted) {
    ASSERT_EQ(name[0], 'f') << name;
    EXPECT_EQ(Read(folder / name), ContentOf(std::stoi(name.substr(1)))) << name;
  }
  for (const std::string& target : writes.unwritten()) {
    EXPECT_FALSE(fs::exists(target)) << target;
    accounted.push_back(fs::path(target).filename().string());
  }
  std::sort(accounted.begin(), accounted.end());
  EXPECT_EQ(std::adjacent_find(accounted.begin(), accounted.end()), accounted.end());
  // Every file queued before the failed one is written.
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(fs::exists(folder / ("f" + std::to_string(i)))) << i;
}

// What stands at the folder's name decides: a folder of the user's is made
// or taken; a link (to a folder or to nothing), a file or another user's
// folder is refused and left as it was.
TEST(TakenFolderTest, OnlyARealFolderOfTheUsersIsTaken) {
  testing::TempFolder folder;
  const std::string victim = folder / "victim", out = folder / "out";
  fs::create_directory(victim);
  Put(victim + "/out.html", "keep me");
  struct Case {
    const char* planted;
    int expected;
  } cases[] = {{"nothing", 0},           {"own folder", EEXIST}, {"link to a folder", ELOOP},
               {"dangling link", ELOOP}, {"file", ENOTDIR},      {"foreign folder", kForeignFolderError}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planted);
    fs::remove_all(out);
    const std::string planted = c.planted;
    if (planted == "own folder") fs::create_directory(out);
    if (planted == "link to a folder") fs::create_directory_symlink(victim, out);
    if (planted == "dangling link") fs::create_symlink(folder / "nowhere", out);
    if (planted == "file") Put(out, "a file");
    if (planted == "foreign folder") {
      fs::create_directory(out);
      if (::chown(out.c_str(), 4321, 4321) != 0) continue;  // only the superuser gives a folder away
    }
    EXPECT_EQ(TakeFolder(out), c.expected);
    const int fd = OpenTakenFolder(out);
    EXPECT_EQ(fd >= 0, c.expected == 0 || c.expected == EEXIST) << "held only when taken";
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(Read(victim + "/out.html"), "keep me");
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
  }
}

// Files staged into a taken folder go through the descriptor the run holds:
// the folder moved away and a link put in its place send nothing through
// the link; the files land in the folder taken.
TEST(TakenFolderTest, FilesGoIntoTheFolderTakenWhateverIsPutAtItsNameSince) {
  testing::TempFolder folder;
  const std::string victim = folder / "victim", out = folder / "out", moved = folder / "moved";
  fs::create_directory(victim);
  ASSERT_EQ(TakeFolder(out), 0);
  ASSERT_EQ(TakeFolder(out + "/_res"), 0) << "a folder inside a taken one";
  fs::rename(out, moved);
  fs::create_directory_symlink(victim, out);
  EXPECT_EQ(WriteWholeFile(out + "/page.html", "page"), 0);
  EXPECT_EQ(WriteWholeFile(out + "/_res/picture.png", "picture"), 0);
  EXPECT_TRUE(fs::is_empty(victim));
  EXPECT_EQ(Read(moved + "/page.html"), "page");
  EXPECT_EQ(Read(moved + "/_res/picture.png"), "picture");
}

// A name as long as a folder holds (255 bytes) is written: the temporary
// beside it is cut to fit, still made with O_EXCL, and gone afterwards.
TEST(TakenFolderTest, TheLongestNamesAreWritten) {
  testing::TempFolder folder;
  for (size_t length : {247u, 248u, 253u, 254u, 255u}) {
    SCOPED_TRACE(length);
    const std::string target = folder / std::string(length - 4, 'n') + ".png";
    EXPECT_EQ(WriteWholeFile(target, "bytes"), 0);
    EXPECT_EQ(Read(target), "bytes");
  }
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 5u) << "no temporary left";
}

// A pipe closed under the run (`lumaro ... | head -1`) ends it as Ctrl-C
// does: the temporary goes first, the old file stays.
TEST(TakenFolderTest, SignalsThatEndTheRunRemoveTheTemporary) {
  for (int signal : {SIGPIPE, SIGQUIT, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(signal);
    testing::TempFolder folder;
    const std::string target = folder / "out.png";
    Put(target, "old");
    const pid_t child = ::fork();
    if (child == 0) {
      StagedFile file;
      if (!file.Create(target) || !file.Write("half")) ::_exit(3);
      ::raise(signal);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
  }
}

}  // namespace
}  // namespace platform

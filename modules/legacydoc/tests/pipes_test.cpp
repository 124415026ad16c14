// The pipes: byte order across machines, hooks, memory bounds, buffers, and
// files replaced only when the writing has finished.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine_host.h"
#include "host_testing/test_files.h"
#include "platform/memory.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "storage/buffered_pipes.h"
#include "storage/disk_file.h"
#include "storage/memory_pipes.h"

namespace {

using namespace lm::legacydoc;
namespace fs = std::filesystem;

class PipesTest : public ::testing::Test {
 protected:
  lm::FileSystemService& files() { return *engine.host.services().fileSystem; }
  lm::FileSpec Spec(const fs::path& path) {
    lm::FileSpec spec = 0;
    files().NewFileSpecFromPath(path.c_str(), &spec);
    return spec;
  }
  static void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  fixtures::EngineHost engine;
  lm::testing::TempFolder folder;
};

TEST_F(PipesTest, TheByteOrderTellsTheReaderToSwap) {
  const uint8_t native = engine.host.procs().GetNativeByteOrder();
  for (uint8_t written : {uint8_t(1), uint8_t(2)}) {
    uint8_t bytes[5] = {};
    CMemOutputPipe out;
    ASSERT_EQ(out.IMemOutputPipe(bytes, sizeof bytes), 0);
    out.SetByteOrder(written);
    ASSERT_EQ(out.WriteByteOrder(), 0);
    const uint32_t value = 0x01020304;
    ASSERT_EQ(WritePipeLong(&out, &value), 0);
    EXPECT_EQ(bytes[1], written == 1 ? 0x04 : 0x01);

    CMemInputPipe in;
    ASSERT_EQ(in.IMemInputPipe(bytes, sizeof bytes), 0);
    ASSERT_EQ(in.ReadByteOrder(), 0);
    EXPECT_EQ(in.Swapped(), written != native);
    uint32_t read = 0;
    ASSERT_EQ(ReadPipeLong(&in, &read), 0);
    EXPECT_EQ(read, value);
  }
}

// The callback's data is the counter this test passed in.
int16_t StopAfterTwo(uint32_t, void* data) { return ++*static_cast<int*>(data) >= 2 ? 1 : 0; }

TEST_F(PipesTest, AHookStopsAReader) {
  const uint8_t bytes[16] = {};
  CMemInputPipe in;
  ASSERT_EQ(in.IMemInputPipe(bytes, sizeof bytes), 0);
  int calls = 0;
  in.SetHookProc(&StopAfterTwo, &calls);
  uint8_t out[4];
  EXPECT_EQ(in.Read(out, 3), 0);
  EXPECT_EQ(in.Read(out, 4), 1);
  EXPECT_EQ(in.BytesRead(), 7u);
}

TEST_F(PipesTest, MemoryReadsAndWritesStayInsideTheirBlocks) {
  lm::MemBlock block = engine.host.procs().AllocMemBlock(4, lm::kMemFlagPlain);
  CHandInputPipe hand;
  ASSERT_EQ(hand.IHandInputPipe(block), 0);
  uint8_t out[5];
  EXPECT_EQ(hand.Read(out, 5), kStatusEndOfData);
  EXPECT_EQ(hand.Position(), 0u);
  EXPECT_EQ(hand.Read(nullptr, 4), 0);  // a skip
  engine.host.procs().FreeMemBlock(block);
  EXPECT_EQ(CHandInputPipe().IHandInputPipe(nullptr), kStatusRefused);

  const uint8_t plain[4] = {1, 2, 3, 4};
  CMemInputPipe in;
  ASSERT_EQ(in.IMemInputPipe(plain, 4), 0);
  EXPECT_EQ(in.Read(out, 5), kStatusEndOfData);
  EXPECT_EQ(in.Read(out, 4), 0);
  uint8_t target[4] = {};
  CMemOutputPipe mem;
  ASSERT_EQ(mem.IMemOutputPipe(target, 4), 0);
  EXPECT_EQ(mem.Write(plain, 3), 0);
  EXPECT_EQ(mem.Write(plain, 2), kStatusDiskFull);
  EXPECT_EQ(mem.BytesWritten(), 3u);

  CResourceInputPipe resource;
  EXPECT_EQ(resource.IResourceInputPipe("PICT", 1), kStatusRefused);
  CResourceOutputPipe resourceOut;
  EXPECT_EQ(resourceOut.IResourceOutputPipe("PICT", 1), 0);
  EXPECT_EQ(resourceOut.Write(plain, 4), kStatusRefused);
}

TEST_F(PipesTest, GrowingTargetsFollowTheirBlocks) {
  lm::MemBlock block = nullptr;
  CHandOutputPipe hand;
  ASSERT_EQ(hand.IHandOutputPipe(block), 0);
  std::vector<uint8_t> data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i);
  hand.PreAllocWrite(10);
  ASSERT_EQ(hand.Write(data.data(), 600), 0);
  ASSERT_EQ(hand.Write(data.data() + 600, 400), 0);
  ASSERT_EQ(engine.host.procs().GetBlockSize(block), 1000u);
  EXPECT_EQ(std::memcmp(block, data.data(), 1000), 0);
  engine.host.procs().FreeMemBlock(block);

  void* global = nullptr;
  CHGLOBALOutputPipe out;
  ASSERT_EQ(out.IHGLOBALOutputPipe(global), 0);
  ASSERT_EQ(out.Write(data.data(), 1000), 0);
  CHGLOBALInputPipe in;
  ASSERT_EQ(in.IHGLOBALInputPipe(global), 0);
  std::vector<uint8_t> back(1000);
  ASSERT_EQ(in.Read(back.data(), 1000), 0);
  EXPECT_EQ(back, data);
  EXPECT_EQ(in.Read(back.data(), 1), kStatusEndOfData);
  platform::GlobalFree(global);
}

TEST_F(PipesTest, BufferedPipesServeLargeAndShortRequests) {
  std::vector<uint8_t> data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
  std::vector<uint8_t> target(1000);
  CMemOutputPipe mem;
  mem.IMemOutputPipe(target.data(), 1000);
  CBufferedOutputPipe out;
  ASSERT_EQ(out.IBufferedOutputPipe(&mem, 64), 0);
  ASSERT_EQ(out.Write(data.data(), 300), 0);
  ASSERT_EQ(out.Write(data.data() + 300, 700), 0);
  ASSERT_EQ(out.Close(), 0);
  EXPECT_EQ(target, data);

  CMemInputPipe source;
  source.IMemInputPipe(data.data(), 1000);
  CBufferedInputPipe in;
  ASSERT_EQ(in.IBufferedInputPipe(&source, 64), 0);
  std::vector<uint8_t> back(1000);
  ASSERT_EQ(in.Read(back.data(), 10), 0);
  ASSERT_EQ(in.Read(back.data() + 10, 500), 0);
  ASSERT_EQ(in.Read(back.data() + 510, 490), 0);  // the last fill is short
  EXPECT_EQ(back, data);
  EXPECT_EQ(in.Read(back.data(), 1), kStatusEndOfData);
}

TEST_F(PipesTest, FileInputSkipsAndCountsNullReads) {
  Put(folder / "in.bin", "0123456789");
  lm::FileSpec spec = Spec(folder / "in.bin");
  CFileInputPipe in;
  uint32_t length = 0;
  ASSERT_EQ(in.IFileInputPipeExt(spec, &length), 0);
  EXPECT_EQ(length, 10u);
  ASSERT_EQ(in.Read(nullptr, 4), 0);
  char out[4] = {};
  ASSERT_EQ(in.Read(out, 3), 0);
  EXPECT_EQ(std::string(out, 3), "456");
  EXPECT_EQ(in.BytesRead(), 7u);
  EXPECT_EQ(in.Read(out, 4), kStatusEndOfData);
  ASSERT_EQ(in.Read(out, 3), 0);  // the failed read moved nothing
  EXPECT_EQ(std::string(out, 3), "789");
  files().DisposeFileSpec(spec);

  lm::FileSpec missing = Spec(folder / "none.bin");
  CFileInputPipe none;
  EXPECT_NE(none.IFileInputPipe(missing), 0);
  files().DisposeFileSpec(missing);
}

std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename());
  return out;
}

// Refuses the second rename: the target moves aside, the new file cannot
// take its name.
lm::FileSystemService* realFiles = nullptr;
int renames = 0;
int32_t RefuseSecondRename(lm::FileSpec spec, const char* name) {
  return ++renames == 2 ? lm::kFilePermission : realFiles->RenameFile(spec, name);
}

TEST_F(PipesTest, AnExistingFileIsReplacedOnlyWhenFinished) {
  const fs::path path = folder / "doc.lms";
  for (int ending : {0, 1, 2}) {  // finish, cancel, finish with a failing rename
    Put(path, "old");
    lm::FileSpec spec = Spec(path);
    lm::FileSystemService patched = files();
    lm::FileSystemService* original = engine.host.services().fileSystem;
    {
      CFileOutputPipe out;
      ASSERT_EQ(out.IFileOutputPipe(spec, 0), 0);
      EXPECT_EQ(out.GetMode(), CFileOutputPipe::kReplace);
      ASSERT_EQ(out.Write("new contents", 12), 0);
      EXPECT_EQ(lm::testing::ReadText(path), "old");
      ASSERT_EQ(out.Close(), 0);
      if (ending == 1) {
        out.Cancel();
      } else {
        if (ending == 2) {
          realFiles = original;
          renames = 0;
          patched.RenameFile = &RefuseSecondRename;
          engine.host.services().fileSystem = &patched;
        }
        EXPECT_EQ(out.Finish(), ending == 2 ? lm::kFilePermission : 0);
        engine.host.services().fileSystem = original;
      }
    }
    EXPECT_EQ(lm::testing::ReadText(path), ending == 0 ? "new contents" : "old") << ending;
    EXPECT_EQ(Entries(folder.path()).size(), 1u) << ending;
    files().DisposeFileSpec(spec);
  }
}

// Another writer moves the file aside just as this one checks it can be
// written: the new file then takes the name as a new file does.
fs::path movedAside;
int32_t OpenAfterAnotherWriterMovesItAside(lm::FileSpec spec, int32_t mode, lm::FileRef* file) {
  if (!movedAside.empty()) {
    fs::rename(fs::path(movedAside).replace_filename("doc.lms"), movedAside);
    movedAside.clear();
  }
  return realFiles->OpenFile(spec, mode, file);
}

TEST_F(PipesTest, AFileMovedAsideByAnotherWriterIsWrittenAsNew) {
  const fs::path path = folder / "doc.lms";
  Put(path, "old");
  lm::FileSpec spec = Spec(path);
  lm::FileSystemService patched = files();
  realFiles = engine.host.services().fileSystem;
  patched.OpenFile = &OpenAfterAnotherWriterMovesItAside;
  movedAside = folder / ".doc.lms.aside1";
  engine.host.services().fileSystem = &patched;
  {
    CFileOutputPipe out;
    ASSERT_EQ(out.IFileOutputPipe(spec, 0), 0);
    engine.host.services().fileSystem = realFiles;
    EXPECT_EQ(out.GetMode(), CFileOutputPipe::kDirect);
    ASSERT_EQ(out.Write("new contents", 12), 0);
    ASSERT_EQ(out.Close(), 0);
    EXPECT_EQ(out.Finish(), 0);
  }
  EXPECT_EQ(lm::testing::ReadText(path), "new contents");
  files().DisposeFileSpec(spec);
}

// A new file is written beside its name too: until Finish nothing is under
// the real name, and a cancelled or abandoned write leaves nothing at all.
TEST_F(PipesTest, ANewFileTakesItsNameOnlyWhenFinished) {
  const fs::path path = folder / "new.lms";
  lm::FileSpec spec = Spec(path);
  for (const char* ending : {"finished", "cancelled", "abandoned"}) {
    SCOPED_TRACE(ending);
    {
      CFileOutputPipe out;
      ASSERT_EQ(out.IFileOutputPipe(spec, 1), 0);
      EXPECT_EQ(out.GetMode(), CFileOutputPipe::kDirect);
      ASSERT_EQ(out.Write(nullptr, 3), 0);
      ASSERT_EQ(out.Close(), 0);
      EXPECT_FALSE(fs::exists(path)) << "no half file under the real name";
      EXPECT_EQ(Entries(folder.path()).size(), 1u) << "the staged file";
      if (std::string(ending) == "finished") {
        EXPECT_EQ(out.Finish(), 0);
      }
      if (std::string(ending) == "cancelled") out.Cancel();
    }
    EXPECT_EQ(fs::exists(path), std::string(ending) == "finished");
    if (fs::exists(path)) {
      EXPECT_EQ(fs::file_size(path), 3u);
    }
    EXPECT_EQ(Entries(folder.path()).size(), fs::exists(path) ? 1u : 0u) << "nothing left behind";
    fs::remove(path);
  }
  files().DisposeFileSpec(spec);
}

}  // namespace

// Keyed blocks as modules reach them through HostProcs: preference blocks that
// persist in the settings folder, document blocks, shared slots, window states.
#include "host/keyed_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "host/host.h"
#include "host_testing/module_host.h"
#include "sdk/fourcc.h"

namespace {

using lm::FourCC;
using lm::host::BlockStoreFormatError;
using lm::host::DocumentBlocks;
using lm::host::Host;
using lm::host::HostOptions;

HostOptions InFolder(const lm::testing::TempFolder& folder) {
  HostOptions options;
  options.settingsDir = folder.path();
  return options;
}

std::vector<uint8_t> Bytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  return {p, p + size};
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Makes a block of (code, id) holding `bytes` through the module-facing table.
lm::PrefBlock MakePref(lm::HostProcs& p, uint32_t code, int32_t id, const std::vector<uint8_t>& bytes) {
  const lm::PrefBlock block = p.NewPrefBlock(code, id);
  EXPECT_NE(p.SetPrefBlockSize(block, int32_t(bytes.size())), 0);
  if (!bytes.empty()) std::memcpy(p.GetPrefBlockData(block), bytes.data(), bytes.size());
  return block;
}

const std::vector<uint8_t> kSettings = {0x12, 0x03, 0x19, 0x99, 0x00, 0xff, 0x80, 0x01};

TEST(KeyedBlocksTest, PreferencesAndWindowStatesPersistAcrossHosts) {
  lm::testing::TempFolder folder;
  lm::WindowState saved{};
  {
    Host host(InFolder(folder));
    auto& p = host.procs();
    MakePref(p, FourCC("gear"), 100, kSettings);
    MakePref(p, FourCC("pain"), 1, {});  // a marker block that is never sized
    MakePref(p, FourCC("gear"), -7, std::vector<uint8_t>(1000, 0xa5));
    p.SaveWindowStateWithData(nullptr, FourCC("gear"), 100, 0x01020304, 5, 6, 7, 8);
    ASSERT_NE(p.GetWindowState(FourCC("gear"), 100, &saved), 0);
    host.keyedBlocks().Flush();
    EXPECT_TRUE(std::filesystem::exists(folder.path() / lm::host::KeyedBlocks::kSettingsFileName));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "preferences.lmp.tmp"));
  }
  Host host(InFolder(folder));
  auto& p = host.procs();
  EXPECT_EQ(host.keyedBlocks().settingsProblem(), "");
  const lm::PrefBlock gear = p.FindPrefBlock(FourCC("gear"), 100, 8);
  ASSERT_NE(gear, 0);
  EXPECT_EQ(Bytes(p.GetPrefBlockData(gear), 8), kSettings);
  const lm::PrefBlock marker = p.FindPrefBlock(FourCC("pain"), 1, lm::kAnyPrefBlockSize);
  ASSERT_NE(marker, 0);
  EXPECT_EQ(p.GetPrefBlockSize(marker), 0);
  EXPECT_EQ(p.GetPrefBlockData(marker), nullptr);
  const lm::PrefBlock big = p.FindPrefBlock(FourCC("gear"), -7, 1000);
  ASSERT_NE(big, 0);
  EXPECT_EQ(Bytes(p.GetPrefBlockData(big), 1000), std::vector<uint8_t>(1000, 0xa5));
  lm::WindowState state{};
  ASSERT_NE(p.GetWindowState(FourCC("gear"), 100, &state), 0);
  EXPECT_EQ(std::memcmp(&state, &saved, sizeof state), 0);
  EXPECT_EQ(state.version, 1);
  EXPECT_EQ(state.userWord, 0x01020304);
  EXPECT_EQ(state.userExtra[3], 8);
}

TEST(KeyedBlocksTest, UnchangedPreferencesLeaveTheFileAlone) {
  lm::testing::TempFolder folder;
  const std::filesystem::path path = folder.path() / lm::host::KeyedBlocks::kSettingsFileName;
  {
    Host host(InFolder(folder));
    MakePref(host.procs(), FourCC("gear"), 100, kSettings);
    host.keyedBlocks().Flush();
  }
  const auto earlier = std::filesystem::last_write_time(path) - std::chrono::hours(1);
  std::filesystem::last_write_time(path, earlier);
  {
    Host host(InFolder(folder));
    host.keyedBlocks().Flush();
  }
  EXPECT_EQ(std::filesystem::last_write_time(path), earlier);
  {
    Host host(InFolder(folder));
    MakePref(host.procs(), FourCC("gear"), 101, kSettings);
    host.keyedBlocks().Flush();
  }
  EXPECT_NE(std::filesystem::last_write_time(path), earlier);
}

TEST(KeyedBlocksTest, WithoutSettingsFolderNothingIsWritten) {
  lm::testing::TempFolder folder;
  {
    Host host;
    MakePref(host.procs(), FourCC("gear"), 1, kSettings);
    EXPECT_TRUE(host.keyedBlocks().settingsFile().empty());
  }
  Host host;
  EXPECT_EQ(host.procs().FindPrefBlock(FourCC("gear"), 1, lm::kAnyPrefBlockSize), 0);
}

TEST(KeyedBlocksTest, FindMatchesTheKeyAndTheAskedSize) {
  Host host;
  auto& p = host.procs();
  const lm::PrefBlock block = MakePref(p, FourCC("SPEL"), 3, {1, 2, 3, 4});
  struct Case {
    uint32_t code;
    int32_t id;
    int32_t size;
    bool found;
  } cases[] = {
      {FourCC("SPEL"), 3, lm::kAnyPrefBlockSize, true},
      {FourCC("SPEL"), 3, 4, true},
      {FourCC("SPEL"), 3, 5, false},
      {FourCC("SPEL"), 3, 0, false},
      {FourCC("SPEL"), 3, -1, false},
      {FourCC("SPEL"), 4, lm::kAnyPrefBlockSize, false},
      {FourCC("SPEX"), 3, lm::kAnyPrefBlockSize, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.FindPrefBlock(c.code, c.id, c.size), c.found ? block : 0) << c.id << " size " << c.size;
  }
  EXPECT_GT(block, 0);
}

TEST(KeyedBlocksTest, ResizeKeepsTheBytesAndALockedBlockDoesNotMove) {
  Host host;
  auto& p = host.procs();
  const lm::PrefBlock block = MakePref(p, FourCC("type"), 1, kSettings);
  ASSERT_NE(p.SetPrefBlockSize(block, 12), 0);
  std::vector<uint8_t> grown = kSettings;
  grown.resize(12, 0);
  EXPECT_EQ(Bytes(p.GetPrefBlockData(block), 12), grown);
  ASSERT_NE(p.SetPrefBlockSize(block, 3), 0);
  EXPECT_EQ(Bytes(p.GetPrefBlockData(block), 3), std::vector<uint8_t>(kSettings.begin(), kSettings.begin() + 3));

  void* locked = p.LockPrefBlock(block);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(p.SetPrefBlockSize(block, 1 << 20), 0) << "a locked block must not move";
  EXPECT_NE(p.SetPrefBlockSize(block, 2), 0);
  EXPECT_EQ(p.GetPrefBlockData(block), locked);
  EXPECT_EQ(p.GetPrefBlockSize(block), 2);
  p.UnlockPrefBlock(block);
  EXPECT_NE(p.SetPrefBlockSize(block, 1 << 20), 0);
  EXPECT_EQ(p.GetPrefBlockSize(block), 1 << 20);

  EXPECT_EQ(p.SetPrefBlockSize(block, -4), 0);
  EXPECT_EQ(p.SetPrefBlockSize(block, lm::host::BlockStore::kMaxBlockSize + 1), 0);
  EXPECT_EQ(p.GetPrefBlockSize(block), 1 << 20);
}

TEST(KeyedBlocksTest, DeletedOrReplacedBlocksFailCleanly) {
  Host host;
  auto& p = host.procs();
  const lm::PrefBlock first = MakePref(p, FourCC("fndt"), 1, {1, 2, 3, 4});
  // Making the key again replaces the old block, as a module does when a
  // block of an older size is found.
  const lm::PrefBlock second = MakePref(p, FourCC("fndt"), 1, std::vector<uint8_t>(32, 7));
  EXPECT_NE(first, second);
  EXPECT_EQ(p.FindPrefBlock(FourCC("fndt"), 1, lm::kAnyPrefBlockSize), second);
  EXPECT_EQ(p.GetPrefBlockData(first), nullptr);

  p.DeletePrefBlock(second);
  EXPECT_EQ(p.FindPrefBlock(FourCC("fndt"), 1, lm::kAnyPrefBlockSize), 0);
  for (const lm::PrefBlock gone : {first, second, 0, -1}) {
    EXPECT_EQ(p.GetPrefBlockData(gone), nullptr);
    EXPECT_EQ(p.GetPrefBlockSize(gone), 0);
    EXPECT_EQ(p.LockPrefBlock(gone), nullptr);
    EXPECT_EQ(p.SetPrefBlockSize(gone, 4), 0);
    p.UnlockPrefBlock(gone);
    p.DeletePrefBlock(gone);
  }
}

TEST(KeyedBlocksTest, DocumentBlocksBelongToTheActiveDocument) {
  Host host;
  auto& p = host.procs();
  const lm::DocBlock block = p.NewDocBlock(FourCC("fndt"), 2);
  ASSERT_NE(p.SetDocBlockSize(block, 4), 0);
  std::memcpy(p.GetDocBlockData(block), "abcd", 4);
  EXPECT_EQ(p.FindPrefBlock(FourCC("fndt"), 2, lm::kAnyPrefBlockSize), 0) << "preferences are another family";
  EXPECT_EQ(p.GetPrefBlockData(block), nullptr);

  lm::DocBlock keyed = 0;
  EXPECT_EQ(p.NewDocBlockWithKey(FourCC("LayD"), 101, &keyed), 0);
  EXPECT_EQ(p.SetDocBlockWithKeySize(keyed, 8), 0);
  EXPECT_EQ(p.SetDocBlockWithKeySize(keyed, -1), -108);
  EXPECT_EQ(p.GetDocBlockSize(keyed), 8);

  DocumentBlocks other;
  host.keyedBlocks().SetActiveDocument(&other);
  EXPECT_EQ(p.FindDocBlock(FourCC("fndt"), 2), 0);
  EXPECT_EQ(p.GetDocBlockData(block), nullptr);
  host.keyedBlocks().SetActiveDocument(nullptr);
  EXPECT_EQ(p.FindDocBlock(FourCC("fndt"), 2), block);
  EXPECT_EQ(Bytes(p.LockDocBlock(block), 4), Bytes("abcd", 4));
  p.UnlockDocBlock(block);
  p.DeleteDocBlock(block);
  EXPECT_EQ(p.FindDocBlock(FourCC("fndt"), 2), 0);
}

TEST(KeyedBlocksTest, DocumentBlocksRoundTripThroughTheirBytes) {
  DocumentBlocks document;
  auto& store = document.blocks();
  const int32_t table = store.Create(FourCC("pceg"), 1);
  store.Resize(table, 56);
  for (int i = 0; i < 56; ++i) static_cast<uint8_t*>(store.Data(table))[i] = uint8_t(255 - i);
  store.Create(FourCC("pceg"), 3200);  // an empty marker
  const int32_t settings = store.Create(FourCC("LayD"), -101);
  store.Resize(settings, 8);
  std::memcpy(store.Data(settings), kSettings.data(), 8);

  const std::vector<uint8_t> bytes = document.Serialize();
  const DocumentBlocks loaded = DocumentBlocks::Deserialize(bytes);
  ASSERT_EQ(loaded.blocks().size(), 3u);
  for (const auto& [key, block] : document.blocks().blocks()) {
    const auto& copy = loaded.blocks().blocks().at(key);
    EXPECT_EQ(copy.bytes, block.bytes) << key.second;
  }
  EXPECT_EQ(loaded.Serialize(), bytes);
}

TEST(KeyedBlocksTest, DocumentBlockBytesOfAnotherShapeAreRefused) {
  DocumentBlocks document;
  const int32_t block = document.blocks().Create(FourCC("MACO"), 1);
  document.blocks().Resize(block, 4);
  const std::vector<uint8_t> good = document.Serialize();  // 8 head + 4 count + 12 + 4

  std::vector<std::vector<uint8_t>> bad;
  bad.push_back({});
  bad.emplace_back(good.begin(), good.end() - 1);     // cut in the block bytes
  bad.emplace_back(good.begin(), good.begin() + 10);  // cut in the count
  bad.push_back(good);
  bad.back()[0] = 'X';  // magic
  bad.push_back(good);
  bad.back()[4] = 2;  // format
  bad.push_back(good);
  bad.back().push_back(0);  // trailing byte
  bad.push_back(good);
  lm::StoreLE32(bad.back().data() + 8, 0xffffffff);  // count
  bad.push_back(good);
  lm::StoreLE32(bad.back().data() + 20, 0x7fffffff);  // block size
  {
    DocumentBlocks twice;  // the same key twice, written by hand
    lm::ByteWriter out;
    out.Bytes("LMDB", 4).U16(1).U16(0).U32(2);
    for (int i = 0; i < 2; ++i) out.U32(FourCC("MACO")).I32(1).U32(0);
    bad.push_back(out.Take());
  }
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_THROW(DocumentBlocks::Deserialize(bad[i]), BlockStoreFormatError) << "case " << i;
  }
}

TEST(KeyedBlocksTest, UnreadableSettingsFileIsSetAsideAndReplaced) {
  std::vector<uint8_t> good;
  {
    lm::testing::TempFolder folder;
    {
      Host host(InFolder(folder));
      MakePref(host.procs(), FourCC("gear"), 100, kSettings);
    }
    good = ReadFile(folder.path() / lm::host::KeyedBlocks::kSettingsFileName);
  }
  ASSERT_GT(good.size(), 8u);
  std::vector<std::vector<uint8_t>> bad = {{}, {'L', 'M', 'P', 'F'}, {'j', 'u', 'n', 'k', 1, 0, 0, 0}};
  bad.emplace_back(good.begin(), good.end() - 5);
  bad.push_back(good);
  bad.back().push_back(0xee);
  bad.push_back(good);
  lm::StoreLE32(bad.back().data() + 8, 0x10000000);  // block count
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    lm::testing::TempFolder folder;
    const auto file = folder.path() / lm::host::KeyedBlocks::kSettingsFileName;
    WriteFile(file, bad[i]);
    {
      Host host(InFolder(folder));
      EXPECT_NE(host.keyedBlocks().settingsProblem(), "");
      EXPECT_EQ(host.procs().FindPrefBlock(FourCC("gear"), 100, lm::kAnyPrefBlockSize), 0);
      MakePref(host.procs(), FourCC("gear"), 200, {9});
    }
    auto kept = file;
    kept += ".bad";
    EXPECT_EQ(ReadFile(kept), bad[i]);
    Host host(InFolder(folder));
    EXPECT_EQ(host.keyedBlocks().settingsProblem(), "");
    EXPECT_NE(host.procs().FindPrefBlock(FourCC("gear"), 200, 1), 0);
  }
}

TEST(KeyedBlocksTest, SharedSlotsHoldOneValuePerDocument) {
  Host host;
  auto& p = host.procs();
  const lm::SharedSlot slot = p.NewSharedSlot(FourCC("OLnk"), 0, 0);
  ASSERT_NE(slot, 0);
  EXPECT_EQ(p.NewSharedSlot(FourCC("OLnk"), 0, 0), slot) << "declaring again keeps the document's values";
  EXPECT_EQ(p.FindSharedSlot(FourCC("OLnk"), 0), slot);
  EXPECT_EQ(p.FindSharedSlot(FourCC("OLnk"), 1), 0);
  int first = 1;
  int second = 2;
  EXPECT_EQ(p.GetSharedSlotValue(slot), nullptr);
  EXPECT_NE(p.SetSharedSlotValue(slot, &first), 0);

  DocumentBlocks other;
  host.keyedBlocks().SetActiveDocument(&other);
  EXPECT_EQ(p.GetSharedSlotValue(slot), nullptr);
  p.SetSharedSlotValue(slot, &second);
  host.keyedBlocks().SetActiveDocument(nullptr);
  EXPECT_EQ(p.GetSharedSlotValue(slot), &first);
  host.keyedBlocks().SetActiveDocument(&other);
  EXPECT_EQ(p.GetSharedSlotValue(slot), &second);
  host.keyedBlocks().SetActiveDocument(nullptr);

  EXPECT_EQ(p.SetSharedSlotValue(0, &first), 0);
  EXPECT_EQ(p.SetSharedSlotValue(slot + 1000, &first), 0);
  EXPECT_EQ(p.GetSharedSlotValue(slot + 1000), nullptr);
  EXPECT_EQ(p.GetSharedSlotData(slot), nullptr) << "a slot without data";
}

TEST(KeyedBlocksTest, SlotDataIsMadeFromTheInitialBytesForEachDocument) {
  Host host;
  auto& p = host.procs();
  const uint8_t initial[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0};
  const lm::SharedSlot slot = p.NewSharedSlotWithData(FourCC("TexU"), 0, 0, 16, initial);
  ASSERT_NE(slot, 0);
  EXPECT_EQ(p.FindSharedSlot(FourCC("TexU"), 0), slot);
  auto* data = static_cast<uint8_t*>(p.GetSharedSlotData(slot));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Bytes(data, 16), Bytes(initial, 16));
  data[0] = 42;
  EXPECT_EQ(p.LockSharedSlotData(slot), data);
  EXPECT_EQ(host.keyedBlocks().activeDocument().SlotDataLocks(slot), 1);
  p.ReleaseSharedSlotData(slot);
  p.ReleaseSharedSlotData(slot);
  EXPECT_EQ(host.keyedBlocks().activeDocument().SlotDataLocks(slot), 0);

  DocumentBlocks other;
  host.keyedBlocks().SetActiveDocument(&other);
  EXPECT_EQ(static_cast<uint8_t*>(p.GetSharedSlotData(slot))[0], 0);
  host.keyedBlocks().SetActiveDocument(nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(p.GetSharedSlotData(slot))[0], 42);

  const lm::SharedSlot zeros = p.NewSharedSlotData(FourCC("type"), 99, -1, 8, nullptr);
  EXPECT_EQ(Bytes(p.GetSharedSlotData(zeros), 8), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(p.NewSharedSlotData(FourCC("type"), 98, 0, -8, nullptr), 0);
}

class FakeWindows : public lm::host::WindowLayer {
 public:
  std::optional<lm::host::WindowPlacement> Placement(lm::WindowRef window) override {
    if (window != known) return std::nullopt;
    return lm::host::WindowPlacement{120, -30, 268, 218, true, true};
  }
  void Activate(lm::WindowRef window) override { activated.push_back(window); }
  lm::WindowRef known = &known;
  std::vector<lm::WindowRef> activated;
};

TEST(KeyedBlocksTest, TheOwnersOfWindowsSavedOpenAreListedOnceEach) {
  Host host;
  auto& p = host.procs();
  FakeWindows windows;
  host.keyedBlocks().SetWindowLayer(&windows);
  EXPECT_TRUE(host.keyedBlocks().OwnersOfWindowsSavedOpen().empty());
  // Two open windows of one owner, one of another; a window whose place
  // the layer does not know is saved closed.
  p.SaveWindowState(windows.known, FourCC("ActP"), 100, 0, 0, 0, 0, 0);
  p.SaveWindowState(windows.known, FourCC("ActP"), 101, 0, 0, 0, 0, 0);
  p.SaveWindowState(windows.known, FourCC("Find"), 1, 0, 0, 0, 0, 0);
  p.SaveWindowState(nullptr, FourCC("Algn"), 5, 0, 0, 0, 0, 0);
  std::vector<uint32_t> expected{FourCC("ActP"), FourCC("Find")};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(host.keyedBlocks().OwnersOfWindowsSavedOpen(), expected);
  host.keyedBlocks().SetWindowLayer(nullptr);
}

TEST(KeyedBlocksTest, WindowStatesAreKeptApartFromPreferenceBlocks) {
  Host host;
  auto& p = host.procs();
  lm::WindowState state{};
  state.version = 1;
  state.left = 77;
  EXPECT_EQ(p.GetWindowState(FourCC("ActP"), 100, &state), 0);
  EXPECT_EQ(state.left, 77) << "the caller's preset stays when nothing was saved";

  FakeWindows windows;
  host.keyedBlocks().SetWindowLayer(&windows);
  MakePref(p, FourCC("ActP"), 100, {1, 2, 3, 4});
  p.SaveWindowState(windows.known, FourCC("ActP"), 100, 0, 0, 0, 0, 0);
  ASSERT_NE(p.GetWindowState(FourCC("ActP"), 100, &state), 0);
  EXPECT_EQ(state.version, 1);
  EXPECT_EQ(state.left, 120);
  EXPECT_EQ(state.top, -30);
  EXPECT_EQ(state.width, 268);
  EXPECT_EQ(state.height, 218);
  EXPECT_EQ(state.open, 1);
  EXPECT_EQ(state.activate, 1);
  EXPECT_EQ(p.GetPrefBlockSize(p.FindPrefBlock(FourCC("ActP"), 100, lm::kAnyPrefBlockSize)), 4);

  // A window the layer does not know keeps the saved placement; the user word is new.
  p.SaveWindowStateWithValue(nullptr, FourCC("ActP"), 100, 1, 0, 0, 0, 0);
  lm::WindowState again{};
  ASSERT_NE(p.GetWindowState(FourCC("ActP"), 100, &again), 0);
  EXPECT_EQ(again.left, 120);
  EXPECT_EQ(again.userWord, 1);

  p.ActivateWindowState(windows.known);
  EXPECT_EQ(windows.activated, std::vector<lm::WindowRef>{windows.known});
  EXPECT_EQ(host.keyedBlocks().activatedWindows(), std::vector<lm::WindowRef>{windows.known});
  host.keyedBlocks().SetWindowLayer(nullptr);
}

}  // namespace

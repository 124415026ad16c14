// Host memory through the operation table, as modules call it, and its
// accounting per owner.
#include "host/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/broker.h"
#include "host/host.h"
#include "platform/memory.h"
#include "sdk/fourcc.h"
#include "sdk/host_procs.h"
#include "sdk/services/record_block_suite.h"

namespace {

using lm::host::Memory;
using lm::host::OwnerUsage;

constexpr uint32_t kMemoryOwner = lm::FourCC("Mtst");

class MemoryTest : public testing::Test {
 protected:
  size_t Reports() const { return memory.assertFailures().size(); }
  std::string LastReport() const { return Reports() ? memory.assertFailures().back().text : ""; }

  lm::host::Host host;
  lm::HostProcs& procs = host.procs();
  Memory& memory = host.memory();
};

TEST_F(MemoryTest, BlocksHaveTheirSizeAndTheZeroFlagClearsThem) {
  lm::MemBlock made = nullptr;
  ASSERT_EQ(procs.NewMemBlock(&made, 40), 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(procs.GetBlockSize(made), 40u);
  EXPECT_EQ(procs.GetMemError(), 0);
  std::memset(made, 7, 40);  // the whole size is writable

  lm::MemBlock zeroed = procs.AllocMemBlock(64, lm::kMemFlagsZeroedTracked);
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(zeroed), static_cast<uint8_t*>(zeroed) + 64),
            std::vector<uint8_t>(64, 0));

  // Empty blocks are real blocks: tables start empty and grow.
  lm::MemBlock empty = procs.AllocMemBlock(0, lm::kMemFlagPlain);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(procs.GetBlockSize(empty), 0u);
  EXPECT_NE(empty, made);

  procs.FreeMemBlock(made);
  procs.FreeMemBlock(zeroed);
  procs.FreeMemBlock(empty);
  EXPECT_EQ(memory.Usage(Memory::kHostOwner), OwnerUsage{});
  EXPECT_EQ(Reports(), 0u);
}

TEST_F(MemoryTest, ResizeMovesTheBlockAndTheCallersVariableFollows) {
  lm::MemBlock block = procs.AllocMemBlock(8, lm::kMemFlagsZeroedTracked);
  std::memcpy(block, "abcdefgh", 8);
  lm::MemBlock before = block;

  ASSERT_EQ(procs.ResizeMemBlock(&block, 16), 0);
  EXPECT_NE(block, before);  // moved: an old pointer into it is stale
  EXPECT_EQ(procs.GetBlockSize(block), 16u);
  EXPECT_EQ(std::memcmp(block, "abcdefgh\0\0\0\0\0\0\0\0", 16), 0);  // kept, and the gain is zero
  EXPECT_EQ(procs.GetBlockSize(before), 0u);                         // the old address is no block now
  EXPECT_EQ(LastReport(), "GetBlockSize: not a live block");

  ASSERT_EQ(procs.ResizeMemBlock(&block, 3), 0);
  EXPECT_EQ(std::memcmp(block, "abc", 3), 0);
  EXPECT_EQ(memory.Usage(Memory::kHostOwner).bytes, 3u);
  procs.FreeMemBlock(block);
}

TEST_F(MemoryTest, OutOfMemoryIsMinus108AndChangesNothing) {
  lm::MemBlock block = procs.AllocMemBlock(100, lm::kMemFlagPlain);
  std::memset(block, 1, 100);
  memory.SetLimit(memory.liveBytes() + 50);

  lm::MemBlock other = block;
  EXPECT_EQ(procs.NewMemBlock(&other, 51), lm::kMemErrorOutOfMemory);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(procs.GetMemError(), -108);
  EXPECT_EQ(procs.AllocMemBlock(51, 2), nullptr);
  EXPECT_EQ(procs.AllocHeapBlock(51), nullptr);
  EXPECT_EQ(procs.NewHostHandle(51, 0), nullptr);

  lm::MemBlock kept = block;
  EXPECT_EQ(procs.ResizeMemBlock(&block, 151), -108);
  EXPECT_EQ(block, kept);
  EXPECT_EQ(procs.GetBlockSize(block), 100u);
  EXPECT_EQ(static_cast<uint8_t*>(block)[99], 1);

  EXPECT_EQ(procs.NewMemBlock(&other, 50), 0);  // exactly up to the limit
  EXPECT_EQ(procs.GetMemError(), 0);            // the error is that of the last allocation
  EXPECT_NE(procs.IsMemoryLow(), 0);
  procs.FreeMemBlock(other);
  procs.FreeMemBlock(block);

  // Without a test limit, a request no 32-bit host could meet fails cleanly.
  memory.SetLimit(Memory::kDefaultLimit);
  EXPECT_EQ(procs.IsMemoryLow(), 0);
  EXPECT_EQ(procs.NewMemBlock(&other, 0xFFFFFFFFu), -108);
  EXPECT_EQ(memory.liveBytes(), 0u);
}

TEST_F(MemoryTest, FreeingWhatIsNotALiveBlockIsReportedAndHarmless) {
  procs.FreeMemBlock(nullptr);
  procs.FreeHeapBlock(nullptr);
  procs.FreeTempBlock(nullptr);
  EXPECT_EQ(Reports(), 0u);

  uint8_t onStack[32] = {};
  // The live blocks are made before the freed one goes, so that none of them
  // can be given the freed block's address.
  lm::MemBlock live = procs.AllocMemBlock(16, 2);
  void* heap = procs.AllocHeapBlock(16);
  lm::MemBlock freed = procs.AllocMemBlock(16, 2);
  procs.FreeMemBlock(freed);
  const struct {
    const char* what;
    void (*free)(lm::HostProcs&, void*);
    void* address;
    const char* report;
  } cases[] = {
      {"stack", [](lm::HostProcs& p, void* a) { p.FreeMemBlock(a); }, onStack + 16, "FreeMemBlock: not a live block"},
      {"twice", [](lm::HostProcs& p, void* a) { p.FreeMemBlock(a); }, freed, "FreeMemBlock: not a live block"},
      {"inside", [](lm::HostProcs& p, void* a) { p.FreeMemBlock(a); }, static_cast<uint8_t*>(live) + 4,
       "FreeMemBlock: not a live block"},
      {"heap as block", [](lm::HostProcs& p, void* a) { p.FreeMemBlock(a); }, heap, "FreeMemBlock: not a live block"},
      {"block as heap", [](lm::HostProcs& p, void* a) { p.FreeHeapBlock(a); }, live, "FreeHeapBlock: not a live block"},
      {"block as handle", [](lm::HostProcs& p, void* a) { p.FreeTempBlock(static_cast<lm::HostHandle>(a)); }, live,
       "FreeTempBlock: not a live handle"},
  };
  for (const auto& c : cases) {
    const size_t before = Reports();
    c.free(procs, c.address);
    EXPECT_EQ(Reports(), before + 1) << c.what;
    EXPECT_EQ(LastReport(), c.report) << c.what;
  }
  EXPECT_EQ(memory.Usage(Memory::kHostOwner).blocks, 1u);
  EXPECT_EQ(memory.Usage(Memory::kHostOwner).heapBlocks, 1u);
  lm::MemBlock stale = freed;
  EXPECT_EQ(procs.ResizeMemBlock(&stale, 8), lm::kMemErrorNotABlock);
  EXPECT_EQ(procs.ResizeMemBlock(nullptr, 8), lm::kMemErrorNotABlock);
  EXPECT_EQ(stale, freed);
  procs.FreeMemBlock(live);
  procs.FreeHeapBlock(heap);
  EXPECT_TRUE(memory.UsageByOwner().empty());
}

TEST_F(MemoryTest, TrackingNotesTheCallersFileAndLine) {
  lm::MemBlock block = nullptr;
  {
    // A module's text goes away when it unloads; the host keeps its own copy.
    std::string file = "memAlloc";
    const int16_t status = procs.NewMemBlock(&block, 24);
    EXPECT_EQ(procs.CheckAllocResult(status, 1, &block, 1, 51, file.c_str()), 0);
  }
  EXPECT_EQ(procs.LockHandleTracked(block, 1, 0, 0, 52, "memAlloc"), block);
  const auto live = memory.Live(Memory::kHostOwner);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].file, "memAlloc");
  EXPECT_EQ(live[0].line, 51);
  EXPECT_EQ(live[0].size, 24u);

  // A failure passes through unchanged.
  lm::MemBlock none = nullptr;
  EXPECT_EQ(procs.CheckAllocResult(-108, 1, &none, 1, 60, "memAlloc"), -108);
  EXPECT_EQ(Reports(), 0u);

  procs.ReportAssertFailure("index < count", "table.cpp", 77);
  ASSERT_EQ(Reports(), 1u);
  EXPECT_EQ(memory.assertFailures()[0].text, "index < count");
  EXPECT_EQ(memory.assertFailures()[0].file, "table.cpp");
  EXPECT_EQ(memory.assertFailures()[0].line, 77);
  procs.FreeMemBlock(block);
}

// Records with 32-bit fields name blocks by words: one per block for its
// life, following it when it moves, naming nothing once it is freed.
TEST_F(MemoryTest, ABlocksWordNamesItForItsLife) {
  lm::RecordBlockSuite* suite = nullptr;
  ASSERT_EQ(
      host.broker().Acquire(lm::kRecordBlockSuiteName, lm::kRecordBlockSuiteVersion, reinterpret_cast<void**>(&suite)),
      0);
  lm::MemBlock block = procs.AllocMemBlock(8, lm::kMemFlagPlain);
  lm::MemBlock other = procs.AllocMemBlock(8, lm::kMemFlagPlain);
  const lm::HostHandle32 word = suite->WordOfBlock(block);
  EXPECT_NE(word, 0u);
  EXPECT_EQ(suite->WordOfBlock(block), word) << "asked again, the same word";
  EXPECT_NE(suite->WordOfBlock(other), word);
  EXPECT_EQ(suite->BlockOfWord(word), block);

  ASSERT_EQ(procs.ResizeMemBlock(&block, 4096), 0);
  EXPECT_EQ(suite->BlockOfWord(word), block) << "the word follows the moved block";

  procs.FreeMemBlock(block);
  EXPECT_EQ(suite->BlockOfWord(word), nullptr);
  lm::MemBlock next = procs.AllocMemBlock(8, lm::kMemFlagPlain);
  EXPECT_NE(suite->WordOfBlock(next), word) << "a freed block's word is not given again";
  EXPECT_EQ(suite->BlockOfWord(word), nullptr);

  int32_t onTheStack = 0;
  EXPECT_EQ(suite->WordOfBlock(&onTheStack), 0u) << "not a block";
  EXPECT_EQ(suite->WordOfBlock(nullptr), 0u);
  EXPECT_EQ(suite->BlockOfWord(0), nullptr);
  procs.FreeMemBlock(other);
  procs.FreeMemBlock(next);
  host.broker().Release(lm::kRecordBlockSuiteName, lm::kRecordBlockSuiteVersion);
}

// The list of a record's block: a count, then that many layers, all inside the block.
TEST(LayersInBlockTest, TheCountMustFitTheBlock) {
  const int32_t block[4] = {3, 7, 8, 9};
  EXPECT_EQ(lm::LayersInBlock(block, sizeof block), (std::vector<lm::LayerRef>{7, 8, 9}));
  EXPECT_TRUE(lm::LayersInBlock(block, sizeof block - 1).empty()) << "the third reference is cut";
  const int32_t negative[2] = {-1, 7};
  EXPECT_TRUE(lm::LayersInBlock(negative, sizeof negative).empty());
  const int32_t huge[2] = {0x7FFFFFFF, 7};
  EXPECT_TRUE(lm::LayersInBlock(huge, sizeof huge).empty());
  EXPECT_TRUE(lm::LayersInBlock(block, 2).empty()) << "no whole count";
  EXPECT_TRUE(lm::LayersInBlock(nullptr, 16).empty());
}

TEST_F(MemoryTest, MoveBytesTakesTheSourceFirstAndMayOverlap) {
  char text[] = "0123456789";
  procs.MoveBytes(text, text + 2, 6);  // up
  EXPECT_STREQ(text, "0101234589");
  procs.MoveBytes(text + 2, text, 6);  // down
  EXPECT_STREQ(text, "0123454589");
  procs.ZeroBytes(text + 8, 2);
  EXPECT_EQ(std::memcmp(text, "01234545\0\0", 10), 0);
  procs.MoveBytes(nullptr, text, 0);
  procs.ZeroBytes(nullptr, 0);
  EXPECT_EQ(Reports(), 0u);
  procs.MoveBytes(nullptr, text, 4);
  EXPECT_EQ(LastReport(), "MoveBytes: null address");
}

TEST_F(MemoryTest, CompareBytesAnswersTheFirstUnsignedDifference) {
  const struct {
    const char* a;
    const char* b;
    int16_t count;
    int16_t expected;
  } cases[] = {
      {"abc", "abc", 3, 0},  {"abd", "abc", 3, 1},          {"abc", "abz", 3, 'c' - 'z'}, {"abc", "xyz", 0, 0},
      {"abc", "xyz", -4, 0}, {"ab\xff", "ab\x01", 3, 0xfe}, {"a\x01", "a\xff", 2, -0xfe}, {"abcX", "abcY", 3, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(procs.CompareBytes(c.a, c.b, c.count), c.expected) << c.a << " / " << c.b << " / " << c.count;
  }
}

TEST_F(MemoryTest, HeapBlocksAreAccountedApart) {
  auto* zeroed = static_cast<uint8_t*>(procs.AllocZeroedHeapBlock(33));
  void* plain = procs.AllocHeapBlock(7);
  ASSERT_NE(zeroed, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(zeroed, zeroed + 33), std::vector<uint8_t>(33, 0));
  EXPECT_EQ(memory.Usage(Memory::kHostOwner), (OwnerUsage{0, 2, 0, 0, 40}));
  procs.FreeHeapBlock(zeroed);
  procs.FreeHeapBlock(plain);
  EXPECT_TRUE(memory.UsageByOwner().empty());
}

TEST_F(MemoryTest, HandlesStayPutOnlyWhileLocked) {
  lm::HostHandle handle = procs.NewHostHandle(4, 0x40);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(procs.GetTempBlockPointer(handle), *handle);
  std::memcpy(*handle, "wxyz", 4);

  void* unlocked = *handle;
  ASSERT_EQ(procs.ResizeHostHandle(handle, 6), 0);
  EXPECT_NE(*handle, unlocked);  // the master pointer moved with the data
  EXPECT_EQ(std::memcmp(*handle, "wxyz\0\0", 6), 0);

  void* locked = procs.LockHandle(handle);
  EXPECT_EQ(procs.LockHandle(handle), locked);  // locks nest
  EXPECT_EQ(procs.ResizeHostHandle(handle, 64), -108);
  EXPECT_EQ(procs.ResizeHostHandle(handle, 2), 0);
  EXPECT_EQ(*handle, locked);
  EXPECT_EQ(std::memcmp(locked, "wx", 2), 0);
  procs.UnlockHandle(handle);
  procs.UnlockHandle(handle);
  EXPECT_EQ(Reports(), 0u);
  procs.UnlockHandle(handle);
  EXPECT_EQ(LastReport(), "UnlockHandle: the handle is not locked");

  // An empty handle still locks to an address.
  lm::HostHandle empty = procs.NewHostHandle(0, 1);
  EXPECT_NE(procs.LockHandle(empty), nullptr);
  EXPECT_EQ(memory.Usage(Memory::kHostOwner), (OwnerUsage{0, 0, 2, 0, 2}));
  procs.FreeTempBlock(handle);
  procs.FreeTempBlock(empty);
  EXPECT_EQ(procs.LockHandle(handle), nullptr);
  EXPECT_EQ(LastReport(), "LockHandle: not a live handle");
  EXPECT_TRUE(memory.UsageByOwner().empty());
}

struct ChainItem {
  int32_t object;
  int32_t self;
  int32_t partner;
  int32_t state;
};

TEST_F(MemoryTest, ItemListsCopyItemsAndFindThemWithTheModulesEquality) {
  lm::ItemList* list = procs.NewList(sizeof(ChainItem), 1);
  ASSERT_NE(list, nullptr);
  for (int32_t i = 1; i <= 3; ++i) {
    const ChainItem item{100 + i, 200 + i, 0, 0};
    EXPECT_EQ(procs.AddListItem(list, &item), i);
  }
  EXPECT_EQ(procs.CountListItems(list), 3);
  auto sameSelf = [](const void* item, const void* key) -> uint8_t {
    return static_cast<const ChainItem*>(item)->self == static_cast<const ChainItem*>(key)->self;
  };
  const ChainItem key{0, 202, 0, 0};
  EXPECT_EQ(procs.FindListItem(list, sameSelf, &key), 2);
  const ChainItem absent{0, 999, 0, 0};
  EXPECT_EQ(procs.FindListItem(list, sameSelf, &absent), 0);

  ChainItem item{};
  ASSERT_EQ(procs.GetListItem(list, 2, &item), 0);
  item.state = 8;
  ASSERT_EQ(procs.SetListItem(list, 2, &item), 0);
  ChainItem back{};
  procs.GetListItem(list, 2, &back);
  EXPECT_EQ(back.state, 8);
  EXPECT_EQ(back.object, 102);

  EXPECT_EQ(procs.GetListItem(list, 0, &item), lm::kListErrorNoItem);
  EXPECT_EQ(procs.SetListItem(list, 4, &item), lm::kListErrorNoItem);
  EXPECT_EQ(memory.Usage(Memory::kHostOwner), (OwnerUsage{0, 0, 0, 1, 3 * sizeof(ChainItem)}));
  procs.DisposeList(list);
  EXPECT_TRUE(memory.UsageByOwner().empty());
  EXPECT_EQ(procs.CountListItems(list), 0);
  EXPECT_EQ(LastReport(), "CountListItems: not a live list");
}

TEST_F(MemoryTest, KeyedListsHoldADataBlockPerKey) {
  lm::HostList* cache = procs.NewHostList(4, 200);
  ASSERT_NE(cache, nullptr);
  const uint32_t key = 0x1234, other = 0x5678;
  EXPECT_EQ(procs.FindHostListEntry(cache, &key), 0);
  const int32_t entry = procs.AddHostListEntry(cache, &key);
  ASSERT_EQ(entry, 1);
  EXPECT_EQ(procs.GetHostListEntrySize(cache, entry), 0u);
  ASSERT_EQ(procs.SetHostListEntrySize(cache, entry, 5), 0);
  std::memcpy(procs.GetHostListEntryData(cache, entry), "hello", 5);
  EXPECT_EQ(procs.AddHostListEntry(cache, &other), 2);
  EXPECT_EQ(procs.AddHostListEntry(cache, &key), entry);  // one entry per key

  ASSERT_EQ(procs.SetHostListEntrySize(cache, entry, 3), 0);
  procs.LockHostList(cache);
  EXPECT_EQ(procs.FindHostListEntry(cache, &key), entry);
  EXPECT_EQ(std::memcmp(procs.GetHostListEntryData(cache, entry), "hel", 3), 0);
  procs.UnlockHostList(cache);
  EXPECT_EQ(Reports(), 0u);

  EXPECT_EQ(procs.GetHostListEntryData(cache, 3), nullptr);
  EXPECT_EQ(LastReport(), "GetHostListEntryData: no such entry");
  EXPECT_EQ(memory.Usage(Memory::kHostOwner), (OwnerUsage{0, 0, 0, 1, 4 + 4 + 3}));

  memory.SetLimit(memory.liveBytes() + 4);
  EXPECT_EQ(procs.SetHostListEntrySize(cache, entry, 8), -108);
  EXPECT_EQ(procs.GetHostListEntrySize(cache, entry), 3u);
  procs.DisposeHostList(cache);
  EXPECT_TRUE(memory.UsageByOwner().empty());
}

TEST_F(MemoryTest, AllocationsAreAccountedToTheCurrentOwner) {
  lm::MemBlock hostBlock = procs.AllocMemBlock(10, 2);
  lm::MemBlock toolBlock = nullptr;
  lm::MemBlock storageBlock = nullptr;
  lm::HostHandle storageHandle = nullptr;
  {
    Memory::OwnerScope delivering(memory, kMemoryOwner);  // as while a message is delivered
    procs.NewMemBlock(&toolBlock, 20);
    procs.BeginMemoryOwner(77);
    procs.NewMemBlock(&storageBlock, 30);
    storageHandle = procs.NewHostHandle(5, 2);
    procs.EndMemoryOwner(77);
    EXPECT_EQ(memory.CurrentOwner(), kMemoryOwner);
    // Resizing keeps the owner that made the block.
    procs.ResizeMemBlock(&hostBlock, 12);
  }
  EXPECT_EQ(memory.CurrentOwner(), Memory::kHostOwner);
  EXPECT_EQ(memory.Usage(Memory::kHostOwner), (OwnerUsage{1, 0, 0, 0, 12}));
  EXPECT_EQ(memory.Usage(kMemoryOwner), (OwnerUsage{1, 0, 0, 0, 20}));
  EXPECT_EQ(memory.Usage(77), (OwnerUsage{1, 0, 1, 0, 35}));
  EXPECT_EQ(memory.UsageByOwner().size(), 3u);

  // Whoever frees it, the block leaves its owner's account.
  procs.FreeMemBlock(toolBlock);
  EXPECT_EQ(memory.Usage(kMemoryOwner), OwnerUsage{});
  EXPECT_EQ(memory.UsageByOwner().count(kMemoryOwner), 0u);
  procs.FreeMemBlock(storageBlock);
  procs.FreeTempBlock(storageHandle);
  procs.FreeMemBlock(hostBlock);
  EXPECT_TRUE(memory.UsageByOwner().empty());
  EXPECT_EQ(memory.liveBytes(), 0u);
  EXPECT_EQ(Reports(), 0u);
}

TEST_F(MemoryTest, AKeptBlockIsTheHostsUntilGivenBack) {
  lm::MemBlock block = nullptr;
  {
    Memory::OwnerScope delivering(memory, kMemoryOwner);
    ASSERT_EQ(procs.NewMemBlock(&block, 40), 0);
    procs.KeepBlock(block, 1);
    EXPECT_EQ(memory.Usage(kMemoryOwner), OwnerUsage{});
    EXPECT_EQ(memory.Usage(Memory::kHostOwner), (OwnerUsage{1, 0, 0, 0, 40}));
    EXPECT_EQ(memory.liveBytes(), 40u);
    procs.KeepBlock(block, 0);  // the caller's again
    EXPECT_EQ(memory.Usage(kMemoryOwner), (OwnerUsage{1, 0, 0, 0, 40}));
    procs.KeepBlock(block, 1);
  }
  // A block that is not one is reported, as every other operation does.
  int stack = 0;
  procs.KeepBlock(&stack, 1);
  EXPECT_EQ(LastReport(), "KeepBlock: not a live block");
  procs.FreeMemBlock(block);
  EXPECT_TRUE(memory.UsageByOwner().empty());
}

TEST_F(MemoryTest, UnbalancedOwnersAreReportedAndClosedWithTheMessage) {
  procs.EndMemoryOwner(5);
  EXPECT_EQ(LastReport(), "EndMemoryOwner: the owner is not the innermost one begun");
  {
    Memory::OwnerScope delivering(memory, kMemoryOwner);
    procs.BeginMemoryOwner(5);
    procs.BeginMemoryOwner(6);
    procs.EndMemoryOwner(5);  // not the innermost: reported, 6 stays current
    EXPECT_EQ(memory.CurrentOwner(), 6u);
  }
  EXPECT_EQ(LastReport(), "BeginMemoryOwner without EndMemoryOwner before the message ended");
  EXPECT_EQ(memory.CurrentOwner(), Memory::kHostOwner);
  EXPECT_EQ(Reports(), 3u);
}

TEST(MemoryShutdownTest, WhatModulesLeaveIsFreedWithTheHost) {
  // The sanitizer's leak check fails this test if the host does not free it.
  lm::host::Host host;
  Memory::OwnerScope delivering(host.memory(), kMemoryOwner);
  host.procs().AllocMemBlock(100, 2);
  host.procs().NewHostHandle(100, 0);
  host.procs().AllocHeapBlock(100);
  const uint32_t key = 1;
  lm::HostList* list = host.procs().NewHostList(4, 1);
  host.procs().SetHostListEntrySize(list, host.procs().AddHostListEntry(list, &key), 100);
  const int32_t item = 9;
  host.procs().AddListItem(host.procs().NewList(4, 1), &item);
  EXPECT_EQ(host.memory().Live(kMemoryOwner).size(), 5u);
  EXPECT_EQ(host.memory().Usage(kMemoryOwner), (OwnerUsage{1, 1, 1, 2, 408}));
}

}  // namespace

TEST_F(MemoryTest, HeapBlocksComeFromThePlatformHeapAndRespectTheLimit) {
  void* heap = platform::HeapCreate(platform::HEAP_NO_SERIALIZE, 0, 0);
  ASSERT_NE(heap, nullptr);
  void* block = procs.AllocOnHeap(heap, 0, 40);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(platform::HeapSize(heap, 0, block), 40u);
  EXPECT_EQ(procs.FreeOnHeap(heap, 0, block), 1);
  EXPECT_EQ(procs.FreeOnHeap(heap, 0, block), 0);  // no longer the heap's
  memory.SetLimit(16);
  EXPECT_EQ(procs.AllocOnHeap(heap, 0, 40), nullptr);
  EXPECT_EQ(procs.GetMemError(), lm::kMemErrorOutOfMemory);
  EXPECT_EQ(procs.CompactMemory(), 0u);
  EXPECT_TRUE(platform::HeapDestroy(heap));
  EXPECT_EQ(procs.AllocOnHeap(heap, 0, 8), nullptr);  // the heap is gone
}

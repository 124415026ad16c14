// The framework's record arrays: storage made on first use and grown by its
// step, the current element of walks, and each kind's ownership of what it
// holds (freed once, detached, replaced).
#include "exportkit/record_array.h"

#include <gtest/gtest.h>

#include <cstring>

#include "exportkit/errors.h"
#include "host_testing/module_host.h"
#include "shell/module_globals.h"

namespace lm::exportkit {
namespace {

class RecordArrayTest : public ::testing::Test {
 protected:
  RecordArrayTest() {
    ModuleHostProcs = &modules.host().procs();
    ModuleHostGlobals = &modules.host().globals();
  }
  ~RecordArrayTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  testing::ModuleHost modules;
};

TEST_F(RecordArrayTest, StorageIsMadeOnTheFirstInsertionAndGrowsByItsStepWithZeroes) {
  RecordArray array(16, 10, 10);
  EXPECT_EQ(array.First(), nullptr);
  EXPECT_EQ(array.capacity(), 0u);
  EXPECT_EQ(array.RemoveAll(), 1);
  uint8_t record[16];
  for (int i = 0; i < 11; ++i) {
    std::memset(record, i + 1, sizeof record);
    ASSERT_NE(array.Add(record), nullptr);
    EXPECT_EQ(array.currentIndex(), i);
  }
  EXPECT_EQ(array.capacity(), 20u);
  EXPECT_EQ(array.count(), 11u);
  EXPECT_EQ(static_cast<uint8_t*>(array.GetAt(10))[15], 11);
  // Beyond the count the grown storage reads as zero bytes.
  const auto* base = static_cast<const uint8_t*>(array.GetAt(0));
  for (size_t byte = 11 * 16; byte < 20 * 16; ++byte) ASSERT_EQ(base[byte], 0) << byte;
  // Index count is no element; the next walk starts at element 0.
  EXPECT_EQ(array.GetAt(array.count()), nullptr);
  EXPECT_EQ(array.currentIndex(), -1);
  EXPECT_EQ(array.Next(), base);
  EXPECT_EQ(array.Next(), base + 16);
  array.Lock();
  array.Unlock();
  EXPECT_EQ(array.currentIndex(), -1);
  EXPECT_EQ(array.Next(), base);
}

TEST_F(RecordArrayTest, PointerValuesWalkBothWaysAndStopAtTheEnds) {
  PointerArray array(10, 10);
  EXPECT_EQ(array.PrevValue(), nullptr);
  EXPECT_EQ(array.LastValue(), nullptr);
  void* blocks[3];
  for (void*& b : blocks) array.AddPointer(b = HandleAlloc(4));
  EXPECT_EQ(array.LastValue(), blocks[2]);
  EXPECT_EQ(array.PrevValue(), blocks[1]);
  EXPECT_EQ(array.PrevValue(), blocks[0]);
  EXPECT_EQ(array.PrevValue(), nullptr);
  EXPECT_EQ(array.currentIndex(), -1);
  EXPECT_EQ(array.PrevValue(), nullptr);  // from no current element
  EXPECT_EQ(array.NextValue(), blocks[0]);
  EXPECT_EQ(array.CurrentValue(), blocks[0]);
  EXPECT_EQ(array.GetValueAt(3), nullptr);
  EXPECT_EQ(array.CurrentValue(), nullptr);
}

// Counts its own deletions, so that a double free shows as a count of 2
// (and as a fault under the address sanitizer).
struct Counted : ArrayObject {
  explicit Counted(int* deletions) : deletions(deletions) {}
  ~Counted() override { ++*deletions; }
  int* deletions;
};

TEST_F(RecordArrayTest, EachKindDestroysWhatItOwnsAndAValueHeldTwiceOnce) {
  int deletions = 0;
  {
    ObjectArray objects(10, 10);
    auto* shared = new Counted(&deletions);
    for (int i = 0; i < 7; ++i) objects.AddObject(i == 2 || i == 5 ? shared : new Counted(&deletions));
    EXPECT_EQ(objects.RemoveAllUnique(), 1);
    EXPECT_EQ(deletions, 6);
    EXPECT_EQ(objects.count(), 0u);
    objects.AddObject(new Counted(&deletions));
  }
  EXPECT_EQ(deletions, 7);  // the destructor destroys what is left

  lm::host::Host& host = modules.host();
  const uint64_t before = host.memory().liveBytes();
  {
    BlockArray blocks(10, 10);
    for (int i = 0; i < 3; ++i) {
      lm::MemBlock block = nullptr;
      ASSERT_EQ(host.procs().NewMemBlock(&block, 8), 0);
      blocks.AddBlock(block);
    }
    EXPECT_EQ(host.memory().liveBytes(), before + 24);
  }
  EXPECT_EQ(host.memory().liveBytes(), before);
}

TEST_F(RecordArrayTest, StringsAreFoundAtTheLowestIndexAndReplacedOnlyInsideTheCount) {
  StringArray strings(10, 10);
  uint32_t index = 99;
  EXPECT_EQ(strings.FindString("abc", &index), 0);
  const char* copy = nullptr;
  for (const char* text : {"x", "abc", "y", "abc"}) strings.AddString(text, &copy);
  EXPECT_STREQ(copy, "abc");
  EXPECT_EQ(strings.FindString("abc", &index), 1);
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(strings.FindString("ABC", &index), 0);
  EXPECT_EQ(strings.FindString(nullptr, &index), 0);
  EXPECT_EQ(strings.ReplaceString(4, "z"), nullptr);
  EXPECT_EQ(strings.count(), 4u);
  EXPECT_STREQ(strings.ReplaceString(1, "replaced"), "replaced");
  EXPECT_STREQ(strings.StringAt(1), "replaced");
  EXPECT_EQ(strings.FindString("abc", &index), 1);
  EXPECT_EQ(index, 3u);
}

TEST_F(RecordArrayTest, DetachedStorageIsTheCallersAndTheArrayStartsAfresh) {
  ValueArray values(10, 10);
  EXPECT_EQ(values.Detach(), nullptr);
  values.AddValue(7);
  values.AddValue(9);
  void* storage = values.Detach();
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(static_cast<uint32_t*>(storage)[1], 9u);
  HandleFree(storage);
  EXPECT_EQ(values.count(), 0u);
  EXPECT_EQ(values.GetAt(0), nullptr);
  values.AddValue(5);
  EXPECT_EQ(values.capacity(), 10u);
  EXPECT_EQ(values.GetValueAt(0), 5u);

  lm::MemBlock block = nullptr;
  ASSERT_EQ(values.DetachToMemBlock(&block), 1);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(modules.host().procs().GetBlockSize(block), 4u);
  EXPECT_EQ(*static_cast<uint32_t*>(block), 5u);
  EXPECT_EQ(values.count(), 0u);
  modules.host().procs().FreeMemBlock(block);
}

}  // namespace
}  // namespace lm::exportkit

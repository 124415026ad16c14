// The storage base and the element arrays: the private heap, storage growth
// and locks, the stream forms in both byte orders, free lists, reference
// counts, the 64 KB segments and the sorted arrays.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine_host.h"
#include "host/memory.h"
#include "storage/list_arrays.h"
#include "storage/memory_pipes.h"
#include "storage/storage.h"

namespace {

using namespace lm::legacydoc;

class StorageTest : public ::testing::Test {
 protected:
  fixtures::EngineHost engine;
  // The other machine's byte order.
  uint8_t Foreign() { return engine.host.procs().GetNativeByteOrder() == 1 ? 2 : 1; }
};

TEST_F(StorageTest, TheHeapComesWithTheFirstObjectAndGoesWithTheLast) {
  ASSERT_EQ(CObject::hHeap, nullptr);
  auto* a = new CStorage;
  ASSERT_NE(a, nullptr);
  void* first = CObject::hHeap;
  EXPECT_NE(first, nullptr);
  auto* b = new CStorage;
  EXPECT_EQ(CObject::numAllocsInHeap, 2);
  EXPECT_GT(b->GetCIdentifier(), a->GetCIdentifier());
  delete a;
  EXPECT_NE(CObject::hHeap, nullptr);
  delete b;
  EXPECT_EQ(CObject::hHeap, nullptr);
  EXPECT_EQ(CObject::numAllocsInHeap, 0);
  auto* c = new CStorage;
  EXPECT_NE(CObject::hHeap, nullptr);
  c->Dispose();  // the block only
  delete c;
  EXPECT_EQ(CObject::hHeap, nullptr);
}

TEST_F(StorageTest, NewAnswersNullWhenTheHostRefuses) {
  engine.host.memory().SetLimit(0);
  EXPECT_EQ(new CStorage, nullptr);
  EXPECT_EQ(CObject::numAllocsInHeap, 0);
  engine.host.memory().SetLimit(lm::host::Memory::kDefaultLimit);
}

TEST_F(StorageTest, SizesStepByQuantumAndLocksNest) {
  for (uint8_t handle : {0, 1}) {
    CStorage storage;
    ASSERT_EQ(storage.IStorage(16, handle), 0);
    ASSERT_EQ(storage.SetSize(0), 0);
    EXPECT_EQ(storage.Allocated(), 16);
    EXPECT_EQ(storage.GetSize(), 0);
    ASSERT_EQ(storage.SetSize(16), 0);
    EXPECT_EQ(storage.Allocated(), 32);
    ASSERT_EQ(storage.SetSize(17), 0);
    EXPECT_EQ(storage.Allocated(), 32);
    // Growing within the block neither moves nor copies it.
    void* before = storage.GetPtr();
    static_cast<uint8_t*>(before)[16] = 0x5A;
    ASSERT_EQ(storage.SetSize(30), 0);
    EXPECT_EQ(storage.GetPtr(), before);
    EXPECT_EQ(static_cast<uint8_t*>(storage.GetPtr())[16], 0x5A);
    EXPECT_EQ(storage.GetSize(), 30);
    ASSERT_EQ(storage.SetSize(17), 0);
    void* first = storage.Lock();
    EXPECT_EQ(storage.Lock(), first);
    storage.Unlock();
    EXPECT_EQ(storage.LockCount(), 1);
    storage.Unlock();
    EXPECT_EQ(storage.LockCount(), 0);
  }
}

TEST_F(StorageTest, AFailedResizeKeepsTheBlock) {
  CStorage storage;
  ASSERT_EQ(storage.IStorage(0, 0), 0);
  ASSERT_EQ(storage.SetSize(10), 0);
  engine.host.memory().SetLimit(engine.host.memory().liveBytes());
  EXPECT_EQ(storage.SetSize(1 << 20), lm::kMemErrorOutOfMemory);
  EXPECT_EQ(storage.GetSize(), 10);
  EXPECT_EQ(storage.Allocated(), 10);
  engine.host.memory().SetLimit(lm::host::Memory::kDefaultLimit);
}

TEST_F(StorageTest, TheStreamFormRoundTripsInEitherOrder) {
  CStorage empty;
  ASSERT_EQ(empty.IStorage(4, 0), 0);
  EXPECT_EQ(empty.Size(), 8);
  for (bool swapped : {false, true}) {
    CStorage storage;
    ASSERT_EQ(storage.IStorage(8, 0), 0);
    ASSERT_EQ(storage.SetSize(5), 0);
    std::memcpy(storage.GetPtr(), "abcde", 5);
    std::vector<uint8_t> bytes(storage.Size());
    CMemOutputPipe out;
    ASSERT_EQ(out.IMemOutputPipe(bytes.data(), uint32_t(bytes.size())), 0);
    if (swapped) out.SetByteOrder(Foreign());
    ASSERT_EQ(storage.Write(&out), 0);
    EXPECT_EQ(out.BytesWritten(), 13u);
    const uint8_t quantum[4] = {8, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), quantum, 4) == 0, !swapped);

    CMemInputPipe in;
    ASSERT_EQ(in.IMemInputPipe(bytes.data(), uint32_t(bytes.size())), 0);
    if (swapped) in.SetByteOrder(Foreign());
    CStorage read;
    ASSERT_EQ(read.IStorage(&in), 0);
    EXPECT_TRUE(read.IsHandle());
    EXPECT_EQ(read.Quantum(), 8);
    ASSERT_EQ(read.GetSize(), 5);
    EXPECT_EQ(std::memcmp(read.Lock(), "abcde", 5), 0);
    read.Unlock();
  }
}

TEST_F(StorageTest, FixedStorageRemovesFromTheMiddle) {
  CFixedStorage storage;
  ASSERT_EQ(storage.IFixedArray(4, 2, 0), 0);
  for (int32_t value : {10, 20, 30}) {
    int32_t n = 0;
    ASSERT_EQ(storage.XCreate(n, 0), 0);
    std::memcpy(storage.GetPtr(n), &value, 4);
  }
  storage.Destroy(2);
  ASSERT_EQ(storage.Elements(), 2);
  int32_t second = 0;
  std::memcpy(&second, storage.GetPtr(2), 4);
  EXPECT_EQ(second, 30);
  EXPECT_EQ(storage.GetPtr(3), nullptr);
}

TEST_F(StorageTest, AListArrayReusesItsFreeElementsInOrder) {
  CFixedListArray list;
  ASSERT_EQ(list.IFixedListArray(4, 4, 0), 0);
  for (int i = 1; i <= 8; ++i) {
    int32_t n = 0;
    ASSERT_EQ(list.Add(n), 0);
    EXPECT_EQ(n, i);
  }
  for (int32_t n : {5, 2, 7, 5}) list.Remove(n);  // the second 5 changes nothing
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.FreeCount(), 3);
  EXPECT_EQ(list.First(), 1);
  EXPECT_EQ(list.Next(1), 3);
  EXPECT_EQ(list.Next(4), 6);
  EXPECT_EQ(list.Prev(3), 1);
  EXPECT_EQ(list.Prev(1), 0);
  EXPECT_EQ(list.Last(), 8);

  // Streamed with swapping and read back by a pipe of the same order.
  std::vector<uint8_t> bytes(uint32_t(list.Size()));
  CMemOutputPipe out;
  ASSERT_EQ(out.IMemOutputPipe(bytes.data(), uint32_t(bytes.size())), 0);
  out.SetByteOrder(Foreign());
  ASSERT_EQ(list.Write(&out), 0);
  EXPECT_EQ(out.BytesWritten(), bytes.size());
  CMemInputPipe in;
  ASSERT_EQ(in.IMemInputPipe(bytes.data(), uint32_t(bytes.size())), 0);
  in.SetByteOrder(Foreign());
  CFixedListArray copy;
  ASSERT_EQ(copy.IFixedListArray(4, 4, 0), 0);
  ASSERT_EQ(copy.Read(&in), 0);
  EXPECT_EQ(copy.FirstFree(), 2);
  EXPECT_EQ(copy.Count(), 5);

  for (int32_t expected : {2, 5, 7, 9}) {
    int32_t n = 0;
    ASSERT_EQ(copy.Add(n), 0);
    EXPECT_EQ(n, expected);
  }
  // The original in memory is still in native order.
  int32_t n = 0;
  ASSERT_EQ(list.Add(n), 0);
  EXPECT_EQ(n, 2);
}

TEST_F(StorageTest, AListStreamWithARunawayFreeListIsRefused) {
  CFixedListArray list;
  ASSERT_EQ(list.IFixedListArray(4, 4, 0), 0);
  for (int i = 0; i < 3; ++i) {
    int32_t n = 0;
    list.Add(n);
  }
  list.Remove(1);
  list.Remove(2);
  std::vector<uint8_t> bytes(uint32_t(list.Size()));
  CMemOutputPipe out;
  out.IMemOutputPipe(bytes.data(), uint32_t(bytes.size()));
  ASSERT_EQ(list.Write(&out), 0);
  // Element 2's link (the record of element 2, after the 3 head values, the
  // record size and the fixed array's two values) points back at 1.
  const size_t link2 = 12 + 4 + 8 + 2 * 4;
  const int32_t loop = 1;
  std::memcpy(bytes.data() + link2, &loop, 4);
  CMemInputPipe in;
  in.IMemInputPipe(bytes.data(), uint32_t(bytes.size()));
  CFixedListArray copy;
  ASSERT_EQ(copy.IFixedListArray(4, 4, 0), 0);
  EXPECT_EQ(copy.Read(&in), kStatusRefused);
}

TEST_F(StorageTest, ReferencesKeepAnElementUntilTheLastRemove) {
  CFixedReferenceArray array;
  ASSERT_EQ(array.IFixedReferenceArray(8, 4, 1), 0);
  int32_t n = 0;
  ASSERT_EQ(array.Add(n), 0);
  array.Clone(n);
  array.Clone(n);
  array.Remove(n);
  array.Remove(n);
  EXPECT_EQ(array.Count(), 1);
  EXPECT_EQ(array.CountReferences(n), 1);
  array.Remove(n);
  EXPECT_EQ(array.Count(), 0);
  EXPECT_TRUE(array.IsFreeElement(n));
}

TEST_F(StorageTest, SegmentsStayBelow64KilobytesWhenElementsGrow) {
  CSegmentArray array;
  ASSERT_EQ(array.ISegmentArray(8, 0), 0);
  int32_t a = 0, b = 0, c = 0;
  ASSERT_EQ(array.Add(a), 0);
  ASSERT_EQ(array.Add(b), 0);
  ASSERT_EQ(array.Add(c), 0);
  ASSERT_EQ(array.SetSize(a, 40000), 0);
  ASSERT_EQ(array.SetSize(b, 20000), 0);
  EXPECT_EQ(array.Element(b)->segment, array.Element(a)->segment);
  ASSERT_EQ(array.SetSize(c, 10000), 0);  // 70,000 would pass the limit
  EXPECT_NE(array.Element(c)->segment, array.Element(a)->segment);
  std::memset(array.GetPtr(a), 'a', 40000);
  std::memset(array.GetPtr(b), 'b', 20000);

  // Growing the first element moves it out; the second keeps its bytes.
  ASSERT_EQ(array.SetSize(a, 50000), 0);
  for (int32_t s = 1; s <= array.Segments().Count(); ++s) EXPECT_LT(array.Segments().GetSize(s), 0x10000);
  EXPECT_EQ(static_cast<uint8_t*>(array.GetPtr(a))[39999], 'a');
  EXPECT_EQ(array.Element(b)->offset, 0);
  EXPECT_EQ(static_cast<uint8_t*>(array.GetPtr(b))[19999], 'b');

  // Shrinking to nothing closes the gap.
  array.Remove(c);
  EXPECT_EQ(array.Count(), 2);
}

TEST_F(StorageTest, ADualArrayKeepsBothPartsTogetherThroughAStream) {
  CDualArray array;
  ASSERT_EQ(array.IDualArray(4, 4, 0), 0);
  for (int i = 1; i <= 3; ++i) {
    int32_t n = 0;
    ASSERT_EQ(array.Add(n), 0);
    std::memcpy(array.GetPtr(n), &i, 4);
    ASSERT_EQ(array.SetSize(n, i * 3), 0);
    std::memset(array.GetDataPtr(n), 'x' + i, size_t(i * 3));
  }
  std::vector<uint8_t> bytes(uint32_t(array.Size()));
  CMemOutputPipe out;
  out.IMemOutputPipe(bytes.data(), uint32_t(bytes.size()));
  out.SetByteOrder(Foreign());
  ASSERT_EQ(array.Write(&out), 0);
  EXPECT_EQ(out.BytesWritten(), bytes.size());
  CMemInputPipe in;
  in.IMemInputPipe(bytes.data(), uint32_t(bytes.size()));
  in.SetByteOrder(Foreign());
  CDualArray copy;
  ASSERT_EQ(copy.IDualArray(4, 4, 0), 0);
  ASSERT_EQ(copy.Read(&in), 0);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.GetSize(3), 9);
  EXPECT_EQ(static_cast<uint8_t*>(copy.GetDataPtr(3))[8], 'x' + 3);

  // A cut stream is refused, whatever the cut.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    CMemInputPipe part;
    part.IMemInputPipe(bytes.data(), uint32_t(cut));
    part.SetByteOrder(Foreign());
    CDualArray broken;
    ASSERT_EQ(broken.IDualArray(4, 4, 0), 0);
    EXPECT_NE(broken.Read(&part), 0) << cut;
  }
}

int16_t CompareInts(const void* key, int32_t n, intptr_t user) {
  const auto* values = reinterpret_cast<const int32_t*>(user);
  const int32_t k = *static_cast<const int32_t*>(key);
  return int16_t(k < values[n] ? -1 : k > values[n] ? 1 : 0);
}

TEST_F(StorageTest, BinarySearchFindsOrPlaces) {
  const int32_t values[] = {0, 10, 20, 30};
  struct Case {
    int32_t key, position;
    uint8_t found;
  };
  for (const Case& c : {Case{20, 2, 1}, Case{5, 1, 0}, Case{35, 4, 0}, Case{25, 3, 0}}) {
    uint8_t found = 9;
    EXPECT_EQ(BinarySearch(&c.key, 3, &CompareInts, reinterpret_cast<intptr_t>(values), &found), c.position) << c.key;
    EXPECT_EQ(found, c.found) << c.key;
  }
  uint8_t found = 9;
  const int32_t key = 1;
  EXPECT_EQ(BinarySearch(&key, 0, &CompareInts, 0, &found), 0);
  EXPECT_EQ(found, 0);
}

TEST_F(StorageTest, ASortedArrayKeepsItsOrderWithoutDuplicates) {
  CFixedSortedArray array;
  ASSERT_EQ(array.IFixedSortedArray(2, nullptr, 0), 0);
  for (const char* key : {"mm", "zz", "aa", "mm", "pp"}) EXPECT_NE(array.AddData(key), 0);
  ASSERT_EQ(array.Count(), 4);
  EXPECT_EQ(std::memcmp(array.GetPtr(1), "aa", 2), 0);
  EXPECT_EQ(std::memcmp(array.GetPtr(3), "pp", 2), 0);
  EXPECT_EQ(array.RemoveData("mm"), 1);
  EXPECT_EQ(array.RemoveData("mm"), 0);
  EXPECT_EQ(array.Count(), 3);
}

}  // namespace

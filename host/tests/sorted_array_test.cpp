// The Sorted Array suite: keys in order with stable ids, and the stream form
// read back through the host's pipes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/broker.h"
#include "host/host.h"
#include "sdk/services/sorted_array_suite.h"

namespace {

TEST(SortedArraySuite, KeepsKeysInOrderAndStreamsThemBack) {
  lm::host::Host host;
  void* table = nullptr;
  ASSERT_EQ(host.broker().Acquire(lm::kSortedArraySuiteName, lm::kSortedArraySuiteVersion, &table), 0);
  const auto& suite = *static_cast<lm::SortedArraySuite*>(table);
  lm::HostProcs& p = host.procs();

  lm::SortedArray list = nullptr;
  ASSERT_EQ(suite.New(&list, 32, 255), 0);
  int32_t teh = 0, adn = 0, again = 0;
  ASSERT_EQ(suite.Insert(list, "teh", &teh), 0);
  ASSERT_EQ(suite.Insert(list, "adn", &adn), 0);
  EXPECT_EQ(suite.Insert(list, "teh", &again), 1);
  EXPECT_EQ(again, teh);
  std::strcpy(static_cast<char*>(suite.ValueOf(list, teh)), "the");
  // A key of 40 characters is kept by its first 32.
  const std::string longKey(40, 'z');
  int32_t longId = 0;
  ASSERT_EQ(suite.Insert(list, longKey.c_str(), &longId), 0);
  int32_t found = 0;
  EXPECT_NE(suite.Find(list, std::string(32, 'z').c_str(), &found), 0);
  EXPECT_EQ(found, longId);
  EXPECT_EQ(suite.Count(list), 3);
  EXPECT_EQ(suite.ItemAt(list, 1), adn);
  EXPECT_EQ(suite.ItemAt(list, 2), teh);
  EXPECT_EQ(suite.ItemAt(list, 4), 0);

  lm::MemBlock block = nullptr;
  lm::OutputPipe* out = nullptr;
  ASSERT_EQ(p.OpenMemoryOutputPipe(&out, &block), 0);
  ASSERT_EQ(suite.Write(list, out), 0);
  ASSERT_EQ(p.FinishOutputPipe(out, 0), 0);
  p.CloseMemoryOutputPipe(out);
  uint32_t size = 0;
  ASSERT_EQ(suite.StreamSize(list, &size), 0);
  EXPECT_EQ(p.GetBlockSize(block), size);

  lm::InputPipe* in = nullptr;
  ASSERT_EQ(p.NewInputPipe(&in, block, size), 0);
  lm::SortedArray copy = nullptr;
  ASSERT_EQ(suite.Read(&copy, in), 0);
  p.DisposeInputPipe(in);
  ASSERT_NE(suite.Find(copy, "teh", &found), 0);
  EXPECT_STREQ(static_cast<const char*>(suite.ValueOf(copy, found)), "the");
  EXPECT_EQ(suite.Count(copy), 3);

  // A stream cut short is refused.
  ASSERT_EQ(p.NewInputPipe(&in, block, size - 10), 0);
  lm::SortedArray cut = nullptr;
  EXPECT_NE(suite.Read(&cut, in), 0);
  p.DisposeInputPipe(in);
  suite.Dispose(cut);
  suite.Dispose(copy);
  suite.Dispose(list);
  p.FreeMemBlock(block);
  host.broker().Release(lm::kSortedArraySuiteName, lm::kSortedArraySuiteVersion);
}

}  // namespace

#include "palettekit/host_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/memory.h"
#include "palettekit_host.h"

namespace lm::palettekit {
namespace {

class HostStringTest : public ::testing::Test, public OnHost {
 protected:
  // An input pipe over `bytes`, kept alive by the test.
  InputPipe* Pipe(const std::vector<uint8_t>& bytes) {
    stored = bytes;
    InputPipe* in = nullptr;
    EXPECT_EQ(host.procs().NewInputPipe(&in, stored.data(), uint32_t(stored.size())), 0);
    return in;
  }
  static std::vector<uint8_t> Record(uint32_t size, const std::string& text) {
    std::vector<uint8_t> bytes(4 + text.size());
    std::memcpy(bytes.data(), &size, 4);  // the pipe's default order is this machine's
    std::memcpy(bytes.data() + 4, text.data(), text.size());
    return bytes;
  }
  std::vector<uint8_t> stored;
};

TEST_F(HostStringTest, SizesConcatenationAndComparison) {
  const HostString empty;
  EXPECT_EQ(empty.Length(), 0u);
  EXPECT_EQ(empty.Size(), 1u);
  EXPECT_STREQ(empty.Text(), "");

  const HostString abc = HostString::FromText("abc");
  EXPECT_EQ(abc.Length(), 3u);
  EXPECT_EQ(abc.Size(), 4u);
  EXPECT_EQ(HostString::FromChar('x').Size(), 2u);

  const HostString joined = HostString::FromText("ab").Concat(HostString::FromText("cd"));
  EXPECT_STREQ(joined.Text(), "abcd");
  EXPECT_EQ(joined.Size(), 5u);

  HostString grown = HostString::FromText("Page ");
  grown.Append(HostString::FromChar('3')).Append(HostString());
  EXPECT_STREQ(grown.Text(), "Page 3");
  EXPECT_TRUE(grown.Equals(HostString::FromText("Page 3")));
  EXPECT_FALSE(grown.Differs(HostString::FromText("Page 3")));
  EXPECT_TRUE(grown.Differs(HostString::FromText("Page 30")));

  grown.Assign(grown);  // onto itself: the copy is made before the old block goes
  EXPECT_STREQ(grown.Text(), "Page 3");
  grown = abc;
  EXPECT_STREQ(grown.Text(), "abc");
}

TEST_F(HostStringTest, AStringWithoutABlockReadsEmptyAndRefusesAssignment) {
  HostString none = HostString::FromText(nullptr);
  EXPECT_EQ(none.Size(), 0u);
  EXPECT_EQ(none.Length(), 0u);
  EXPECT_EQ(none.Text(), nullptr);
  none.Assign(HostString::FromText("abc"));
  EXPECT_EQ(none.Size(), 0u);
  EXPECT_TRUE(none.Equals(HostString()));

  // Out of memory: construction leaves nothing, Concat gives the empty text.
  const HostString ab = HostString::FromText("ab");
  host.memory().SetLimit(host.memory().liveBytes());
  EXPECT_EQ(HostString::FromText("abc").Size(), 0u);
  HostString kept = HostString::FromText("x");
  EXPECT_EQ(kept.Size(), 0u);
  host.memory().SetLimit(host::Memory::kDefaultLimit);
  HostString target = HostString::FromText("keep");
  host.memory().SetLimit(host.memory().liveBytes());
  target.Assign(ab);
  EXPECT_STREQ(target.Text(), "keep");
  host.memory().SetLimit(host::Memory::kDefaultLimit);
}

TEST_F(HostStringTest, CopyToCutsAtTheCapacity) {
  const HostString text = HostString::FromText("abcd");
  struct Case {
    int32_t capacity;
    const char* expected;
  };
  for (const Case& c : {Case{3, "ab"}, Case{5, "abcd"}, Case{9, "abcd"}, Case{0, "untouched"}, Case{-1, "untouched"}}) {
    SCOPED_TRACE(c.capacity);
    char out[16] = "untouched";
    text.CopyTo(out, &c.capacity);
    EXPECT_STREQ(out, c.expected);
  }
  MemBlock block = nullptr;
  ASSERT_EQ(text.ToBlock(&block), 0);
  EXPECT_EQ(host.procs().GetBlockSize(block), 5u);
  EXPECT_STREQ(static_cast<const char*>(block), "abcd");
  host.procs().FreeMemBlock(block);
}

TEST_F(HostStringTest, WriteThenReadGivesAnEqualText) {
  std::vector<uint8_t> bytes(64);
  OutputPipe* out = nullptr;
  ASSERT_EQ(host.procs().NewOutputPipe(&out, bytes.data(), uint32_t(bytes.size())), 0);
  const HostString name = HostString::FromText("Layer 1");
  EXPECT_EQ(name.StreamSize(), 12u);
  ASSERT_EQ(name.Write(out), 0);
  ASSERT_EQ(HostString().Write(out), 0);
  EXPECT_EQ(host.procs().GetOutputPipePosition(out), 17u);
  host.procs().DisposeOutputPipe(out);

  bytes.resize(17);
  InputPipe* in = Pipe(bytes);
  HostString read = HostString::FromText("old");
  ASSERT_EQ(read.Read(in), 0);
  EXPECT_TRUE(read.Equals(name));
  ASSERT_EQ(read.Read(in), 0);
  EXPECT_EQ(read.Size(), 1u);
  EXPECT_NE(read.Read(in), 0) << "nothing left";
  EXPECT_EQ(read.Size(), 1u);
  host.procs().DisposeInputPipe(in);
}

TEST_F(HostStringTest, DamagedRecordsAreRefusedBeforeAnythingIsAllocated) {
  const std::string big(100, 'a');
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"size past the bytes left", Record(0x7FFFFFF0u, "abc")},
      {"one byte more than stored", Record(5, std::string("abc\0", 4))},
      {"above the sane limit", Record(kHostStringMaxStored + 1, big)},
      {"no terminator", Record(3, "abc")},
      {"size 0", Record(0, "")},
      {"size word cut short", {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputPipe* in = Pipe(c.bytes);
    HostString text = HostString::FromText("kept");
    const uint64_t before = host.memory().liveBytes();
    EXPECT_NE(text.Read(in), 0);
    EXPECT_STREQ(text.Text(), "kept");
    EXPECT_EQ(host.memory().liveBytes(), before) << "nothing allocated or left behind";
    host.procs().DisposeInputPipe(in);
  }
}

TEST_F(HostStringTest, SkipSwapsTheStoredSizeInPlace) {
  // A record of the other byte order: size 4 stored big-endian.
  uint8_t buffer[] = {0, 0, 0, 4, 'a', 'b', 'c', 0, 0xEE};
  uint8_t* next = nullptr;
  HostString::Skip(buffer, &next);
  uint32_t size = 0;
  std::memcpy(&size, buffer, 4);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(next, buffer + 8);
  EXPECT_EQ(*next, 0xEE);
}

}  // namespace
}  // namespace lm::palettekit

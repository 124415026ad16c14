#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "swf_bytes.h"
#include "swfkit/tag.h"

namespace lm::swf {
namespace {

using testing::Bytes;
using testing::Written;

struct WriterCase {
  std::string name;
  std::function<void(SwfBitWriter&)> write;
  Bytes expected;
  uint32_t pendingFreeBits = 8;
};

TEST(SwfBitWriter, PacksBitsAndIntegersMostSignificantFirst) {
  const WriterCase cases[] = {
      {"5 in 3 bits, 1 in 1 bit, flush",
       [](SwfBitWriter& w) {
         w.WriteBits(5, 3);
         w.WriteBits(1, 1);
         w.Flush();
       },
       {0xB0}},
      {"0x1FF in 9 bits leaves one pending bit", [](SwfBitWriter& w) { w.WriteBits(0x1FF, 9); }, {0xFF}, 7},
      {"0x1FF in 9 bits then flush",
       [](SwfBitWriter& w) {
         w.WriteBits(0x1FF, 9);
         w.Flush();
       },
       {0xFF, 0x80}},
      {"U16 aligned", [](SwfBitWriter& w) { w.WriteU16(0x1234); }, {0x34, 0x12}},
      {"U16 after one pending bit straddles bytes",
       [](SwfBitWriter& w) {
         w.WriteBits(1, 1);
         w.WriteU16(0x1234);
       },
       {0x9A, 0x09},
       7},
      {"U32 little-endian", [](SwfBitWriter& w) { w.WriteU32(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
      {"U8 keeps the low byte", [](SwfBitWriter& w) { w.WriteU8(0x1AB); }, {0xAB}},
      {"count 0 writes nothing", [](SwfBitWriter& w) { w.WriteBits(0xFFFF, 0); }, {}},
      {"flush when aligned writes nothing", [](SwfBitWriter& w) { w.Flush(); }, {}},
      {"9 in 3 bits is cut to 001",
       [](SwfBitWriter& w) {
         w.WriteBits(9, 3);
         w.Flush();
       },
       {0x20}},
      {"-1 in 2 bits is 11",
       [](SwfBitWriter& w) {
         w.WriteBits(static_cast<uint32_t>(-1), 2);
         w.Flush();
       },
       {0xC0}},
      {"32 bits at once after 4 bits",
       [](SwfBitWriter& w) {
         w.WriteBits(0xF, 4);
         w.WriteBits(0x12345678, 32);
         w.Flush();
       },
       {0xF1, 0x23, 0x45, 0x67, 0x80}},
      {"short tag header", [](SwfBitWriter& w) { w.WriteTag(1, 0, nullptr); }, {0x40, 0x00}},
      {"only 10 code bits survive", [](SwfBitWriter& w) { w.WriteTag(0x401, 0, nullptr); }, {0x40, 0x00}},
  };
  for (const WriterCase& c : cases) {
    SwfBitWriter writer;
    c.write(writer);
    EXPECT_EQ(writer.FreeBits(), c.pendingFreeBits) << c.name;
    EXPECT_EQ(testing::Contents(writer), c.expected) << c.name;
  }
}

TEST(SwfBitWriter, TagHeaderIsLongFrom63Bytes) {
  for (uint32_t length : {0u, 1u, 62u, 63u, 64u, 1000u}) {
    SwfBitWriter body;
    for (uint32_t i = 0; i < length; ++i) body.WriteU8(static_cast<int32_t>(i));
    const Bytes out = Written([&](SwfBitWriter& w) { w.WriteTag(26, body.TotalLength(), &body); });
    const bool isLong = length > 62;
    ASSERT_EQ(out.size(), length + (isLong ? 6u : 2u)) << length;
    const uint16_t header = static_cast<uint16_t>(out[0] | out[1] << 8);
    EXPECT_EQ(header >> 6, 26) << length;
    if (isLong) {
      EXPECT_EQ(header & 0x3F, 0x3F) << length;
      EXPECT_EQ(out[2] | out[3] << 8 | out[4] << 16 | out[5] << 24, static_cast<int>(length));
    } else {
      EXPECT_EQ(header & 0x3Fu, length);
    }
    if (length > 0) {
      EXPECT_EQ(out.back(), static_cast<uint8_t>(length - 1));
    }
  }
}

TEST(SwfBitWriter, AttachedBlocksKeepTheirPlaceThroughAppend) {
  Bytes block(10000);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
  SwfBitWriter body;
  for (int i = 1; i <= 3; ++i) body.WriteU8(i);
  body.AttachData(block.data(), static_cast<uint32_t>(block.size()));
  for (int i = 4; i <= 8; ++i) body.WriteU8(i);
  EXPECT_EQ(body.TotalLength(), 10008u);
  EXPECT_EQ(body.ByteCount(), 8u);

  SwfBitWriter out;
  out.WriteU8(0xEE);
  out.Append(body);
  EXPECT_EQ(body.BlockCount(), 0u);  // a body is appended once
  ASSERT_EQ(out.BlockCount(), 1u);
  EXPECT_EQ(out.BlockAt(0).offset, 4u);
  EXPECT_EQ(out.BlockAt(0).data, block.data());  // by reference, not copied

  Bytes expected = {0xEE, 1, 2, 3};
  expected.insert(expected.end(), block.begin(), block.end());
  expected.insert(expected.end(), {4, 5, 6, 7, 8});
  EXPECT_EQ(testing::Contents(out), expected);
  // Written out once: the blocks are gone, the own bytes stay.
  EXPECT_EQ(out.TotalLength(), 9u);
}

TEST(SwfBitWriter, GrowsPastItsFirstReservation) {
  SwfBitWriter writer;
  for (uint32_t i = 0; i < 5000; ++i) writer.WriteU8(static_cast<int32_t>(i));
  const Bytes out = testing::Contents(writer);
  ASSERT_EQ(out.size(), 5000u);
  EXPECT_EQ(out[4999], static_cast<uint8_t>(4999));
}

TEST(SwfBitWriter, RefusedMemoryFailsTheWriterInsteadOfWritingThroughNull) {
  static int allowed;
  allowed = 1;  // the writer itself
  SwfSetMemoryHooks([](uint32_t size) -> void* { return allowed-- > 0 ? std::malloc(size) : nullptr; }, nullptr);
  {
    SwfBitWriter writer;
    for (uint32_t i = 0; i < 2000; ++i) writer.WriteU8(1);
    EXPECT_TRUE(writer.Failed());
    EXPECT_EQ(writer.ByteCount(), 1024u);
    Bytes out(writer.TotalLength());
    EXPECT_FALSE(writer.CopyTo(out.data()));
  }
  SwfSetMemoryHooks(nullptr, nullptr);
}

TEST(SwfBitCounts, SignificantBitsPlusExtra) {
  struct Case {
    uint32_t magnitude;
    uint16_t extra;
    uint32_t bits;
  };
  const Case cases[] = {{0, 1, 1},    {1, 1, 2},      {2, 1, 3},      {3, 1, 3},           {255, 1, 9},
                        {256, 1, 10}, {0, 0, 0},      {1, 0, 1},      {3, 0, 2},           {4, 0, 3},
                        {255, 0, 8},  {65535, 1, 17}, {16383, 1, 15}, {0x7FFFFFFF, 1, 32}, {0x80000000u, 0, 33}};
  for (const Case& c : cases) EXPECT_EQ(SwfBitsNeeded(c.magnitude, c.extra), c.bits) << c.magnitude;
  EXPECT_EQ(SwfMaxMagnitude(3, -50, 7, 0), 50u);
  EXPECT_EQ(SwfMaxMagnitude(INT32_MIN, 0, 0, 0), 0x80000000u);
}

TEST(SwfCharacterIds, CountFromOneAfterAReset) {
  SetCharacterIdCounter(0);
  EXPECT_EQ(NextCharacterId(), 1);
  EXPECT_EQ(NextCharacterId(), 2);
  EXPECT_EQ(GetCharacterIdCounter(), 2);
  SetCharacterIdCounter(0);
}

}  // namespace
}  // namespace lm::swf

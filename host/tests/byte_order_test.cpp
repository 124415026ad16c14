// Byte order operations: single values and records converted by template.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/host.h"
#include "sdk/byte_order.h"

namespace {

using lm::SwapTemplateEntry;

class ByteOrderTest : public ::testing::Test {
 protected:
  lm::host::Host host_;
  lm::HostProcs& p_ = host_.procs();
};

TEST_F(ByteOrderTest, SingleValuesAndTheNativeOrder) {
  uint32_t word = 0x11223344;
  p_.SwapLong(&word);
  EXPECT_EQ(word, 0x44332211u);
  uint16_t half = 0xA1B2;
  p_.SwapShort(&half);
  EXPECT_EQ(half, 0xB2A1);
  EXPECT_EQ(p_.GetNativeByteOrder(), std::endian::native == std::endian::little ? 1 : 2);
}

// A stored record of every field type, nested colour record included.
std::vector<uint8_t> StoredRecord(lm::ByteOrder order) {
  lm::ByteWriter w(order);
  w.U32(0x01020304).I32(-0x18000).U32(0x6C696E65);                           // 2, 7, 11
  w.U32(0x1000).Bytes("libdat", 6).U16(0xFFFF).U16(1).U16(2).U16(3).U16(4);  // colour record
  w.U32(0x72676220);                                                         // its model
  w.U16(0xBEEF).Bytes("ab", 2).U8(7).U8(9).F64(-1.25);                       // 9, 12, 8, 0, 4
  return w.Take();
}

constexpr SwapTemplateEntry kRecordTemplate[] = {{2, 1, 0},  {7, 1, 0}, {11, 1, 0}, {5, 1, 44}, {9, 1, 0},
                                                 {12, 2, 0}, {8, 1, 0}, {0, 1, 0},  {4, 1, 0},  {126, 1, 0}};

TEST_F(ByteOrderTest, NestedRecordConvertsFieldByField) {
  const std::vector<uint8_t> foreign = StoredRecord(lm::ByteOrder::Big);
  const std::vector<uint8_t> native = StoredRecord(lm::ByteOrder::Little);
  ASSERT_EQ(foreign.size(), 50u);

  std::vector<uint8_t> record = foreign;
  EXPECT_EQ(p_.SwapRecordByTemplate(record.data(), record.data(), kRecordTemplate, uint32_t(record.size())),
            lm::kSwapOk);
  EXPECT_EQ(record, native);

  // The other name of the operation, from a source into a separate record.
  std::vector<uint8_t> converted(record.size(), 0xEE);
  EXPECT_EQ(p_.ConvertRecordByTemplate(native.data(), converted.data(), kRecordTemplate, uint32_t(native.size())),
            lm::kSwapOk);
  EXPECT_EQ(converted, foreign);
}

TEST_F(ByteOrderTest, EitherEndMarkEndsTheTemplate) {
  for (const int16_t end : {int16_t(126), int16_t(127)}) {
    const SwapTemplateEntry entries[] = {{2, 1, 0}, {end, 0, 0}, {2, 1, 0}};
    uint8_t record[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(p_.SwapRecordByTemplate(record, record, entries, sizeof record), lm::kSwapOk) << end;
    const uint8_t expected[8] = {4, 3, 2, 1, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(record, expected, sizeof record), 0) << end;
  }
}

TEST_F(ByteOrderTest, TruncatedRecordIsNeverOverrun) {
  // The template wants three words; the record holds six bytes of a larger block.
  const SwapTemplateEntry entries[] = {{2, 3, 0}, {127, 0, 0}};
  uint8_t block[12] = {1, 2, 3, 4, 5, 6, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC};
  EXPECT_EQ(p_.SwapRecordByTemplate(block, block, entries, 6), lm::kSwapRecordTooShort);
  const uint8_t expected[12] = {4, 3, 2, 1, 5, 6, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC};
  EXPECT_EQ(std::memcmp(block, expected, sizeof block), 0);

  // A nested record cut short stops inside it.
  const SwapTemplateEntry nested[] = {{5, 1, 44}, {127, 0, 0}};
  uint8_t colour[24];
  for (int i = 0; i < 24; ++i) colour[i] = uint8_t(i);
  EXPECT_EQ(p_.SwapRecordByTemplate(colour, colour, nested, 11), lm::kSwapRecordTooShort);
  EXPECT_EQ(colour[0], 3);
  EXPECT_EQ(colour[10], 10);  // the 16-bit tint at 10 did not fit
  EXPECT_EQ(colour[11], 11);

  EXPECT_EQ(p_.SwapRecordByTemplate(nullptr, nullptr, entries, 4), lm::kSwapRecordTooShort);
}

TEST_F(ByteOrderTest, UnknownTypesAndTemplatesAreRefused) {
  uint8_t record[16] = {};
  const SwapTemplateEntry badType[] = {{3, 1, 0}, {127, 0, 0}};
  const SwapTemplateEntry badNested[] = {{5, 1, 99}, {127, 0, 0}};
  const SwapTemplateEntry negative[] = {{2, -1, 0}, {127, 0, 0}};
  EXPECT_EQ(p_.SwapRecordByTemplate(record, record, badType, sizeof record), lm::kSwapBadTemplate);
  EXPECT_EQ(p_.SwapRecordByTemplate(record, record, badNested, sizeof record), lm::kSwapBadTemplate);
  EXPECT_EQ(p_.SwapRecordByTemplate(record, record, negative, sizeof record), lm::kSwapBadTemplate);
  EXPECT_EQ(p_.SwapRecordByTemplate(record, record, nullptr, sizeof record), lm::kSwapBadTemplate);
  EXPECT_EQ(p_.GetHostSwapTemplate(99), nullptr);
}

TEST_F(ByteOrderTest, PathTemplateSwapsTheHeaderAndEachPoint) {
  // Path data: {first word, point count}, then points (v, h), stored big-endian.
  lm::ByteWriter w(lm::ByteOrder::Big);
  w.U32(7).U32(2).I32(0x10000).I32(-0x20000).I32(0x38000).I32(0);
  std::vector<uint8_t> path = w.Take();
  const SwapTemplateEntry* entries = p_.GetHostSwapTemplate(lm::kHostTemplatePathEntry);
  ASSERT_NE(entries, nullptr);
  for (size_t at = 0; at < path.size(); at += 8) {
    EXPECT_EQ(p_.SwapRecordByTemplate(path.data() + at, path.data() + at, entries, 8), lm::kSwapOk);
  }
  lm::ByteReader r(path, lm::ByteOrder::Little);
  EXPECT_EQ(r.U32(), 7u);
  EXPECT_EQ(r.U32(), 2u);
  EXPECT_EQ(r.I32(), 0x10000);
  EXPECT_EQ(r.I32(), -0x20000);
  EXPECT_EQ(r.I32(), 0x38000);
  EXPECT_EQ(r.I32(), 0);
}

}  // namespace

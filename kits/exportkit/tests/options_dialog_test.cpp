// The stored options record: its check byte, its header and byte-order
// marker, and the completion of a record read back from a dialog.
#include "exportkit/options_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace lm::exportkit {
namespace {

// A 21-byte record of version 1 with the HTML module's default values.
std::array<uint8_t, 21> HtmlDefaults() {
  return {0, 21, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 0, 1, kOptionsNoCheckByte};
}

TEST(OptionsRecordTest, TheCheckByteShiftsOnlyOnNonZeroBytes) {
  auto record = HtmlDefaults();
  EXPECT_EQ(OptionsCheckByte(record.data(), record.size()), 0xEB);
  SealOptionsRecord(record.data(), record.size());
  EXPECT_EQ(record[20], 0xEB);
  EXPECT_EQ(OptionsCheckByteMatches(record.data(), record.size()), 1);
  record[12] = 2;  // a value changed behind the check byte
  EXPECT_EQ(OptionsCheckByteMatches(record.data(), record.size()), 0);
  record[20] = kOptionsNoCheckByte;
  EXPECT_EQ(OptionsCheckByteMatches(record.data(), record.size()), 1);
  // Bytes 0..4 and the last are outside the check.
  auto other = HtmlDefaults();
  other[4] = 9;
  other[3] = 7;
  EXPECT_EQ(OptionsCheckByte(other.data(), other.size()), 0xEB);
}

TEST(OptionsRecordTest, TheHeaderDecidesWhetherARecordCanBeUsed) {
  struct Case {
    int byte;
    uint8_t value;
    OptionsHeader expected;
  } cases[] = {
      {-1, 0, OptionsHeader::kUsable},  {2, 0, OptionsHeader::kOlder},     {2, 2, OptionsHeader::kRejected},
      {0, 1, OptionsHeader::kRejected}, {1, 20, OptionsHeader::kRejected}, {5, 1, OptionsHeader::kRejected},
  };
  for (const Case& c : cases) {
    auto record = HtmlDefaults();
    if (c.byte >= 0) record[c.byte] = c.value;
    EXPECT_EQ(CheckOptionsHeader(record.data(), record.size(), 1), c.expected) << c.byte << "=" << int(c.value);
  }
  auto record = HtmlDefaults();
  const uint32_t markers[] = {kOptionsMarkerNative, kOptionsMarkerSwapped, 0};
  const OptionsOrder orders[] = {OptionsOrder::kNative, OptionsOrder::kSwapped, OptionsOrder::kNative};
  for (int i = 0; i < 3; ++i) {
    std::memcpy(record.data() + 4, &markers[i], 4);
    EXPECT_EQ(OptionsRecordOrder(record.data()), orders[i]);
    EXPECT_EQ(CheckOptionsHeader(record.data(), record.size(), 1), OptionsHeader::kUsable);
  }
  EXPECT_EQ(CheckOptionsHeader(nullptr, 21, 1), OptionsHeader::kRejected);
}

TEST(OptionsRecordTest, ARecordReadFromTheControlsGetsItsHeaderFromTheDefaults) {
  std::array<uint8_t, 21> record{};
  record.fill(0x33);
  auto defaults = HtmlDefaults();
  std::memcpy(defaults.data() + 4, &kOptionsMarkerNative, 4);
  CompleteOptionsRecord(record.data(), record.size(), 1, defaults.data());
  EXPECT_EQ(record[0], 0);
  EXPECT_EQ(record[1], 21);
  EXPECT_EQ(record[2], 1);
  EXPECT_EQ(record[3], 1);
  EXPECT_EQ(OptionsRecordOrder(record.data()), OptionsOrder::kNative);
  EXPECT_EQ(record[8], 0x33);
  EXPECT_EQ(record[20], kOptionsNoCheckByte);
  EXPECT_EQ(CheckOptionsHeader(record.data(), record.size(), 1), OptionsHeader::kUsable);
}

}  // namespace
}  // namespace lm::exportkit

// The stored property list against bytes written from its layout by an
// independent writer, in both byte orders, and against damaged blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "propertykit/stored_properties.h"

namespace {

using lm::ByteOrder;
using lm::propertykit::DecodeProperties;
using lm::propertykit::EncodeProperties;
using lm::propertykit::StoredProperty;

std::vector<uint8_t> PythonFixture(const char* order) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("property_fixture_" + std::string(order) + ".bin");
  const std::string command =
      std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/property_fixture.py " + out.string() + " " + order;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(out, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<StoredProperty> FixtureRecords() {
  return {
      {1001, 2, lm::FourCC("CsPr"), 1, "Size", "##* ??*", "pt", "How large?", "12 pt"},
      {1002, 7, lm::FourCC("CsPr"), 0, "Due", "mm/dd/yyyy", "", "", "03/29/1999"},
      {1003, 1, 0, 1, "Note", "", "", "", ""},
  };
}

TEST(StoredProperties, ReadsAndWritesTheIndependentFixtureInBothByteOrders) {
  for (const auto& [name, order] : {std::pair{"little", ByteOrder::Little}, std::pair{"big", ByteOrder::Big}}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> fixture = PythonFixture(name);
    const auto decoded = DecodeProperties(fixture.data(), fixture.size());
    EXPECT_FALSE(decoded.damaged);
    EXPECT_EQ(decoded.records, FixtureRecords());
    EXPECT_EQ(EncodeProperties(FixtureRecords(), order), fixture);
  }
}

TEST(StoredProperties, SizesOfTheEmptyListAndOfARecordWithEmptyTexts) {
  const std::vector<uint8_t> empty = EncodeProperties({});
  EXPECT_EQ(empty, (std::vector<uint8_t>{0, 0, 0, 0, 0x00, 0x20, 0x16, 0x05, 0, 0, 0, 0}));
  const StoredProperty blank{};
  EXPECT_EQ(lm::propertykit::StoredRecordSize(blank), 45u);
  EXPECT_EQ(EncodeProperties({blank}).size(), 12u + 4u + 45u);
  EXPECT_EQ(lm::propertykit::StoredListSize({blank}), 61u);
}

// Each damaged block: no read past it, the records before the damage kept.
TEST(StoredProperties, DamagedBlocksAreReportedAndNeverReadPast) {
  const std::vector<uint8_t> good = EncodeProperties(FixtureRecords());
  const size_t firstEntry = 12;
  const size_t secondEntry = firstEntry + 4 + lm::propertykit::StoredRecordSize(FixtureRecords()[0]);
  struct Case {
    const char* what;
    size_t at;      // byte changed
    uint32_t word;  // little-endian word written there
    size_t cut;     // bytes kept (0: all)
    size_t kept;    // records read before the damage
  };
  const Case cases[] = {
      {"another list version", 4, 0x05162001, 0, 0},
      {"count past the block", 8, 4, 0, 3},
      {"huge count", 8, 0xFFFFFFFF, 0, 3},
      {"entry size past the block", firstEntry, 0x7FFFFFFF, 0, 0},
      {"entry size shorter than its record", firstEntry, 20, 0, 0},
      {"record version", firstEntry + 4, 0x05162001, 0, 0},
      {"type 0", secondEntry + 12, 0, 0, 1},
      {"type 8", secondEntry + 12, 8, 0, 1},
      {"text longer than its entry", secondEntry + 24, 200, 0, 1},
      {"text without its length", secondEntry + 24, 0, 0, 1},
      {"flag of neither form", 0, 2, 0, 0},
      {"block cut inside a text", 0, 0, good.size() - 3, 2},
      {"block cut inside the header", 0, 0, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    lm::StoreLE32(bytes.data() + c.at, c.word);
    if (c.cut != 0) bytes.resize(c.cut);
    // An exact-size heap copy, so that the sanitizer sees any read past it.
    std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    exact.shrink_to_fit();
    const auto decoded = DecodeProperties(exact.data(), exact.size());
    EXPECT_TRUE(decoded.damaged);
    ASSERT_EQ(decoded.records.size(), c.kept);
    for (size_t i = 0; i < c.kept; ++i) EXPECT_EQ(decoded.records[i], FixtureRecords()[i]);
  }
}

TEST(StoredProperties, ATextWithAnInnerZeroIsDamage) {
  std::vector<uint8_t> bytes = EncodeProperties({{7, 1, 0, 0, "ab", "", "", "", ""}});
  bytes[12 + 4 + 20 + 4] = 0;  // the label's first byte
  EXPECT_TRUE(DecodeProperties(bytes.data(), bytes.size()).damaged);
}

}  // namespace

// Control bindings on a small options record: values by kind, texts cut to
// their room, range repair from the default record, byte swapping, and
// relocation onto other copies of the record.
#include <gtest/gtest.h>

#include <cstring>

#include "exportkit/control_bindings.h"

namespace {

using namespace lm::exportkit;

struct Options {
  uint8_t check;
  uint8_t choice;
  int16_t count;
  uint32_t big;
  float ratio;
  double scale;
  char name[6];
};

const Options kDefaults{1, 2, 7, 0, 0.5f, 1.25, "def"};

ControlDescription Entry(uint32_t id, int32_t kind, uint32_t size, const void* field, uint32_t flags) {
  return {id, kind, size, const_cast<void*>(field), flags};
}

// A binding described on the default record and rebased onto `record`.
ControlBinding Bind(Options& record, const ControlDescription& entry) {
  ControlBinding b;
  b.Set(entry, const_cast<Options*>(&kDefaults), &kDefaults);
  b.Rebase(&record);
  return b;
}

TEST(ControlBindingTest, ANewBindingBindsNothing) {
  ControlBinding b;
  EXPECT_FALSE(b.IsBound());
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(b.Size(), 0u);
  EXPECT_EQ(b.GetDouble(), 0.0);
  // A field without an address takes part in nothing; rebasing moves only its base.
  Options record{};
  b.Set(Entry(5, kValueUInt8, 1, nullptr, kBindCheckBox), &record, &kDefaults);
  EXPECT_FALSE(b.IsValid());
  EXPECT_FALSE(b.HasControl());
  b.Rebase(&record + 1);
  EXPECT_EQ(b.ValueAddress(), nullptr);
  b.SetInt(3);
  EXPECT_EQ(b.RepairValue(), 0);
}

TEST(ControlBindingTest, RebasedBindingsWriteTheirOwnRecordAndReachOthers) {
  Options record = kDefaults, other{};
  ControlBinding count = Bind(record, Entry(3, kValueInt16, 2, &kDefaults.count, 0));
  EXPECT_EQ(count.ValueAddress(), &record.count);
  EXPECT_EQ(count.ValueAddress(&other), &other.count);
  EXPECT_FALSE(count.HasControl());  // flags 0: travels in the record only
  count.SetInt(-300);
  EXPECT_EQ(record.count, -300);
  EXPECT_EQ(kDefaults.count, 7);
  count.SetInt(42, &other);
  EXPECT_EQ(other.count, 42);
  EXPECT_EQ(count.GetInt(&other), 42);
  count.CopyValueFrom(&other);
  EXPECT_EQ(record.count, 42);

  ControlBinding copy;
  copy.CopyRebased(count, &other);
  EXPECT_EQ(copy.ValueAddress(), &other.count);
  copy.CopyRebased(count, nullptr);
  EXPECT_EQ(copy.ValueAddress(), &record.count);
}

TEST(ControlBindingTest, NumbersAreStoredInTheFieldsWidthAndKind) {
  Options record{};
  ControlBinding u8 = Bind(record, Entry(1, kValueUInt8, 1, &kDefaults.choice, 0x403));
  ControlBinding u32 = Bind(record, Entry(2, kValueUInt32, 4, &kDefaults.big, 0));
  ControlBinding f = Bind(record, Entry(3, kValueFloat, 4, &kDefaults.ratio, 0));
  ControlBinding d = Bind(record, Entry(4, kValueDouble, 8, &kDefaults.scale, 0));
  u8.SetDouble(2.9);
  EXPECT_EQ(record.choice, 2);
  u8.SetInt(0x1234);
  EXPECT_EQ(record.choice, 0x34);
  u32.SetInt(-1);
  EXPECT_EQ(u32.GetDouble(), 4294967295.0);  // widened without sign
  u32.SetDouble(-2.7);
  EXPECT_EQ(record.big, 0xFFFFFFFEu);
  f.SetInt(3);
  EXPECT_EQ(record.ratio, 3.0f);
  f.SetDouble(-1.75);
  EXPECT_EQ(f.GetInt(), -1);  // toward zero
  d.SetText("2.5e1");
  EXPECT_EQ(record.scale, 25.0);
  d.SetText("");
  EXPECT_EQ(record.scale, 0.0);
  d.SetText("1e999");  // overflows: taken as a number, 0 after the overflow rule
  EXPECT_EQ(record.scale, 0.0);
}

TEST(ControlBindingTest, TextsAreCutToTheirRoom) {
  Options record{};
  ControlBinding name = Bind(record, Entry(9, kValueText, sizeof record.name, &kDefaults.name, 0x100));
  name.SetText("abcde");  // exactly size - 1
  EXPECT_STREQ(record.name, "abcde");
  name.SetText("abcdefgh");
  EXPECT_STREQ(record.name, "abcde");
  name.SetInt(-123456);
  EXPECT_STREQ(record.name, "-1234");
  name.SetDouble(1.5);  // "1.500000"
  EXPECT_STREQ(record.name, "1.500");
  EXPECT_EQ(name.GetDouble(), 1.5);
  name.SetText("1e999");
  EXPECT_EQ(name.GetDouble(), 0.0);
  name.SetText("");
  EXPECT_EQ(name.GetDouble(), 0.0);
  // Equals compares the first character as an unsigned byte with the value's low byte.
  name.SetText("\xFFx");
  EXPECT_TRUE(name.Equals(255));
  EXPECT_TRUE(name.Equals(0x1FF));
  EXPECT_FALSE(name.Equals('x'));
  ControlBinding choice = Bind(record, Entry(1, kValueUInt8, 1, &kDefaults.choice, 0x403));
  record.choice = 3;
  EXPECT_TRUE(choice.Equals(0x103));
  EXPECT_FALSE(choice.Equals(2));
}

TEST(ControlBindingTest, OutOfRangeValuesTakeTheDefault) {
  struct Case {
    uint32_t flags;
    int value;
    bool repaired;
  };
  const Case cases[] = {
      {0x403, 0, true},    {0x403, 1, false},     {0x403, 3, false}, {0x403, 4, true},
      {0x100, 2, true},    {0x100, 1, false},     {0x100, 0, false}, {0x10403, 0, false},
      {0x10403, 9, false}, {0x20000, 200, false}, {0, 200, false},
  };
  for (const Case& c : cases) {
    Options record{};
    ControlBinding b = Bind(record, Entry(1, kValueUInt8, 1, &kDefaults.choice, c.flags));
    record.choice = static_cast<uint8_t>(c.value);
    EXPECT_EQ(b.RepairValue(), c.repaired ? 1 : 0) << c.flags << " " << c.value;
    EXPECT_EQ(record.choice, c.repaired ? kDefaults.choice : c.value) << c.flags << " " << c.value;
  }
  // -1 into a check box is stored as 255, which repair replaces.
  Options record{};
  ControlBinding check = Bind(record, Entry(2, kValueUInt8, 1, &kDefaults.check, kBindCheckBox));
  check.SetDouble(-1.0);
  EXPECT_EQ(record.check, 255);
  EXPECT_EQ(check.RepairValue(), 1);
  EXPECT_EQ(record.check, 1);
  // Repairing another record mends that record, not the bound one.
  Options saved{};
  saved.check = 7;
  record.check = 0;
  EXPECT_EQ(check.RepairValue(&saved), 1);
  EXPECT_EQ(saved.check, 1);
  EXPECT_EQ(record.check, 0);
}

TEST(ControlBindingTest, SwappingReversesNumbersOfTwoFourAndEightBytes) {
  Options record{};
  record.count = 0x0102;
  record.big = 0x01020304;
  record.scale = 1.0;
  std::strcpy(record.name, "ab");
  Bind(record, Entry(1, kValueInt16, 2, &kDefaults.count, 0)).SwapBytes(&record);
  Bind(record, Entry(2, kValueUInt32, 4, &kDefaults.big, 0)).SwapBytes(&record);
  Bind(record, Entry(3, kValueDouble, 8, &kDefaults.scale, 0)).SwapBytes(&record);
  Bind(record, Entry(4, kValueText, 2, &kDefaults.name, 0)).SwapBytes(&record);
  Bind(record, Entry(5, kValueUInt8, 1, &kDefaults.check, 0)).SwapBytes(&record);
  EXPECT_EQ(record.count, 0x0201);
  EXPECT_EQ(record.big, 0x04030201u);
  const uint8_t swapped[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};  // 1.0 read the other way round
  EXPECT_EQ(std::memcmp(&record.scale, swapped, 8), 0);
  EXPECT_STREQ(record.name, "ab");
}

}  // namespace

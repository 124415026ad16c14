// Kit colours: their three models, comparison across models, host colour
// records, and the text-state records that carry them.
#include <gtest/gtest.h>

#include <cstring>

#include "color_def.h"
#include "import_test_support.h"
#include "sdk/byte_order.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::EngineTest;

class ColorDefTest : public EngineTest {};

void KitColor(uint8_t* out, int32_t type, uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3) {
  std::memset(out, 0, kKitColorSize);
  StoreLE32(out, uint32_t(type));
  out[20] = c0;
  out[21] = c1;
  out[22] = c2;
  out[23] = c3;
}

TEST_F(ColorDefTest, ModelsValuesAndHostRecords) {
  const CColorDef grey = GrayColor(0x80);
  EXPECT_EQ(grey.value, 0x8080u);
  ColorRecord record{};
  grey.ToColorRecord(record);
  EXPECT_EQ(record.model, FourCC("gray"));
  EXPECT_EQ(record.components[0], 0x8080);

  const CColorDef rgb = RgbColor(1, 2, 255);
  EXPECT_EQ(rgb.value, 0xFF0201u);
  rgb.ToColorRecord(record);
  EXPECT_EQ(record.model, FourCC("rgb "));
  EXPECT_EQ(record.components[0], 257);
  EXPECT_EQ(record.components[2], 65535);

  CColorDef cmyk;
  cmyk.SetCMYK(10, 20, 30, 40);
  EXPECT_EQ(cmyk.value, 0x281E140Au);
  cmyk.ToColorRecord(record);
  EXPECT_EQ(record.model, FourCC("cmyk"));
  EXPECT_EQ(record.components[3], 40 * 257);

  uint8_t kit[kKitColorSize];
  CColorDef fromKit;
  KitColor(kit, 3, 9, 9, 9, 9);  // no such type
  fromKit.SetFromKit(kit);
  EXPECT_EQ(fromKit.model, CColorDef::kRgb);
  EXPECT_EQ(fromKit.value, 0u);
  KitColor(kit, kKitCmyk, 1, 2, 3, 4);
  fromKit.SetFromKit(kit);
  EXPECT_EQ(fromKit.model, CColorDef::kCmyk);
  EXPECT_EQ(fromKit.value, 0x04030201u);
  KitColor(kit, kKitGray, 7, 0, 0, 0);
  fromKit.SetFromKit(kit);
  EXPECT_EQ(fromKit.value, 7u * 257);
}

TEST_F(ColorDefTest, EqualityAcrossModels) {
  CColorDef cmyk0, cmyk1, cmykWhite;
  cmyk0.SetCMYK(0, 0, 0, 0);
  cmyk1.SetCMYK(1, 0, 0, 0);
  cmykWhite.value = 0;
  cmykWhite.model = CColorDef::kCmyk;
  const struct {
    CColorDef a, b;
    bool equal;
  } rows[] = {
      {GrayColor(255), RgbColor(255, 255, 255), true},
      {RgbColor(255, 255, 255), GrayColor(255), true},
      {GrayColor(255), RgbColor(255, 255, 0), false},
      {cmyk0, cmyk1, false},              // same model: values, not looks
      {cmykWhite, GrayColor(255), true},  // no ink is white
      {GrayColor(0), RgbColor(0, 0, 0), true},
  };
  for (const auto& row : rows) EXPECT_EQ(row.a.IsEqual(row.b), row.equal) << row.a.value << " " << row.b.value;
}

TEST_F(ColorDefTest, TextStateRecordsWidenTheirModes) {
  PictureTextState state;
  uint8_t payload[4 + kKitColorSize] = {};
  StoreLE16(payload, 0xFFFF);
  StoreLE16(payload + 2, 1);
  KitColor(payload + 4, kKitRgb, 10, 20, 30, 0);
  EXPECT_EQ(state.OnTextFillAndOutline(payload, sizeof payload), 0);
  EXPECT_EQ(state.textFillMode, -1);
  EXPECT_EQ(state.outlineColourMode, 1);
  EXPECT_EQ(state.outlineColour.value, 0x1E140Au);
  EXPECT_EQ(state.OnTextUnderline(payload, sizeof payload), 0);
  EXPECT_EQ(state.underlineMode, -1);
  EXPECT_EQ(state.secondTextColour.value, 0x1E140Au);
  StoreLE16(payload, 2);
  state.OnTextBaseline(payload, 2);
  EXPECT_EQ(state.baselineMode, 2);
  // A payload too short for its colour changes nothing.
  StoreLE16(payload, 5);
  state.OnTextUnderline(payload, 8);
  EXPECT_EQ(state.underlineMode, -1);

  ColorTable table;
  EXPECT_EQ(table.FindOrAdd(9).value, 0u);
  table.FindOrAdd(9).SetGray(3);
  EXPECT_EQ(table.FindOrAdd(9).model, CColorDef::kGray);
  EXPECT_EQ(table.size(), 1u);
}

}  // namespace

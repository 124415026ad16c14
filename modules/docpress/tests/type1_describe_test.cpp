// Describing Type 1 fonts: the rules of the description from printer font
// metrics and font keys, the symbolic-encoding rule, and the host's metrics
// made from an .afm file, checked against fontTools' AFM reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "host/type1_cache.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "pdf/pdf_font_record.h"
#include "type1/type1_describe.h"
#include "type1/type1_encoding.h"
#include "type1_fixtures.h"

namespace lm::docpress {
namespace {

PfmMetrics Metrics() {
  PfmMetrics m;
  m.weight = 400;
  m.capHeight = 700;
  m.xHeight = 500;
  m.avgWidth = 480;
  m.maxWidth = 900;
  m.firstChar = 32;
  m.lastChar = 40;
  m.defaultChar = 0;
  // 500 500 600 ... 500: trimmed to the codes that differ from 500.
  const uint16_t widths[] = {500, 500, 600, 700, 500, 800, 500, 500, 500};
  for (int i = 0; i < 9; ++i) m.widths[size_t(32 + i)] = widths[i];
  return m;
}

TEST(Type1DescribeTest, DescriptionRules) {
  struct Case {
    const char* what;
    const char* postScriptName;
    bool fixed, mm, doubleByte, vertical;
    uint32_t kind, encoding, flags;
    int32_t firstChar, lastChar;
  } cases[] = {
      {"standard", "Times-Roman", false, false, false, false, kFontType1, kEncWinAnsi, 32, 0, 0},
      {"standard symbol", "Symbol", false, false, false, false, kFontType1, kEncUser, 32, 0, 0},
      {"plain", "Test-Regular", false, false, false, false, kFontType1, kEncWinAnsi, 32 | 2, 34, 37},
      {"fixed pitch", "Test-Mono", true, false, false, false, kFontType1, kEncWinAnsi, 32 | 2 | 1, 0, 0},
      {"multiple master", "Test-MM", false, true, false, false, kFontMMType1, kEncWinAnsi, 32 | 2, 34, 37},
      {"vertical double-byte", "Test-Mincho", false, false, true, true, kFontType0, kCMap90msRksjV, 4, 0, 0},
  };
  for (const Case& c : cases) {
    PfmMetrics pfm = Metrics();
    pfm.postScriptName = c.postScriptName;
    Type1FontKeys keys;
    keys.encoding = Type1FontKeys::kStandard;
    keys.isFixedPitch = c.fixed;
    keys.fontBBox[0] = -200, keys.fontBBox[1] = -200, keys.fontBBox[2] = 1000, keys.fontBBox[3] = 1000;
    Type1Inputs in;
    in.pfm = &pfm;
    in.keys = &keys;
    in.tmPitchAndFamily = 0x10;
    in.multipleMaster = c.mm;
    in.doubleByte = c.doubleByte;
    in.vertical = c.vertical;
    PdfFontRecord r;
    FillType1Description(r, in);
    EXPECT_EQ(r.kind, c.kind) << c.what;
    EXPECT_EQ(r.encoding, c.encoding) << c.what;
    EXPECT_EQ(r.flags, c.flags) << c.what;
    if (r.isStandard14 != 0) continue;
    EXPECT_EQ(r.firstChar, c.firstChar) << c.what;
    EXPECT_EQ(r.lastChar, c.lastChar) << c.what;
    EXPECT_EQ(r.ascent, 1000) << c.what;
    EXPECT_EQ(r.descent, -200) << c.what;
    EXPECT_EQ(r.stemV, 70) << c.what;  // weight 400: cap height / 10
    if (c.doubleByte) {
      EXPECT_STREQ(r.uniqueName, "Test-Mincho-90ms-RKSJ-V");
    } else if (!c.fixed) {
      EXPECT_EQ(r.widths[0], 600) << c.what;
      EXPECT_EQ(r.widths[3], 800) << c.what;
    }
  }
}

TEST(Type1DescribeTest, StemDivisorsByWeight) {
  EXPECT_DOUBLE_EQ(StemVDivisor(400, false), 10);
  EXPECT_DOUBLE_EQ(StemVDivisor(700, false), 4.5);
  EXPECT_DOUBLE_EQ(StemVDivisor(1000, false), 1.5);
  EXPECT_DOUBLE_EQ(StemVDivisor(20, true), 5);
  EXPECT_DOUBLE_EQ(StemVDivisor(10, false), 50);
}

TEST(Type1DescribeTest, KeysOfAFontFile) {
  testing::FontSpec spec;
  const auto font = testing::MakeType1Font(spec);
  Type1Decoded d = DecodeType1Bytes(font.data(), font.size());
  Type1FontKeys keys = ReadType1FontKeys(d);
  EXPECT_STREQ(keys.fontName, "Test-Font");
  EXPECT_EQ((std::vector<int32_t>(keys.fontBBox, keys.fontBBox + 4)), (std::vector<int32_t>{-101, -210, 1001, 900}));
  EXPECT_EQ(keys.encoding, Type1FontKeys::kStandard);
  EXPECT_TRUE(keys.plain);
  EXPECT_FALSE(keys.multipleMaster);
  EXPECT_EQ(keys.stdVW, 80);
  // Without /FontBBox the box is -200 -200 1000 1000.
  std::string clear = testing::FontClearPart(spec);
  clear.replace(clear.find("/FontBBox"), 9, "/FontBBax");
  const auto unboxed =
      testing::Pfb({{1, clear},
                    {2, testing::Eexec(testing::FontPrivatePart(spec) + testing::FontCharStrings(spec))},
                    {1, std::string(512, '0')},
                    {3, ""}});
  d = DecodeType1Bytes(unboxed.data(), unboxed.size());
  keys = ReadType1FontKeys(d);
  EXPECT_EQ((std::vector<int32_t>(keys.fontBBox, keys.fontBBox + 4)), (std::vector<int32_t>{-200, -200, 1000, 1000}));
}

// A font whose own encoding names `names`.
Type1Decoded OwnEncodingFont(const std::vector<std::string>& names) {
  std::string clear = "%!\n/FontName /Own def\n/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n";
  for (size_t i = 0; i < names.size(); ++i) clear += "dup " + std::to_string(33 + i) + " /" + names[i] + " put\n";
  clear += "readonly def\n" + std::string(300, ' ') + "\ncurrentfile eexec\n";
  const auto font = testing::Pfb({{1, clear},
                                  {2, testing::Eexec("/Private" + std::string(300, ' ') + "currentfile closefile\n")},
                                  {1, std::string(512, '0')},
                                  {3, ""}});
  return DecodeType1Bytes(font.data(), font.size());
}

TEST(Type1DescribeTest, SymbolicEncodingRule) {
  std::vector<std::string> all;
  for (const char* d : {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"})
    all.push_back(d);
  for (char c = 'A'; c <= 'Z'; ++c) all.push_back(std::string(1, c));
  EXPECT_FALSE(IsSymbolicEncoding(OwnEncodingFont(all)));
  EXPECT_TRUE(IsSymbolicEncoding(OwnEncodingFont(std::vector<std::string>(all.begin(), all.begin() + 10))));
  const Type1Encoding e = ParseType1Encoding(OwnEncodingFont(all), nullptr);
  EXPECT_EQ(e.form, Type1Encoding::kOwn);
  EXPECT_EQ(e.NameOf(33), "zero");
  EXPECT_EQ(e.NameOf(33 + 35), "Z");
  EXPECT_EQ(e.NameOf(200), ".notdef");
}

// The host's metrics of the sample face against fontTools' reading of its
// .afm, and read back by the description's reader.
TEST(Type1DescribeTest, HostMetricsFromAfm) {
  const char* afm = "/usr/share/fonts/type1/urw-base35/NimbusSans-Bold.afm";
  std::ifstream in(afm);
  if (!in) GTEST_SKIP() << "the sample Type 1 faces are not installed";
  lm::testing::TempFolder folder;
  const auto files = host::Type1CacheFiles("/usr/share/fonts/type1/urw-base35/NimbusSans-Bold.t1", folder.path());
  ASSERT_TRUE(files.has_value());
  std::vector<uint8_t> bytes;
  {
    std::ifstream pfm(files->metricsFile, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(pfm), {});
  }
  PfmMetrics m;
  ASSERT_TRUE(ParsePfmBytes(bytes.data(), bytes.size(), &m));
  EXPECT_EQ(m.postScriptName, "NimbusSans-Bold");
  EXPECT_EQ(m.weight, 700);
  const std::string script = std::string(LUMARO_SOURCE_DIR) + "/modules/docpress/tests/check_pfm.py";
  int status = -1;
  const std::string said = lm::testing::RunCommand(
      "/usr/bin/python3 '" + script + "' '" + afm + "' '" + files->metricsFile.string() + "'", &status);
  EXPECT_EQ(said, "ok\n");
  EXPECT_EQ(status, 0);
  // The segmented copy decodes with its keys.
  std::vector<uint8_t> pfb;
  {
    std::ifstream font(files->fontFile, std::ios::binary);
    pfb.assign(std::istreambuf_iterator<char>(font), {});
  }
  const Type1Decoded d = DecodeType1Bytes(pfb.data(), pfb.size());
  ASSERT_TRUE(d.hasIndex);
  EXPECT_STREQ(ReadType1FontKeys(d).fontName, "NimbusSans-Bold");
}

}  // namespace
}  // namespace lm::docpress

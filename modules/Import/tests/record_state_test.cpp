// What the attribute, descriptor, control, text and frame records leave in
// the current picture: the values the next primitive is built from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "default_importer.h"
#include "font_names.h"
#include "import_builder_support.h"
#include "record_support.h"
#include "sdk/font_records.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;
using lm::import::testing::RecordBytes;

class RecordStateTest : public BuilderTest {
 protected:
  void Open(double unitSize = 0.0) {
    Send(RecordBytes(0x01));
    Send(RecordBytes(0x03).I32(1).Text("State"));
    if (unitSize > 0.0) Send(RecordBytes(0x209).I16(1).Zeros(6).F64(unitSize));
  }
  int32_t Send(RecordBytes record) {
    return importer.DispatchRecord((record.code() >> 8) & 0xff, record.code(), record.data(), 0);
  }
  CPicture& P() { return *importer.picture(); }

  CImport importer;
};

TEST_F(RecordStateTest, TheExtentFixesTheMappingAndTheBodyTheScale) {
  Open(25.4);                                             // a unit is an inch
  Send(RecordBytes(0x206).Point(10, 20).Point(1010, 5));  // y grows downwards
  Send(RecordBytes(0x04));
  EXPECT_EQ(P().mapping[2], 1.0);
  EXPECT_EQ(P().mapping[3], -1.0);
  EXPECT_EQ(P().mapping[0], 1.0) << "1000 inches are past the largest coordinate";
  const DPoint p = importer.MapPoint(20, 10);
  EXPECT_DOUBLE_EQ(p.x, 10.0);
  EXPECT_DOUBLE_EQ(p.y, 5.0) << "not flipped";

  CImport metric;
  auto send = [&](RecordBytes r) { return metric.DispatchRecord((r.code() >> 8) & 0xff, r.code(), r.data(), 0); };
  send(RecordBytes(0x01));
  send(RecordBytes(0x03).I32(2).Text("Inches"));
  send(RecordBytes(0x209).I16(1).Zeros(6).F64(25.4));
  send(RecordBytes(0x206).Point(0, 0).Point(4, 2));
  send(RecordBytes(0x04));
  EXPECT_DOUBLE_EQ(metric.picture()->mapping[0], 72.0);
  EXPECT_DOUBLE_EQ(metric.MapPoint(1, 2).x, 72.0);
  EXPECT_DOUBLE_EQ(metric.MapPoint(1, 2).y, 0.0);
  FixedRect extent{};
  Suites().document->GetDocumentExtent(&extent);
  EXPECT_EQ(extent.right, 288 << 16);
  EXPECT_EQ(extent.bottom, 144 << 16);
}

TEST_F(RecordStateTest, AttributeRecordsSetEntryZeroOfTheirBundles) {
  Open();
  Send(RecordBytes(0x04));
  Send(RecordBytes(0x522).I32(5).I16(0x00ff).I16(0x0000).I16(0x00ff));  // two triples from 5
  Send(RecordBytes(0x51e).I16(2));
  Send(RecordBytes(0x520).I32(3).I32(12).I32(2).I32(0x7fff).Zeros(8));
  Send(RecordBytes(0x57e).I16(4).Zeros(6).I32(7).I32(8));
  Send(RecordBytes(0x52b).Point(0, 0).Point(1, 1).Zeros(48).I16(9));
  Send(RecordBytes(0x57d).I32(1).I32(0).Zeros(24));
  EXPECT_EQ(P().colourTable.size(), 3u) << "white at 0, then 5 and 6";
  EXPECT_EQ(P().colourTable[5].value, 0x00ffu);
  EXPECT_EQ(P().colourTable[6].value, 0xff00u);
  EXPECT_EQ(P().edgeBundles[0].visibility, 1);
  const PatternEntry& pattern = P().patternTable.at(3);
  EXPECT_EQ(pattern.precision, 0);
  EXPECT_EQ(pattern.cells.size(), 8u) << "12 one-bit cells, rows of 4 bytes";
  EXPECT_EQ(P().gradient.kind, 1);
  EXPECT_EQ(P().gradient.variant, 4);
  EXPECT_EQ(P().gradient.parameters[1], 8);
  EXPECT_EQ(P().interpolated.kind, 0) << "style 9 keeps the kind";
  EXPECT_EQ(P().gradient.stopColours.size(), 1u);
  EXPECT_EQ(P().capJoinWords[1], -1) << "never set";

  Send(RecordBytes(0x57e).I16(7).Zeros(6).I32(1).I32(2));
  EXPECT_EQ(P().gradient.kind, 1);
  EXPECT_EQ(P().gradient.variant, 0);
  Send(RecordBytes(0x627).I16(2));
  EXPECT_EQ(P().capJoinWords[1], 2) << "the kit's line cap code reaches the same handler";
}

TEST_F(RecordStateTest, ControlRecordsSetClipsAndLimits) {
  Open();
  Send(RecordBytes(0x04));
  Send(RecordBytes(0x305).Point(50, 40).Point(10, 0));
  ASSERT_TRUE(P().clipRegions.contains(-1));
  EXPECT_EQ(P().clipRegions.at(-1)->mode, 2) << "the clip flag starts set";
  Send(RecordBytes(0x306).I16(0));
  EXPECT_EQ(P().clipRegions.at(-1)->mode, 1);
  Send(RecordBytes(0x306).I16(5));
  EXPECT_EQ(P().clipRegions.at(-1)->mode, 2);
  Send(RecordBytes(0x313).F64(3.0));
  EXPECT_EQ(P().miterLimit, 3.0);
  EXPECT_EQ(P().MakeStrokeRecord(1.0).miterLimit, 5 << 16) << "limits below 5 draw as 5";
  Send(RecordBytes(0x304).I16(-3));
  EXPECT_EQ(P().transparency, 1);
}

TEST_F(RecordStateTest, TextAndFrameRecordsFillTheTextDefinition) {
  Open();
  Send(RecordBytes(0x04));
  CTextDef& text = P().textDef;
  Send(RecordBytes(0x571).F64(1.239));
  EXPECT_EQ(text.runScale, 123);
  Send(RecordBytes(0x571).F64(-0.5));
  EXPECT_EQ(text.runScale, -50);
  Send(RecordBytes(0x50f).F64(9.0));
  EXPECT_EQ(text.characterHeight, 9.0);
  Send(RecordBytes(0x563).I32(2).I16(0).Zeros(2).F64(7).I16(1).I16(2));
  EXPECT_EQ(text.bullets.at(2).firstValue, 2);
  EXPECT_EQ(text.bullets.at(2).character, '-') << "a bullet of kind 0 keeps its font and character";

  Send(RecordBytes(0xfe));
  ASSERT_EQ(text.textFrames.size(), 1u);
  Send(RecordBytes(0x550).F64(1).F64(2).F64(3).F64(4));
  Send(RecordBytes(0x554).I16(2));
  Send(RecordBytes(0x554).I16(1));
  const obj::CTextObj& frame = text.textFrames.back();
  EXPECT_EQ(frame.frameOffsets[0], 4.0);
  EXPECT_EQ(frame.frameOffsets[1], 1.0);
  EXPECT_EQ(frame.frameOffsets[2], 3.0);
  EXPECT_EQ(frame.frameOffsets[3], 2.0);
  EXPECT_EQ(frame.frameModes[0], 1) << "the later record wins";
  Send(RecordBytes(0xfd));
  Send(RecordBytes(0xfe));
  EXPECT_EQ(text.textFrames.back().frameModes[0], 0) << "a new block starts from the defaults";
  EXPECT_EQ(text.textFrames.back().frameModes[3], 2);
}

TEST_F(RecordStateTest, ImportedFontNamesFindHostFonts) {
  struct Case {
    const char* name;
    const char* host;
    int16_t style;
  };
  const Case cases[] = {
      {"DejaVuSans-BoldOblique", "DejaVu Sans", 3},
      {"F1:[DejaVu Serif]", "DejaVu Serif", 0},
      {"NimbusSans-Italic", "Nimbus Sans", 2},
      {"DejaVuSansMono", "DejaVu Sans Mono", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFontInfo font;
    MatchFontName(font, c.name, int32_t(std::string(c.name).size()));
    EXPECT_EQ(font.name, c.host);
    EXPECT_EQ(font.style, c.style);
    EXPECT_EQ(font.mapped, 1);
  }
  CFontInfo sized;
  SetTextSize(sized, 10.0, 2);
  EXPECT_EQ(sized.size, 14.0);
  SetTextSize(sized, 10.0, 3);
  EXPECT_EQ(sized.size, 10.0);
}

}  // namespace

namespace {

// "Modern" in a longer name reaches the font map, which replaces it by the
// system's Mincho or by Arial.
TEST(ModernFontTest, ModernBecomesMinchoOrArialByLanguageAndText) {
  struct Case {
    bool doubleByte;
    uint16_t language;
    std::string font;
  };
  const Case cases[] = {
      {true, 17, "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"},
      {false, 17, "Arial"},
      {true, 9, "MSMincho"},
      {false, 9, "Arial"},
      {true, 7, "MSMincho"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + (c.doubleByte ? " double-byte" : ""));
    EXPECT_EQ(lm::import::ModernSubstitute(c.doubleByte, c.language), c.font);
  }
}

}  // namespace

namespace {

using FontMapTest = lm::import::testing::EngineTest;

// The map reads the system's language when it is made: a Japanese system
// asks for its own Mincho name, another one for "MSMincho".
TEST_F(FontMapTest, TheSystemLanguageIsReadWhenTheMapIsMade) {
  static std::vector<uint8_t> list;
  list.assign(lm::kFontListHeaderSize, 0);
  for (const char* name : {"Arial", "MSMincho"}) {
    lm::FontListEntry entry{};
    std::strncpy(entry.name, name, sizeof entry.name - 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
    list.insert(list.end(), bytes, bytes + sizeof entry);
  }
  host.procs().HasFontList = [] { return int32_t(1); };
  host.procs().GetFontList = [](int16_t* count) -> const uint8_t* {
    *count = 2;
    return list.data();
  };
  host.globals().doubleByteText = 1;
  const char* kept = std::getenv("LANG");
  const std::string before = kept != nullptr ? kept : "";
  const char* all = std::getenv("LC_ALL");
  const std::string allBefore = all != nullptr ? all : "";
  unsetenv("LC_ALL");
  for (const char* locale : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
    SCOPED_TRACE(locale);
    setenv("LANG", locale, 1);
    lm::import::FontMap map;
    std::string name = "ModernBold";
    int16_t style = -1;
    const int32_t found = map.Match(name, style);
    if (std::string(locale) == "en_US.UTF-8") {
      EXPECT_EQ(found, 1);
      EXPECT_EQ(name, "MSMincho");
    } else {
      EXPECT_EQ(found, 0) << "the Mincho name in the system's code page is not in this list";
      EXPECT_EQ(name, "ModernBold");
    }
  }
  if (kept != nullptr) {
    setenv("LANG", before.c_str(), 1);
  } else {
    unsetenv("LANG");
  }
  if (all != nullptr) setenv("LC_ALL", allBefore.c_str(), 1);
  host.globals().doubleByteText = 0;
}

}  // namespace

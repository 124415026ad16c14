// The host's font list, file look-up and measuring, through HostProcs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"
#include "host_testing/test_files.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "sdk/fixed.h"

namespace {

using lm::host::Fonts;

std::array<uint8_t, 256> LengthPrefixed(const std::string& text) {
  std::array<uint8_t, 256> b{};
  b[0] = uint8_t(text.size());
  std::memcpy(b.data() + 1, text.data(), text.size());
  return b;
}

std::string Text(const uint8_t* b) { return std::string(reinterpret_cast<const char*>(b + 1), b[0]); }

class FontsTest : public ::testing::Test {
 protected:
  lm::host::Host host_;
  lm::HostProcs& procs_ = host_.procs();
  int16_t Number(const std::string& name) {
    int16_t out = -1;
    const int16_t answer = procs_.GetFontNumber(LengthPrefixed(name).data(), &out);
    EXPECT_EQ(answer, out);
    return out;
  }
  std::string Name(int16_t number) {
    uint8_t b[256];
    procs_.GetFontName(number, b);
    return Text(b);
  }
};

TEST_F(FontsTest, NumbersNamesAndKindsAreFixed) {
  struct Case {
    const char* name;
    int16_t number;
    int16_t technology;
    int32_t doubleByte;
  };
  const Case cases[] = {
      {"DejaVu Sans", 1, 2, 0}, {"DejaVu Serif", 2, 2, 0}, {"DejaVu Sans Mono", 3, 2, 0},
      {"Nimbus Sans", 4, 1, 0}, {"Nimbus Roman", 5, 1, 0}, {"Nimbus Mono PS", 6, 1, 0},
      {"C059", 10, 1, 0},       {"IPAGothic", 15, 2, 1},   {"IPAPGothic", 16, 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Number(c.name), c.number) << c.name;
    EXPECT_EQ(Name(c.number), c.name);
    EXPECT_EQ(procs_.GetFontTechnology(c.number), c.technology) << c.name;
    EXPECT_EQ(procs_.IsDoubleByteFont(c.number), c.doubleByte) << c.name;
    EXPECT_EQ(procs_.IsFontAvailable(c.number), 1) << c.name;
  }
  EXPECT_EQ(Number("dejavu SANS"), 1);  // letter case does not matter
  EXPECT_EQ(Number("Arial"), 0);        // not in the list
  EXPECT_EQ(Number(""), 0);
  EXPECT_EQ(Name(0), "");
  EXPECT_EQ(Name(999), "");
  EXPECT_EQ(procs_.GetFontTechnology(999), 0);
  EXPECT_EQ(procs_.IsFontAvailable(999), 0);

  // A list built again gives the same numbers.
  int16_t count = 0;
  const uint8_t* list = procs_.GetFontList(&count);
  const Fonts again(host_);
  ASSERT_EQ(again.ListBytes().size(), size_t(2 + 100 * count));
  EXPECT_TRUE(std::equal(again.ListBytes().begin(), again.ListBytes().end(), list));

  uint8_t display[256];
  procs_.GetFontDisplayName(15, display);
  EXPECT_EQ(Text(display),
            "IPA\x83S\x83V\x83"
            "b\x83N");  // its own name in code page 932
  EXPECT_EQ(Number(Text(display)), 15);
}

TEST_F(FontsTest, ListAndFamilyTableDescribeTheFaces) {
  ASSERT_NE(procs_.HasFontList(), 0);
  int16_t count = 0;
  const uint8_t* list = procs_.GetFontList(&count);
  ASSERT_GE(count, 16);
  int16_t stored;
  std::memcpy(&stored, list, 2);
  EXPECT_EQ(stored, count);
  lm::FontListEntry entry;
  std::memcpy(&entry, list + 2, sizeof entry);
  EXPECT_EQ(entry.fontNumber, 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(list + 2 + 2), "DejaVu Sans");  // the name from byte 2
  std::memcpy(&entry, list + 2 + 100 * 14, sizeof entry);
  EXPECT_STREQ(entry.name, "IPAGothic");
  EXPECT_EQ(entry.doubleByte, 1);

  int16_t records = 0;
  const lm::FontFamilyRecord* table = procs_.GetFontFamilyTable(&records);
  ASSERT_EQ(records, 16 + 1);          // the families, not their scripts' fonts
  EXPECT_EQ(table[0].fontNumber, 16);  // the head
  auto flags = [&](const std::string& family) -> int {
    for (int i = 1; i < records; ++i) {
      if (Text(table[i].name) == family) return table[i].faceFlags;
    }
    return -1;
  };
  const int all = lm::kFamilyHasRegular | lm::kFamilyHasBold | lm::kFamilyHasItalic | lm::kFamilyHasBoldItalic;
  EXPECT_EQ(flags("DejaVu Sans"), all);
  EXPECT_EQ(flags("Nimbus Roman"), all);
  EXPECT_EQ(flags("IPAGothic"), lm::kFamilyHasRegular);  // no real bold: bold must be simulated
  EXPECT_EQ(flags("Z003"), lm::kFamilyHasItalic);

  std::vector<std::string> names;
  procs_.ForEachFont(
      [](const uint8_t* name, void* data) -> int32_t {
        auto* out = static_cast<std::vector<std::string>*>(data);
        out->push_back(Text(name));
        return out->size() == 3 ? 1 : 0;  // stop after three
      },
      &names);
  EXPECT_EQ(names, (std::vector<std::string>{"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}));
}

TEST_F(FontsTest, FontsADocumentNamesAreAddedAndSubstituted) {
  lm::FontDescription d{};
  auto describe = [&](const std::string& name) {
    d = {};
    d.name[0] = uint8_t(name.size());
    std::memcpy(d.name + 1, name.data(), name.size());
    return &d;
  };
  EXPECT_EQ(procs_.FindFontByDescription(describe("DejaVu Serif")), 2);
  EXPECT_EQ(procs_.AddFontByDescription(describe("DejaVu Serif")), 2);
  EXPECT_EQ(procs_.FindFontByDescription(describe("Frutiger Light")), 0);
  int16_t before = 0;
  procs_.GetFontList(&before);
  const int16_t added = procs_.AddFontByDescription(describe("Frutiger Light"));
  EXPECT_EQ(added, lm::host::kFirstAddedFont);
  EXPECT_EQ(procs_.AddFontByDescription(describe("Courier Std")), lm::host::kFirstAddedFont + 1);
  EXPECT_EQ(procs_.AddFontByDescription(describe("")), 0);
  EXPECT_EQ(procs_.FindFontByDescription(describe("frutiger light")), added);
  EXPECT_EQ(Number("Frutiger Light"), added);
  int16_t after = 0;
  procs_.GetFontList(&after);
  EXPECT_EQ(after, before + 2);
  EXPECT_EQ(procs_.IsFontAvailable(added), 0);
  EXPECT_EQ(procs_.GetFontTechnology(added), 0);
  EXPECT_EQ(procs_.PickSubstituteFont(added), 1);
  EXPECT_EQ(procs_.PickSubstituteFont(added + 1), 3);  // a typewriter face for a typewriter face
  EXPECT_EQ(procs_.PickSubstituteFont(4), 4);          // available: itself
  EXPECT_EQ(procs_.PickSubstituteFont(-5), 1);
  // An unavailable font measures with its substitute.
  const Fonts& fonts = host_.fonts();
  EXPECT_DOUBLE_EQ(fonts.Advance(added, 0, 12, "abc"), fonts.Advance(1, 0, 12, "abc"));
}

TEST_F(FontsTest, ScriptFontsSetTheirCodePagesInTheFamilysFaces) {
  const Fonts& fonts = host_.fonts();
  struct Case {
    const char* name;
    int16_t number;  // 0: its faces lack the script
    uint32_t codePage;
    const char* bytes;
    std::vector<uint32_t> characters;
  };
  const Case cases[] = {
      {"Nimbus Sans CYR", 100 + 3 * 8 + 1, 1251, "\xcf\xf0", {0x041F, 0x0440}},
      {"Nimbus Roman Greek", 100 + 4 * 8 + 2, 1253, "\xc1\xe1", {0x0391, 0x03B1}},
      {"Nimbus Sans CE", 100 + 3 * 8 + 0, 1250, "\xa3\xf3", {0x0141, 0x00F3}},
      {"DejaVu Sans TUR", 100 + 0 * 8 + 3, 1254, "\xd0\xfd", {0x011E, 0x0131}},
      {"DejaVu Sans Hebrew", 100 + 0 * 8 + 4, 1255, "\xf9\xec", {0x05E9, 0x05DC}},
      {"DejaVu Sans Arabic", 100 + 0 * 8 + 5, 1256, "\xd3\xe1", {0x0633, 0x0644}},
      {"Nimbus Sans Baltic", 100 + 3 * 8 + 6, 1257, "\xc0\xe0", {0x0104, 0x0105}},
      {"Nimbus Sans Hebrew", 0, 0, "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Number(c.name), c.number) << c.name;
    const lm::host::FontEntry* e = fonts.Find(c.number);
    if (c.number == 0) continue;
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->codePage, c.codePage) << c.name;
    EXPECT_EQ(procs_.IsFontAvailable(c.number), 1) << c.name;
    std::vector<uint32_t> shown;
    for (const lm::host::ShapedGlyph& g : fonts.Shape(c.number, 0, 10, c.bytes)) {
      shown.push_back(g.codePoint);
      EXPECT_NE(g.glyph, 0u) << c.name;
    }
    EXPECT_EQ(shown, c.characters) << c.name;
  }
  // A document's script font that is not installed is drawn in the
  // substitute's font of the same script.
  lm::FontDescription d{};
  d.name[0] = 9;
  std::memcpy(d.name + 1, "Arial CYR", 9);
  const int16_t added = procs_.AddFontByDescription(&d);
  EXPECT_EQ(fonts.Find(added)->codePage, 1251u);
  EXPECT_EQ(procs_.PickSubstituteFont(added), 100 + 0 * 8 + 1);
  EXPECT_EQ(fonts.Shape(added, 0, 10, "\xcf")[0].codePoint, 0x041Fu);
}

// The Symbol face's bytes are its own encoding's symbols (the minus at the
// hyphen-minus, alpha at "a"), measured by those glyphs; its script fonts
// keep their code pages' letters.
TEST_F(FontsTest, TheSymbolFaceSetsItsBytesAsItsSymbols) {
  const Fonts& fonts = host_.fonts();
  const int16_t symbol = Number("Standard Symbols PS");
  ASSERT_EQ(symbol, 13);
  const auto face = platform::FontFace::Open(*platform::LocateFace("Standard Symbols PS", false, false));
  const std::vector<uint32_t> meant = {0x2212, 0x2264, 0x2192, 0x03B1, 0x0031};
  const std::vector<lm::host::ShapedGlyph> glyphs = fonts.Shape(symbol, 0, 10, std::string("-\xA3\xAE") + "a1");
  ASSERT_EQ(glyphs.size(), meant.size());
  // ASCII alone takes the glyphs read when the face opened: the same ones.
  const std::vector<lm::host::ShapedGlyph> ascii = fonts.Shape(symbol, 0, 10, "-a");
  ASSERT_EQ(ascii.size(), 2u);
  EXPECT_EQ(ascii[0].glyph, glyphs[0].glyph);
  EXPECT_EQ(ascii[1].glyph, glyphs[3].glyph);
  for (size_t i = 0; i < meant.size(); ++i) {
    EXPECT_EQ(glyphs[i].glyph, face->GlyphIndex(meant[i])) << i;
    EXPECT_NE(glyphs[i].glyph, 0u) << i;
    EXPECT_DOUBLE_EQ(glyphs[i].advance, face->Advance(glyphs[i].glyph) * 10.0 / face->UnitsPerEm()) << i;
  }
  if (const int16_t greek = Number("Standard Symbols PS Greek"); greek != 0) {
    const std::vector<lm::host::ShapedGlyph> alpha = fonts.Shape(greek, 0, 10, "\xE1");
    ASSERT_EQ(alpha.size(), 1u);
    EXPECT_EQ(alpha[0].glyph, face->GlyphIndex(0x03B1));
  }
}

// The Dingbats face's bytes are its own encoding's symbols too: each
// assigned byte sets the glyph of the character the platform's table gives it.
TEST_F(FontsTest, TheDingbatsFaceSetsItsBytesAsItsSymbols) {
  const Fonts& fonts = host_.fonts();
  const int16_t dingbats = Number("D050000L");
  if (dingbats <= 0) GTEST_SKIP() << "no Dingbats face";
  const auto face = platform::FontFace::Open(*platform::LocateFace("D050000L", false, false));
  std::string bytes;
  for (int byte = 0x21; byte < 0xFF; ++byte)
    if (platform::DingbatCharacterOf(platform::BYTE(byte)) != 0) bytes.push_back(char(byte));
  const std::vector<lm::host::ShapedGlyph> glyphs = fonts.Shape(dingbats, 0, 10, bytes);
  ASSERT_EQ(glyphs.size(), bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = platform::BYTE(bytes[i]);
    EXPECT_EQ(glyphs[i].glyph, face->GlyphIndex(platform::DingbatCharacterOf(byte))) << std::hex << int(byte);
    EXPECT_NE(glyphs[i].glyph, 0u) << std::hex << int(byte);
  }
}

TEST_F(FontsTest, FontFilesAndPostScriptNamesByStyle) {
  ASSERT_NE(procs_.CanLookUpFontFiles(), 0);
  uint8_t name[256];
  struct Case {
    int16_t number, style;
    const char* postScript;
  };
  const Case cases[] = {{1, 0, "DejaVuSans"},
                        {1, 1, "DejaVuSans-Bold"},
                        {2, 3, "DejaVuSerif-BoldItalic"},
                        {4, 2, "NimbusSans-Italic"},
                        {5, 0, "NimbusRoman-Regular"},
                        {15, 1, "IPAGothic"},
                        {999, 0, ""}};
  for (const Case& c : cases) {
    procs_.GetPostScriptFontName(name, c.number, c.style);
    EXPECT_EQ(Text(name), c.postScript) << c.number << " " << c.style;
  }

  lm::StyledFontFiles files;
  std::memset(&files, 0x55, sizeof files);
  lm::FontFileRecord record{};
  std::strcpy(record.name, "Nimbus Sans");
  record.style = 2;  // bold
  // The sample faces are ASCII text with an .afm beside them: the answer is
  // the cache's segmented copy and the metrics made from the .afm.
  const lm::testing::TempFolder scratch;
  const std::filesystem::path cache = scratch / "type1_cache";
  host_.fonts().SetType1CacheFolder(cache);
  ASSERT_EQ(procs_.GetStyledFontName(&record, &files), 0);
  const std::filesystem::path font = files.fontFile, metrics = files.metricsFile;
  EXPECT_EQ(font.parent_path(), cache);
  EXPECT_EQ(font.filename().string().rfind("NimbusSans-Bold-", 0), 0u) << font;
  EXPECT_EQ(font.extension(), ".pfb");
  EXPECT_EQ(metrics, std::filesystem::path(font).replace_extension(".pfm"));
  EXPECT_STREQ(files.multipleMaster, "");
  std::ifstream segmented(files.fontFile, std::ios::binary);
  EXPECT_EQ(segmented.get(), 0x80);

  // A metrics folder with the face's .pfm.
  const std::filesystem::path folder = scratch / "pfm";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "NimbusSans-Bold.pfm") << "pfm";
  host_.fonts().SetMetricsFolder(folder);
  ASSERT_EQ(procs_.GetStyledFontName(&record, &files), 0);
  EXPECT_EQ(std::filesystem::path(files.metricsFile), folder / "NimbusSans-Bold.pfm");

  std::strcpy(record.name, "DejaVu Sans");
  record.style = 1;  // italic: the Oblique face
  ASSERT_EQ(procs_.GetStyledFontName(&record, &files), 0);
  EXPECT_EQ(std::filesystem::path(files.fontFile).filename(), "DejaVuSans-Oblique.ttf");
  // Exactly the asked style or nothing.
  std::strcpy(record.name, "IPAGothic");
  record.style = 2;
  EXPECT_EQ(procs_.GetStyledFontName(&record, &files), 1);
  EXPECT_STREQ(files.fontFile, "");
  std::strcpy(record.name, "Nowhere Sans");
  record.style = 0;
  EXPECT_EQ(procs_.GetStyledFontName(&record, &files), 1);
}

// The look-up of fonts named in PostScript: by PostScript name, with the
// face's style, or by family name.
TEST_F(FontsTest, FontsAreFoundByTheirPostScriptNames) {
  ASSERT_EQ(procs_.PrepareFontLookup(), 0);
  struct Case {
    const char* name;
    int32_t found;
    int16_t number, style;
  } cases[] = {{"DejaVuSans-Bold", 1, 1, 1}, {"DejaVuSerif-BoldItalic", 1, 2, 3}, {"NimbusSans-Italic", 1, 4, 2},
               {"DejaVu Sans", 1, 1, 0},     {"Helvetica-Narrow", 0, -1, -1},     {"", 0, -1, -1}};
  for (const Case& c : cases) {
    int16_t number = -1, style = -1;
    EXPECT_EQ(procs_.FindFontByName(c.name, &number, &style), c.found) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
    EXPECT_EQ(style, c.style) << c.name;
  }
  EXPECT_EQ(procs_.FindFontByName(nullptr, nullptr, nullptr), 0);
}

TEST_F(FontsTest, MeasuringUsesTheTextStateOrTheRun) {
  Fonts::TextState& state = host_.fonts().textState();
  state.font = 1;
  state.size = 12 << 16;
  const platform::FaceLocation face = *platform::LocateFace("DejaVu Sans", false, false);
  const auto ft = platform::FontFace::Open(face);
  double expected = 0;
  for (char c : std::string("Hello")) expected += ft->Advance(ft->GlyphIndex(uint32_t(c))) * 12.0 / ft->UnitsPerEm();
  const lm::Fixed width = procs_.MeasureText(5, "Hello", 1);
  EXPECT_EQ(width, lm::DoubleToFixed(expected));
  EXPECT_EQ(procs_.MeasureText(1, "H", 1) + procs_.MeasureText(4, "ello", 1), width);  // no kerning, no rounding
  EXPECT_EQ(procs_.MeasureText(0, "Hello", 1), 0);
  EXPECT_EQ(procs_.TextWidth(LengthPrefixed("Hello").data()), int16_t(std::lround(expected)));
  EXPECT_EQ(procs_.TextHeight(LengthPrefixed("Hello").data()),
            int16_t(std::lround((ft->Ascent() + ft->Descent()) * 12.0 / ft->UnitsPerEm())));

  const lm::TextRunStyle run{1, 0, 24 << 16};
  EXPECT_NEAR(lm::FixedToDouble(procs_.MeasureTextRun("Hello", 5, &run)), 2 * expected, 1e-4);
  const lm::TextRunStyle bold{1, lm::kTextBold, 12 << 16};
  EXPECT_GT(procs_.MeasureTextRun("Hello", 5, &bold), width);  // the wider bold face
  EXPECT_EQ(procs_.MeasureTextRun("Hello", 5, nullptr), width);

  // Japanese text: two bytes, one full-width character of one em.
  state.font = 15;
  EXPECT_NE(procs_.CurrentFontIsDoubleByte(), 0);
  EXPECT_EQ(procs_.MeasureText(2, "\x82\xA0", 1), 12 << 16);

  procs_.MovePenToFixed(3 << 16, 7 << 16);
  lm::FixedPoint pen{};
  procs_.GetPenPosition(&pen);
  EXPECT_EQ(pen, (lm::FixedPoint{7 << 16, 3 << 16}));  // vertical first
  procs_.MovePenTo(2, 5);
  procs_.GetPenPosition(&pen);
  EXPECT_EQ(pen, (lm::FixedPoint{5 << 16, 2 << 16}));
}

TEST_F(FontsTest, ShapesAndOutlinesForDrawingTextAsPaths) {
  const Fonts& fonts = host_.fonts();
  const std::vector<lm::host::ShapedGlyph> glyphs = fonts.Shape(1, 0, 10, "To");
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].x, 0);
  EXPECT_DOUBLE_EQ(glyphs[1].x, glyphs[0].advance);
  const platform::GlyphPath o = fonts.GlyphOutline(1, 0, 10, glyphs[1].glyph);
  // "o": two closed contours, within the em box, y up.
  int moves = 0, closes = 0;
  double top = -1e9, bottom = 1e9;
  for (const platform::OutlineSegment& s : o) {
    moves += s.kind == platform::OutlineSegment::kMove;
    closes += s.kind == platform::OutlineSegment::kClose;
    if (s.kind != platform::OutlineSegment::kClose) {
      const platform::OutlinePoint& p = s.p[s.kind == platform::OutlineSegment::kCubic ? 2 : 0];
      top = std::max(top, p.y);
      bottom = std::min(bottom, p.y);
    }
  }
  EXPECT_EQ(moves, 2);
  EXPECT_EQ(closes, 2);
  EXPECT_GT(top, 5.0);  // x-height of about 0.55 em
  EXPECT_LT(top, 6.0);
  EXPECT_LT(bottom, 0.0);  // overshoot below the baseline
  EXPECT_GT(bottom, -0.3);
  // Twice the size, twice the coordinates.
  const platform::GlyphPath big = fonts.GlyphOutline(1, 0, 20, glyphs[1].glyph);
  ASSERT_EQ(big.size(), o.size());
  EXPECT_DOUBLE_EQ(big[0].p[0].x, 2 * o[0].p[0].x);
  // Bold takes the bold face's glyphs.
  const auto boldGlyphs = fonts.Shape(1, lm::kTextBold, 10, "o");
  const platform::GlyphPath bold = fonts.GlyphOutline(1, lm::kTextBold, 10, boldGlyphs[0].glyph);
  ASSERT_FALSE(bold.empty());
  EXPECT_FALSE(bold.size() == o.size() && bold[0].p[0].x == o[0].p[0].x);
}

TEST_F(FontsTest, InterfaceFontsAreDejaVuSansAtNineAndEightPoints) {
  const lm::FontHandle ui = procs_.GetUIFont();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(procs_.GetUIFont(), ui);
  platform::LOGFONTA f{};
  ASSERT_EQ(platform::GetObjectA(static_cast<platform::HFONT>(ui), sizeof f, &f), int(sizeof f));
  EXPECT_STREQ(f.lfFaceName, "DejaVu Sans");
  EXPECT_EQ(f.lfHeight, -12);
  ASSERT_EQ(platform::GetObjectA(static_cast<platform::HFONT>(procs_.GetAltUIFont()), sizeof f, &f), int(sizeof f));
  EXPECT_EQ(f.lfHeight, -11);
}

// A font a document brought joins the list when the import names it: its
// text is drawn and measured with the document's face, and saved under its
// family (the document file keeps its program), while an export's font file
// takes its stand-in.
TEST_F(FontsTest, AFontADocumentBroughtDrawsWithItsFaceAndLeavesAsItsStandIn) {
  const std::optional<platform::FaceLocation> mono = platform::LocateFace("DejaVu Sans Mono", false, false);
  ASSERT_TRUE(mono);
  const std::shared_ptr<platform::FontFace> program = platform::FontFace::Open(*mono);
  const uint32_t x = program->GlyphIndex('x');
  platform::DocumentFace document;
  document.family = "DejaVu Serif Host Test";
  document.standIn = "DejaVu Serif";
  std::ifstream in(mono->path, std::ios::binary);
  document.program.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  document.glyphs = {{'a', x}};
  document.advances = {{x, 0.5}};
  const std::optional<platform::FaceLocation> location = platform::AddDocumentFace(document);
  ASSERT_TRUE(location);

  const int16_t number = Number("DejaVu Serif Host Test");
  EXPECT_GE(number, lm::host::kFirstAddedFont);
  EXPECT_EQ(Number("dejavu serif host test"), number);
  EXPECT_EQ(Name(number), "DejaVu Serif Host Test");
  const Fonts& fonts = host_.fonts();
  ASSERT_TRUE(fonts.Face(number, lm::kTextBold));
  EXPECT_EQ(fonts.Face(number, lm::kTextBold)->path, location->path);
  const std::vector<lm::host::ShapedGlyph> shaped = fonts.Shape(number, 0, 10, "a");
  ASSERT_EQ(shaped.size(), 1u);
  EXPECT_EQ(shaped[0].glyph, x);
  EXPECT_DOUBLE_EQ(shaped[0].advance, 5);

  EXPECT_EQ(procs_.IsFontAvailable(number), 0);
  EXPECT_EQ(procs_.PickSubstituteFont(number), lm::host::kFontDejaVuSerif);
  EXPECT_EQ(procs_.GetFontTechnology(number), lm::kFontTechnologyTrueType);
  EXPECT_EQ(lm::host::FontNameOfNumber(number), "DejaVu Serif Host Test");
  EXPECT_EQ(Number("DejaVu Serif Not Brought"), 0);
}

}  // namespace

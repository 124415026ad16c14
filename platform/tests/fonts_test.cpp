// The GDI font layer against FreeType's own reading of the sample faces.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "test_colors.h"

namespace platform {
namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A FreeType face opened independently of the platform layer.
class FreeTypeFace {
 public:
  explicit FreeTypeFace(const std::string& path, int index = 0) {
    FT_Init_FreeType(&library_);
    FT_New_Face(library_, path.c_str(), index, &face_);
  }
  ~FreeTypeFace() {
    if (face_ != nullptr) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FT_Face operator->() const { return face_; }
  FT_Face get() const { return face_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// A white 32-bit memory DC with one font selected.
class FontCanvas {
 public:
  FontCanvas(int width, int height, const LOGFONTA& font) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    const BITMAPINFOHEADER header{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    oldBitmap_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, GetStockObject(WHITE_BRUSH));
    font_ = CreateFontIndirectA(&font);
    oldFont_ = SelectObject(dc_, font_);
  }
  ~FontCanvas() {
    SelectObject(dc_, oldFont_);
    SelectObject(dc_, oldBitmap_);
    DeleteObject(font_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // The box of the pixels that are not white; empty when there are none.
  RECT InkBox() const {
    RECT box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (GetPixel(dc_, x, y) == kWhite) continue;
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
               std::max<LONG>(box.bottom, y + 1)};
      }
    }
    return box;
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HFONT font_;
  HGDIOBJ oldBitmap_, oldFont_;
};

LOGFONTA Font(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE charSet = ANSI_CHARSET) {
  LOGFONTA f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfCharSet = charSet;
  std::strncpy(f.lfFaceName, face, sizeof f.lfFaceName - 1);
  return f;
}

std::string PathOf(const char* family, bool bold = false, bool italic = false) {
  const std::optional<FaceLocation> face = LocateFace(family, bold, italic);
  return face ? face->path : std::string();
}

TEST(FontLookup, FindsTheSampleFacesByFamilyAndStyle) {
  struct Case {
    const char* family;
    bool bold, italic;
    const char* file;
    FontTechnology technology;
  };
  const Case cases[] = {
      {"DejaVu Sans", false, false, "DejaVuSans.ttf", FontTechnology::kTrueType},
      {"dejavu sans", true, false, "DejaVuSans-Bold.ttf", FontTechnology::kTrueType},
      {"DejaVu Serif", true, true, "DejaVuSerif-BoldItalic.ttf", FontTechnology::kTrueType},
      {"DejaVu Sans Mono", false, false, "DejaVuSansMono.ttf", FontTechnology::kTrueType},
      {"Nimbus Sans", false, true, "NimbusSans-Italic.t1", FontTechnology::kType1},
      {"IPAGothic", true, false, "ipag.ttf", FontTechnology::kTrueType},  // no bold face: the plain one
  };
  for (const Case& c : cases) {
    const std::optional<FaceLocation> face = LocateFace(c.family, c.bold, c.italic);
    ASSERT_TRUE(face) << c.family;
    EXPECT_EQ(std::filesystem::path(face->path).filename(), c.file) << c.family;
    EXPECT_EQ(face->technology, c.technology) << c.family;
  }
  EXPECT_FALSE(LocateFace("No Such Family", false, false));
  // The regular-width DejaVu Sans faces only, not the condensed ones.
  EXPECT_EQ(FacesOfFamily("DejaVu Sans").size(), 5u);  // Book, Bold, Oblique, Bold Oblique, ExtraLight
}

// Whether a family draws a script's code page is answered from fontconfig's
// character sets; the faces' own character maps, read here with FreeType,
// must give the same answer for every fixed family and script, or the font
// list would change with the way it is read.
TEST(FontLookup, ScriptCoverageIsTheFacesOwnCharacterMap) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const char* families[] = {"DejaVu Sans",    "DejaVu Serif", "DejaVu Sans Mono",   "Nimbus Sans", "Nimbus Roman",
                            "Nimbus Mono PS", "URW Bookman",  "URW Gothic",         "C059",        "P052",
                            "Z003",           "D050000L",     "Standard Symbols PS"};
  int drawn = 0, refused = 0;
  for (const char* family : families) {
    const std::optional<FaceLocation> location = LocateFace(family, false, false);
    if (!location) continue;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, location->path.c_str(), location->index, &face), 0) << family;
    for (const FontScript& script : FontScripts()) {
      if (script.codePage == CP_UTF8) continue;  // no single-byte letters to ask for
      char bytes[64];
      for (int i = 0; i < 64; ++i) bytes[i] = char(0xC0 + i);
      char16_t wide[64];
      ASSERT_EQ(MultiByteToWideChar(script.codePage, 0, bytes, 64, wide, 64), 64);
      std::vector<char16_t> asked;
      int mapped = 0;
      for (const char16_t c : wide) {
        if (c == u'\uFFFD' || (c >= 0x0591 && c <= 0x05C7) || (c >= 0x0640 && c <= 0x065F) || c >= 0x2000) continue;
        asked.push_back(c);
        mapped += FT_Get_Char_Index(face, c) != 0 ? 1 : 0;
      }
      EXPECT_EQ(FontFace::MappedCharacters(*location, asked), mapped) << family << " " << script.codePage;
      const bool expected = !asked.empty() && size_t(mapped) * 10 >= asked.size() * 9;
      EXPECT_EQ(FamilyDrawsCodePage(family, script.codePage), expected) << family << " " << script.codePage;
      (expected ? drawn : refused) += 1;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  // Both answers occur: DejaVu Sans draws Cyrillic, the symbol faces draw none.
  EXPECT_TRUE(FamilyDrawsCodePage("DejaVu Sans", 1251));
  EXPECT_FALSE(FamilyDrawsCodePage("D050000L", 1251));
  EXPECT_GT(drawn, 0);
  EXPECT_GT(refused, 0);
}

TEST(FontMetrics, TheStockFontIsTheCellDialogItemsAreLaidOutFor) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (int stock : {SYSTEM_FONT, DEFAULT_GUI_FONT}) {
    const HGDIOBJ old = SelectObject(dc, GetStockObject(stock));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmHeight, kFixedCharHeight) << stock;
    // Labels as the modules' templates give them room: a check box's label
    // after its 13-pixel box and the gap, a push button's centred text.
    const struct {
      const char* text;
      int room;
    } labels[] = {{"Spot Color", 80 - 17}, {"Cancel", 40}};
    for (const auto& label : labels) {
      SIZE size{};
      ASSERT_TRUE(GetTextExtentPoint32A(dc, label.text, int(std::strlen(label.text)), &size));
      EXPECT_LE(size.cx, label.room) << label.text;
    }
    SelectObject(dc, old);
  }
  DeleteDC(dc);
}

TEST(FontMetrics, DejaVuSansAt12PointsAgreesWithFreeType) {
  FreeTypeFace ft(PathOf("DejaVu Sans"));
  ASSERT_NE(ft.get(), nullptr);
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft.get(), FT_SFNT_OS2));
  ASSERT_NE(os2, nullptr);
  const double em = 16;  // 12 points at 96 pixels per inch
  const double s = em / ft->units_per_EM;
  FontCanvas c(10, 10, Font("DejaVu Sans", -16));
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
  EXPECT_EQ(tm.tmAscent, std::lround(os2->usWinAscent * s));
  EXPECT_EQ(tm.tmDescent, std::lround(os2->usWinDescent * s));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 16);
  EXPECT_EQ(tm.tmAveCharWidth, std::lround(os2->xAvgCharWidth * s));
  EXPECT_EQ(tm.tmMaxCharWidth, std::lround(ft->max_advance_width * s));
  EXPECT_EQ(tm.tmWeight, 400);
  EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
  EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // set: variable pitch
  EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);

  // Widths: whole-pixel advances summed, and exact ones as floats.
  const char* text = "Hello, World";
  LONG expected = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    FT_Load_Char(ft.get(), FT_ULong(*p), FT_LOAD_NO_SCALE);
    expected += std::lround(ft->glyph->advance.x * s);
  }
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), text, int(std::strlen(text)), &size));
  EXPECT_EQ(size.cx, expected);
  EXPECT_EQ(size.cy, tm.tmHeight);
  float widths[3];
  ASSERT_TRUE(GetCharWidthFloatA(c.dc(), 'W', 'Y', widths));
  FT_Load_Char(ft.get(), 'X', FT_LOAD_NO_SCALE);
  EXPECT_FLOAT_EQ(widths[1], float(ft->glyph->advance.x * s));

  // A positive height is the cell: the same font at its cell height.
  FontCanvas cell(10, 10, Font("DejaVu Sans", tm.tmHeight));
  TEXTMETRICA tm2{};
  GetTextMetricsA(cell.dc(), &tm2);
  EXPECT_EQ(tm2.tmHeight, tm.tmHeight);

  char face[64];
  EXPECT_EQ(GetTextFaceA(c.dc(), sizeof face, face), 12);
  EXPECT_STREQ(face, "DejaVu Sans");
  FontCanvas alias(10, 10, Font("Arial", -16, FW_BOLD));
  GetTextFaceA(alias.dc(), sizeof face, face);
  EXPECT_STREQ(face, "DejaVu Sans");
  GetTextMetricsA(alias.dc(), &tm2);
  EXPECT_EQ(tm2.tmWeight, 700);  // the real bold face
}

TEST(FontMetrics, OutlineMetricsCarryTheNamesAfterTheRecord) {
  FontCanvas c(10, 10, Font("DejaVu Sans", -2048, FW_BOLD));
  const UINT needed = GetOutlineTextMetricsA(c.dc(), 0, nullptr);
  ASSERT_GT(needed, sizeof(OUTLINETEXTMETRICA));
  std::vector<uint8_t> buffer(1236);
  ASSERT_LE(needed, buffer.size());
  auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
  EXPECT_EQ(GetOutlineTextMetricsA(c.dc(), needed - 1, otm), 0u);
  ASSERT_EQ(GetOutlineTextMetricsA(c.dc(), UINT(buffer.size()), otm), needed);
  auto name = [&](LPSTR member) { return std::string(reinterpret_cast<const char*>(otm) + uintptr_t(member)); };
  EXPECT_EQ(name(otm->otmpFamilyName), "DejaVu Sans");
  EXPECT_EQ(name(otm->otmpFaceName), "DejaVu Sans Bold");
  EXPECT_EQ(name(otm->otmpStyleName), "Bold");
  EXPECT_EQ(otm->otmEMSquare, 2048u);
  FreeTypeFace ft(PathOf("DejaVu Sans", true));
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft.get(), FT_SFNT_OS2));
  EXPECT_EQ(otm->otmAscent, os2->sTypoAscender);  // one pixel per unit
  EXPECT_EQ(otm->otmDescent, os2->sTypoDescender);
  FT_Load_Char(ft.get(), 'x', FT_LOAD_NO_SCALE);  // this face's OS/2 table has no x-height
  FT_BBox x;
  FT_Outline_Get_CBox(&ft->glyph->outline, &x);
  EXPECT_EQ(otm->otmsXHeight, UINT(x.yMax));
  EXPECT_EQ(otm->otmrcFontBox.top, ft->bbox.yMax);

  FontCanvas type1(10, 10, Font("Nimbus Sans", -16));
  EXPECT_EQ(GetOutlineTextMetricsA(type1.dc(), UINT(buffer.size()), otm), 0u);  // not TrueType
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(type1.dc(), &tm));
  EXPECT_EQ(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
}

TEST(FontData, GivesTheFileAndItsTablesByteForByte) {
  const std::string path = PathOf("DejaVu Sans");
  const std::vector<uint8_t> file = FileBytes(path);
  ASSERT_GT(file.size(), 12u);
  FontCanvas c(10, 10, Font("DejaVu Sans", -16));
  EXPECT_EQ(GetFontData(c.dc(), 0, 0, nullptr, 0), file.size());
  // The sfnt header and its table directory.
  const uint16_t tables = uint16_t(file[4] << 8 | file[5]);
  std::vector<uint8_t> head(12 + 16 * size_t(tables));
  ASSERT_EQ(GetFontData(c.dc(), 0, 0, head.data(), DWORD(head.size())), head.size());
  EXPECT_TRUE(std::equal(head.begin(), head.end(), file.begin()));
  EXPECT_EQ(head[0], 0x00);
  EXPECT_EQ(head[1], 0x01);  // version 1.0: TrueType outlines
  // Each table as the directory places it, asked for by its tag.
  int checked = 0;
  for (size_t i = 0; i < tables; ++i) {
    const uint8_t* entry = file.data() + 12 + 16 * i;
    auto be32 = [](const uint8_t* p) {
      return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    const std::string tag(reinterpret_cast<const char*>(entry), 4);
    if (tag != "name" && tag != "head" && tag != "cmap") continue;
    DWORD key;
    std::memcpy(&key, entry, 4);  // the tag's letters in memory order
    const uint32_t offset = be32(entry + 8), length = be32(entry + 12);
    EXPECT_EQ(GetFontData(c.dc(), key, 0, nullptr, 0), length) << tag;
    std::vector<uint8_t> table(length);
    ASSERT_EQ(GetFontData(c.dc(), key, 0, table.data(), length), length) << tag;
    EXPECT_TRUE(std::equal(table.begin(), table.end(), file.begin() + offset)) << tag;
    // From an offset into the table.
    uint8_t six[6];
    ASSERT_EQ(GetFontData(c.dc(), key, 6, six, 6), 6u);
    EXPECT_EQ(std::memcmp(six, file.data() + offset + 6, 6), 0) << tag;
    EXPECT_EQ(GetFontData(c.dc(), key, length + 1, six, 6), GDI_ERROR) << tag;
    ++checked;
  }
  EXPECT_EQ(checked, 3);
  DWORD missing;
  std::memcpy(&missing, "zzzz", 4);
  EXPECT_EQ(GetFontData(c.dc(), missing, 0, nullptr, 0), GDI_ERROR);
  FontCanvas type1(10, 10, Font("Nimbus Roman", -16));
  EXPECT_EQ(GetFontData(type1.dc(), 0, 0, nullptr, 0), GDI_ERROR);  // not an sfnt file
}

// The polygon records read back: each polygon's start and its curves.
struct OutlineRecord {
  std::vector<std::pair<WORD, std::vector<std::pair<double, double>>>> curves;
  std::pair<double, double> start;
};
std::vector<OutlineRecord> ReadRecords(const std::vector<uint8_t>& bytes) {
  auto fx = [](const POINTFX& p) {
    return std::pair<double, double>{p.x.value + p.x.fract / 65536.0, p.y.value + p.y.fract / 65536.0};
  };
  std::vector<OutlineRecord> out;
  size_t at = 0;
  while (at + sizeof(TTPOLYGONHEADER) <= bytes.size()) {
    TTPOLYGONHEADER h;
    std::memcpy(&h, bytes.data() + at, sizeof h);
    EXPECT_EQ(h.dwType, TT_POLYGON_TYPE);
    OutlineRecord p;
    p.start = fx(h.pfxStart);
    size_t c = at + sizeof h;
    while (c < at + h.cb) {
      WORD type, count;
      std::memcpy(&type, bytes.data() + c, 2);
      std::memcpy(&count, bytes.data() + c + 2, 2);
      std::vector<std::pair<double, double>> points;
      for (WORD i = 0; i < count; ++i) {
        POINTFX q;
        std::memcpy(&q, bytes.data() + c + 4 + 8 * i, 8);
        points.push_back(fx(q));
      }
      p.curves.push_back({type, points});
      c += 4 + 8 * size_t(count);
    }
    EXPECT_EQ(c, at + h.cb);
    out.push_back(p);
    at += h.cb;
  }
  EXPECT_EQ(at, bytes.size());
  return out;
}

TEST(GlyphOutline, NativeSplinesHoldFreeTypesPointsInOrder) {
  FreeTypeFace ft(PathOf("DejaVu Sans"));
  ASSERT_EQ(FT_Load_Char(ft.get(), 'g', FT_LOAD_NO_SCALE), 0);
  const FT_Outline& o = ft->glyph->outline;
  // At one pixel per font unit the record points are FreeType's points.
  FontCanvas c(10, 10, Font("DejaVu Sans", -ft->units_per_EM));
  GLYPHMETRICS gm{};
  const DWORD size = GetGlyphOutlineA(c.dc(), 'g', GGO_NATIVE, &gm, 0, nullptr, nullptr);
  ASSERT_NE(size, GDI_ERROR);
  std::vector<uint8_t> bytes(size);
  ASSERT_EQ(GetGlyphOutlineA(c.dc(), 'g', GGO_NATIVE, &gm, size, bytes.data(), nullptr), size);
  const std::vector<OutlineRecord> polygons = ReadRecords(bytes);
  ASSERT_EQ(polygons.size(), size_t(o.n_contours));
  int first = 0;
  for (int k = 0; k < o.n_contours; ++k) {
    const int n = o.contours[k] - first + 1;
    int on = 0;
    while (FT_CURVE_TAG(o.tags[first + on]) != FT_CURVE_TAG_ON) ++on;
    std::vector<std::pair<double, double>> expected;
    for (int i = 1; i <= n; ++i) {
      const FT_Vector& v = o.points[first + (on + i) % n];
      expected.push_back({double(v.x), double(v.y)});
    }
    std::vector<std::pair<double, double>> got;
    for (const auto& [type, points] : polygons[size_t(k)].curves) {
      EXPECT_TRUE(type == TT_PRIM_LINE || type == TT_PRIM_QSPLINE);
      got.insert(got.end(), points.begin(), points.end());
    }
    EXPECT_EQ(polygons[size_t(k)].start,
              (std::pair<double, double>{double(o.points[first + on].x), double(o.points[first + on].y)}));
    EXPECT_EQ(got, expected) << "contour " << k;
    first = o.contours[k] + 1;
  }
  FT_BBox box;
  FT_Outline_Get_CBox(&o, &box);
  EXPECT_EQ(gm.gmBlackBoxX, UINT(box.xMax - box.xMin));
  EXPECT_EQ(gm.gmBlackBoxY, UINT(box.yMax - box.yMin));
  EXPECT_EQ(gm.gmptGlyphOrigin.x, box.xMin);
  EXPECT_EQ(gm.gmptGlyphOrigin.y, box.yMax);
  EXPECT_EQ(gm.gmCellIncX, ft->glyph->advance.x);

  // Bezier form: cubic pieces ending on the same on-curve points.
  const DWORD bezierSize = GetGlyphOutlineA(c.dc(), 'g', GGO_BEZIER, &gm, 0, nullptr, nullptr);
  std::vector<uint8_t> bezier(bezierSize);
  GetGlyphOutlineA(c.dc(), 'g', GGO_BEZIER, &gm, bezierSize, bezier.data(), nullptr);
  const std::vector<OutlineRecord> cubic = ReadRecords(bezier);
  ASSERT_EQ(cubic.size(), polygons.size());
  for (const OutlineRecord& p : cubic) {
    for (const auto& [type, points] : p.curves) {
      EXPECT_TRUE(type == TT_PRIM_LINE || (type == TT_PRIM_CSPLINE && points.size() % 3 == 0));
    }
  }
  // A Type 1 face's native outline is cubic; a scaling matrix doubles x.
  FontCanvas type1(10, 10, Font("Nimbus Sans", -1000));
  const MAT2 wide{{0, 2}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS plain{}, doubled{};
  GetGlyphOutlineA(type1.dc(), 'o', GGO_METRICS, &plain, 0, nullptr, nullptr);
  const DWORD t1 = GetGlyphOutlineA(type1.dc(), 'o', GGO_NATIVE, &doubled, 0, nullptr, &wide);
  std::vector<uint8_t> t1bytes(t1);
  GetGlyphOutlineA(type1.dc(), 'o', GGO_NATIVE, &doubled, t1, t1bytes.data(), &wide);
  bool anyCubic = false;
  for (const OutlineRecord& p : ReadRecords(t1bytes)) {
    for (const auto& curve : p.curves) anyCubic |= curve.first == TT_PRIM_CSPLINE;
  }
  EXPECT_TRUE(anyCubic);
  EXPECT_NEAR(doubled.gmBlackBoxX, 2.0 * plain.gmBlackBoxX, 2.0);
  EXPECT_EQ(doubled.gmCellIncX, 2 * plain.gmCellIncX);
  EXPECT_EQ(GetGlyphOutlineA(c.dc(), 'g', GGO_NATIVE, &gm, 4, bytes.data(), nullptr), GDI_ERROR);  // too small
}

TEST(FontEnumeration, TellsWhetherAFamilyHasARealBoldFace) {
  struct Found {
    std::vector<std::string> styles;
    std::vector<DWORD> types;
  };
  auto collect = [](const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM data) -> int {
    auto* found = reinterpret_cast<Found*>(data);
    const auto* e = reinterpret_cast<const ENUMLOGFONTEXA*>(font);
    found->styles.push_back(reinterpret_cast<const char*>(e->elfStyle));
    found->types.push_back(type);
    return 1;
  };
  FontCanvas c(10, 10, Font("DejaVu Sans", -16));
  auto enumerate = [&](const char* face, BYTE charSet) {
    Found found;
    LOGFONTA f = Font(face, 0, 0, charSet);
    EnumFontFamiliesExA(c.dc(), &f, collect, reinterpret_cast<LPARAM>(&found), 0);
    return found;
  };
  const Found dejavu = enumerate("DejaVu Sans", DEFAULT_CHARSET);
  EXPECT_NE(std::find(dejavu.styles.begin(), dejavu.styles.end(), "Bold"), dejavu.styles.end());
  EXPECT_EQ(dejavu.types.front(), TRUETYPE_FONTTYPE);
  const Found ipa = enumerate("IPAGothic", DEFAULT_CHARSET);
  ASSERT_EQ(ipa.styles.size(), 1u);
  EXPECT_EQ(ipa.styles[0].find("Bold"), std::string::npos);
  const Found nimbus = enumerate("Nimbus Sans", DEFAULT_CHARSET);
  EXPECT_EQ(nimbus.styles.size(), 4u);
  EXPECT_EQ(nimbus.types.front(), 0u);  // Type 1: not TrueType
  EXPECT_TRUE(enumerate("Nimbus Sans", SHIFTJIS_CHARSET).styles.empty());
  // Every family once; the walk stops when the procedure answers 0.
  const Found all = enumerate("", DEFAULT_CHARSET);
  EXPECT_GE(all.styles.size(), 16u);
  int calls = 0;
  LOGFONTA any = Font("", 0, 0, DEFAULT_CHARSET);
  const int answer = EnumFontFamiliesExA(
      c.dc(), &any,
      [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM data) -> int {
        return ++*reinterpret_cast<int*>(data) < 2 ? 1 : 0;
      },
      reinterpret_cast<LPARAM>(&calls), 0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(answer, 0);
}

TEST(FontText, DoubleByteTextIsReadAsCodePage932) {
  FontCanvas c(10, 10, Font("IPAGothic", -16, FW_NORMAL, SHIFTJIS_CHARSET));
  const std::optional<ResolvedFont> font = ResolveDCFont(c.dc());
  ASSERT_TRUE(font);
  // Hiragana A is 82 A0 in code page 932: one full-width character.
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "\x82\xA0", 2, &size));
  const FontFace& face = *font->face;
  EXPECT_EQ(size.cx, std::lround(face.Advance(face.GlyphIndex(0x3042)) * 16.0 / face.UnitsPerEm()));
  EXPECT_EQ(size.cx, 16);
  GLYPHMETRICS gm{};
  EXPECT_NE(GetGlyphOutlineA(c.dc(), 0x82A0, GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
  EXPECT_EQ(gm.gmCellIncX, 16);
}

// The Symbol face's bytes are drawn as the glyphs its own encoding puts
// there, which are the glyphs its names give the characters the host's
// table says the bytes stand for; its text measures by those glyphs.
TEST(FontText, SymbolFaceBytesAreTheSymbolsOfItsEncoding) {
  const std::optional<FaceLocation> location = LocateFace("Standard Symbols PS", false, false);
  if (!location) GTEST_SKIP() << "the Symbol face is not installed";
  const std::shared_ptr<FontFace> face = FontFace::Open(*location);
  ASSERT_TRUE(face);
  EXPECT_TRUE(IsSymbolFamily("Standard Symbols PS"));
  EXPECT_FALSE(IsSymbolFamily("Nimbus Roman"));
  int named = 0;
  for (int byte = 0x20; byte < 0x100; ++byte) {
    const char16_t character = SymbolCharacterOf(BYTE(byte));
    if (character == 0) continue;
    const uint32_t glyph = face->GlyphIndex(SymbolCodePoint(*face, uint8_t(byte)));
    EXPECT_NE(glyph, 0u) << std::hex << byte;
    // The private-use pieces of brackets have no name FreeType reads.
    if (const uint32_t byName = face->GlyphIndex(character); byName != 0 || character < 0xE000) {
      EXPECT_EQ(glyph, byName) << std::hex << byte;
      ++named;
    }
  }
  EXPECT_GT(named, 160);
  FontCanvas c(10, 10, Font("Standard Symbols PS", -1000));
  SIZE minus{};
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "-", 1, &minus));
  EXPECT_EQ(minus.cx, std::lround(face->Advance(face->GlyphIndex(0x2212)) * 1000.0 / face->UnitsPerEm()));
}

TEST(FontText, DrawsDarkPixelsWhereTheTextIs) {
  FontCanvas c(220, 48, Font("DejaVu Sans", -24));
  SetBkMode(c.dc(), TRANSPARENT);
  SetTextColor(c.dc(), RGB(0, 0, 0));
  EXPECT_EQ(c.InkBox().right, 0);  // nothing yet
  ASSERT_TRUE(TextOutA(c.dc(), 10, 8, "Lumaro gq", 9));
  SIZE size{};
  GetTextExtentPoint32A(c.dc(), "Lumaro gq", 9, &size);
  TEXTMETRICA tm{};
  GetTextMetricsA(c.dc(), &tm);
  const RECT ink = c.InkBox();
  // Inside the cell the text's extent gives, and filling most of it.
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.left, 13);  // "L" starts close to the pen
  EXPECT_LE(ink.right, 10 + size.cx);
  EXPECT_GE(ink.right, 10 + size.cx - 4);
  EXPECT_GE(ink.top, 8);
  EXPECT_LE(ink.bottom, 8 + tm.tmHeight);
  EXPECT_GT(ink.bottom, 8 + tm.tmAscent);  // descenders of g and q
  EXPECT_EQ(GetPixel(c.dc(), 150, 40 + 5), kWhite);
  const char* out = std::getenv("LUMARO_SNAPSHOT_DIR");
  const std::string dir = out != nullptr ? out : std::filesystem::temp_directory_path().string();
  EXPECT_TRUE(SaveDCPng(c.dc(), (dir + "/fonts_text.png").c_str()));

  // Opaque background, centred and baseline alignment, an opaque rectangle.
  FontCanvas d(220, 48, Font("DejaVu Serif", -20));
  SetBkColor(d.dc(), RGB(0, 0, 255));
  SetTextAlign(d.dc(), TA_CENTER | TA_BASELINE);
  TextOutA(d.dc(), 110, 30, "Ab", 2);
  GetTextExtentPoint32A(d.dc(), "Ab", 2, &size);
  GetTextMetricsA(d.dc(), &tm);
  EXPECT_EQ(GetPixel(d.dc(), 110 - size.cx / 2, 30 - tm.tmAscent), RGB(0, 0, 255));  // the cell's corner
  EXPECT_EQ(GetPixel(d.dc(), 110 - size.cx / 2 - 1, 30), kWhite);
  FontCanvas e(120, 30, Font("DejaVu Serif", -20));
  SetBkColor(e.dc(), RGB(0, 0, 255));
  RECT box{0, 0, 40, 20};
  ExtTextOutA(e.dc(), 2, 2, ETO_OPAQUE | ETO_CLIPPED, &box, "Wide text", 9, nullptr);
  EXPECT_EQ(GetPixel(e.dc(), 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(e.dc(), 39, 0), RGB(0, 0, 255));
  const RECT clipped = e.InkBox();
  EXPECT_EQ(clipped.right, 40);  // neither text nor background beyond the rectangle
  EXPECT_EQ(clipped.bottom, 20);

  // DrawTextA measures with the same advances.
  RECT calc{0, 0, 0, 0};
  TEXTMETRICA ctm{};
  GetTextMetricsA(c.dc(), &ctm);
  EXPECT_EQ(DrawTextA(c.dc(), "two\nlines", -1, &calc, DT_CALCRECT), 2 * ctm.tmHeight);
  SIZE lines{};
  GetTextExtentPoint32A(c.dc(), "lines", 5, &lines);
  EXPECT_EQ(calc.right, lines.cx);
}

// The dialog faces' bitmap strikes, one face of the file each.
constexpr const char* kDialogStrikes = "/usr/share/wine/fonts/sserife.fon";

TEST(DialogFace, DialogFaceNamesTakeTheNearestStrikeOrTheOutlineFace) {
  struct Case {
    const char* asked;
    LONG height, weight;
    BYTE italic;
    const char* face;
    LONG cell;  // 0: an outline face, its cell not checked
  };
  const Case cases[] = {
      {"MS Sans Serif", 13, FW_NORMAL, 0, "MS Sans Serif", 13},  // a cell of 13 pixels: 8 points
      {"MS Shell Dlg", -11, FW_NORMAL, 0, "MS Sans Serif", 13},  // the same strike by its em
      {"ms shell dlg 2", -13, FW_NORMAL, 0, "MS Sans Serif", 16},
      {"System", 16, FW_NORMAL, 0, "MS Sans Serif", 16},
      {"Helv", -16, FW_NORMAL, 0, "MS Sans Serif", 20},
      {"MS Sans Serif", -12, FW_NORMAL, 0, "MS Sans Serif", 13},  // between two strikes: the smaller
      {"MS Sans Serif", 21, FW_NORMAL, 0, "MS Sans Serif", 20},   // a pixel off the strike
      {"MS Sans Serif", -24, FW_NORMAL, 0, "Tahoma", 0},          // no strike of that size
      {"MS Sans Serif", -11, FW_BOLD, 0, "Tahoma", 0},            // no bold strike
      {"Tahoma", -11, FW_NORMAL, 0, "Tahoma", 0},
      {"MS Sans Serif", -11, FW_NORMAL, 1, "DejaVu Sans", 0},  // neither face has an italic
      {"Arial", -11, FW_NORMAL, 0, "DejaVu Sans", 0},          // a document face: unchanged
  };
  for (const Case& c : cases) {
    LOGFONTA logical = Font(c.asked, c.height, c.weight);
    logical.lfItalic = c.italic;
    FontCanvas canvas(10, 10, logical);
    char face[64] = {};
    GetTextFaceA(canvas.dc(), sizeof face, face);
    EXPECT_STREQ(face, c.face) << c.asked << " " << c.height;
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
    const bool bitmap = (tm.tmPitchAndFamily & TMPF_VECTOR) == 0;
    EXPECT_EQ(bitmap, c.cell != 0) << c.asked << " " << c.height;
    if (c.cell != 0) {
      EXPECT_EQ(tm.tmHeight, c.cell) << c.asked << " " << c.height;
    }
    EXPECT_EQ(tm.tmWeight >= 600, c.weight >= 600) << c.asked << " " << c.height;
    GLYPHMETRICS gm{};
    EXPECT_EQ(GetGlyphOutlineA(canvas.dc(), 'A', GGO_METRICS, &gm, 0, nullptr, nullptr) == GDI_ERROR, bitmap)
        << c.asked;  // a bitmap face has no outlines
  }
  // Dialogs are laid out in the units of the 8-point strike, as on the
  // platform: 6 pixels across and 13 down.
  EXPECT_EQ(LOWORD(GetDialogBaseUnits()), 6);
  EXPECT_EQ(HIWORD(GetDialogBaseUnits()), 13);
}

TEST(DialogFace, TheStrikeDrawsFreeTypesBitmapsAtTheAdvancesItMeasures) {
  FreeTypeFace ft(kDialogStrikes, 0);
  ASSERT_NE(ft.get(), nullptr);
  ASSERT_GT(ft->num_charmaps, 0);
  FT_Set_Charmap(ft.get(), ft->charmaps[0]);  // the code page's bytes
  ASSERT_EQ(FT_Select_Size(ft.get(), 0), 0);
  const int ascent = int(ft->size->metrics.ascender / 64);
  // Labels the templates hold, accented letters and the degree sign of code
  // page 1252 among them.
  for (const char* text : {"Cancel", "Max Colors:", "Fade within",
                           "Gr\xF6\xDF"
                           "e 25\xB0 \x80"}) {
    constexpr int kLeft = 3, kTop = 2;
    FontCanvas c(120, 20, Font("MS Sans Serif", 13));
    SetBkMode(c.dc(), TRANSPARENT);
    ASSERT_TRUE(TextOutA(c.dc(), kLeft, kTop, text, int(std::strlen(text))));
    // The picture FreeType gives: each glyph's bitmap at the pen, the pen
    // moved by the glyph's advance.
    std::vector<bool> expected(120 * 20, false);
    int pen = kLeft;
    for (const char* p = text; *p != '\0'; ++p) {
      const FT_UInt glyph = FT_Get_Char_Index(ft.get(), FT_ULong(uint8_t(*p)));
      ASSERT_NE(glyph, 0u) << text;
      ASSERT_EQ(FT_Load_Glyph(ft.get(), glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
      const FT_Bitmap& b = ft->glyph->bitmap;
      for (unsigned y = 0; y < b.rows; ++y) {
        for (unsigned x = 0; x < b.width; ++x) {
          if ((b.buffer[y * unsigned(b.pitch) + x / 8] & (0x80 >> (x % 8))) == 0) continue;
          const int px = pen + ft->glyph->bitmap_left + int(x), py = kTop + ascent - ft->glyph->bitmap_top + int(y);
          if (px >= 0 && px < 120 && py >= 0 && py < 20) expected[size_t(py) * 120 + size_t(px)] = true;
        }
      }
      pen += int(ft->glyph->advance.x / 64);
    }
    int wrong = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 120; ++x) wrong += (GetPixel(c.dc(), x, y) != kWhite) != expected[size_t(y) * 120 + x];
    }
    EXPECT_EQ(wrong, 0) << text;
    // Measuring answers the same advances, whichever call measures.
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), text, int(std::strlen(text)), &size));
    EXPECT_EQ(size.cx, pen - kLeft) << text;
    EXPECT_EQ(size.cy, 13);
    RECT calc{0, 0, 0, 0};
    DrawTextA(c.dc(), text, -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(calc.right, size.cx) << text;
  }
}

// A document's font program: its characters find the glyphs the document
// maps them to (not the program's own map), at the document's widths where
// it gives them, in lines as tall as its stand-in's; the GDI calls, which
// need a face's file, take the stand-in.
TEST(DocumentFaces, DrawTheDocumentsGlyphsAndLeaveFilesToTheStandIn) {
  const std::string serifPath = PathOf("DejaVu Serif");
  const std::shared_ptr<FontFace> serif = FontFace::Open(serifPath);
  ASSERT_NE(serif, nullptr);
  const uint32_t b = serif->GlyphIndex('B'), c = serif->GlyphIndex('C');
  DocumentFace document;
  document.family = "Nimbus Sans ABCDEF Serif Test";
  document.standIn = "Nimbus Sans";
  document.program = FileBytes(serifPath);
  document.glyphs = {{'A', b}, {'C', c}};
  document.advances = {{b, 0.75}};
  const std::optional<FaceLocation> location = AddDocumentFace(document);
  ASSERT_TRUE(location);
  EXPECT_FALSE(std::filesystem::exists(location->path));
  ASSERT_TRUE(DocumentFaceOf("nimbus sans abcdef serif test"));
  EXPECT_EQ(DocumentFaceOf("nimbus sans abcdef serif test")->path, location->path);
  EXPECT_EQ(DocumentFaceStandIn(document.family), "Nimbus Sans");
  EXPECT_FALSE(DocumentFaceOf("Nimbus Sans"));

  const std::shared_ptr<FontFace> face = FontFace::Open(*location);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->GlyphIndex('A'), b);
  EXPECT_EQ(face->GlyphIndex('B'), 0u);
  EXPECT_EQ(face->Advance(b), std::lround(0.75 * serif->UnitsPerEm()));
  EXPECT_EQ(face->Advance(c), serif->Advance(c));
  EXPECT_EQ(face->Outline(b, 100).size(), serif->Outline(b, 100).size());
  // Its lines are the stand-in's, in the program's units.
  const std::shared_ptr<FontFace> standIn = FontFace::Open(PathOf("Nimbus Sans"));
  ASSERT_NE(standIn, nullptr);
  const double units = double(serif->UnitsPerEm()) / standIn->UnitsPerEm();
  EXPECT_NE(serif->Ascent(), std::lround(standIn->Ascent() * units));
  EXPECT_EQ(face->Ascent(), std::lround(standIn->Ascent() * units));
  EXPECT_EQ(face->Descent(), std::lround(standIn->Descent() * units));

  // A family taken, by a document or installed, and a program FreeType
  // cannot read are refused.
  EXPECT_FALSE(AddDocumentFace(document));
  DocumentFace installed = document;
  installed.family = "DejaVu Sans";
  EXPECT_FALSE(AddDocumentFace(installed));
  DocumentFace damaged = document;
  damaged.family = "Nimbus Sans Damaged Test";
  damaged.program = {0, 1, 0, 0, 9, 9};
  EXPECT_FALSE(AddDocumentFace(damaged));
  EXPECT_FALSE(DocumentFaceOf(damaged.family));

  const std::optional<ResolvedFont> resolved = ResolveFont(Font(document.family.c_str(), -12));
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->location.path, PathOf("Nimbus Sans"));
}

}  // namespace
}  // namespace platform

// Font names read from the font files themselves: a TrueType face's `name`
// table, a Type 1 font's metrics and outline files, and the fallbacks, on
// real fonts checked against fontconfig and fontTools, and on files that are
// cut or point outside themselves.
#include "exportkit/font_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/fonts.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "platform/gdi.h"
#include "shell/module_globals.h"

namespace lm::exportkit {
namespace {

constexpr char kDejaVuBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr char kNimbusSans[] = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

class FontNamesTest : public ::testing::Test {
 protected:
  FontNamesTest() {
    ModuleHostProcs = &modules.host().procs();
    ModuleHostGlobals = &modules.host().globals();
    modules.host().fonts().SetType1CacheFolder(folder.path() / "type1");
  }
  ~FontNamesTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  std::string Name(int16_t font, int16_t style) {
    char name[64] = "unchanged";
    EXPECT_NE(GetFontFaceNameOf(font, style, name, sizeof name), 0) << font;
    return name;
  }
  std::string File(const char* name, const std::string& bytes) {
    const std::string path = (folder.path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string Python(const std::string& code) {
    int status = 0;
    const std::string out = testing::RunCommand(std::string(LUMARO_PYTHON) + " -c \"" + code + "\"", &status);
    EXPECT_EQ(status, 0) << out;
    return Trimmed(out);
  }

  testing::ModuleHost modules;
  testing::TempFolder folder;
};

TEST_F(FontNamesTest, TrueTypeFacesAreNamedByTheFamilyOfTheirNameTable) {
  const std::string fcFamily =
      Trimmed(testing::RunCommand(std::string("fc-scan --format '%{family[0]}' ") + kDejaVuBold));
  const std::string toolsFamily = Python(std::string("from fontTools.ttLib import TTFont; print(TTFont('") +
                                         kDejaVuBold + "')['name'].getName(1, 3, 1, 1033))");
  ASSERT_EQ(fcFamily, "DejaVu Sans");
  EXPECT_EQ(toolsFamily, fcFamily);
  EXPECT_EQ(Name(host::kFontDejaVuSans, 0), fcFamily);
  EXPECT_EQ(Name(host::kFontDejaVuSans, 1), fcFamily);  // the bold face: no style word
  // Names are cut to the room given and always terminated.
  char small[6];
  ASSERT_NE(GetFontFaceNameOf(host::kFontDejaVuSans, 0, small, sizeof small), 0);
  EXPECT_STREQ(small, "DejaV");
}

TEST_F(FontNamesTest, AType1FontIsNamedByItsMetricsThenByItsOutlineFile) {
  const std::string family = Trimmed(testing::RunCommand(std::string("fc-scan --format '%{family}' ") + kNimbusSans));
  const std::string postScript =
      Trimmed(testing::RunCommand(std::string("fc-scan --format '%{postscriptname}' ") + kNimbusSans));
  const std::string toolsFamily = Python(std::string("from fontTools.t1Lib import T1Font; f = T1Font('") + kNimbusSans +
                                         "'); f.parse(); print(f.font['FontInfo']['FamilyName'])");
  ASSERT_EQ(family, "Nimbus Sans");
  EXPECT_EQ(toolsFamily, family);
  char name[256];
  ASSERT_EQ(ReadOutlineFamilyName(kNimbusSans, name, sizeof name), 1);
  EXPECT_EQ(name, family);
  // Through the host's files: the metrics file's PostScript name wins.
  EXPECT_EQ(Name(4, 0), postScript);
  FontFileRecord record{};
  std::snprintf(record.name, sizeof record.name, "Nimbus Sans");
  StyledFontFiles files{};
  ASSERT_EQ(FindStyledFontFiles(record, &files), 1);
  char face[256] = {}, ps[256] = {};
  ASSERT_EQ(ReadMetricsNames(files.metricsFile, face, ps, 255), 1);
  EXPECT_EQ(ps, postScript);
  ASSERT_EQ(ReadOutlineFamilyName(files.fontFile, name, sizeof name), 1);  // the segmented copy
  EXPECT_EQ(name, family);
  // A bold request whose face is not there tries no other style; a plain one does.
  std::snprintf(record.name, sizeof record.name, "Standard Symbols PS");
  record.style = 2;
  EXPECT_EQ(FindStyledFontFiles(record, &files), 0);
  record.style = 0;
  EXPECT_EQ(FindStyledFontFiles(record, &files), 1);
  EXPECT_EQ(record.style, 0);
}

TEST_F(FontNamesTest, OutlineFilesGiveTheFamilyOnlyFromTheClearText) {
  struct Case {
    const char* bytes;
    const char* name;  // null: no name
  } cases[] = {
      {"%!PS\n/FontName /X def\n/FamilyName (  Spaced Name  ) def\n", "Spaced Name"},
      {"%!PS\r\n\r\n/FamilyName (Tab\tKept) readonly def\r\n", "Tab\tKept"},
      {"%!PS\nno slash lines\nat all\n", nullptr},
      {"%!PS\n/FontName /X def\ncurrentfile eexec\n/FamilyName (Hidden) def\n", nullptr},
      {"%!PS\n/FamilyName (Unclosed def\n", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::string path = File("outline.t1", c.bytes);
    char name[256] = "x";
    EXPECT_EQ(ReadOutlineFamilyName(path.c_str(), name, sizeof name), c.name ? 1 : 0) << c.bytes;
    EXPECT_STREQ(name, c.name ? c.name : "") << c.bytes;
  }
  char name[8] = "x";
  EXPECT_EQ(ReadOutlineFamilyName((folder.path() / "none.t1").c_str(), name, sizeof name), 0);
}

TEST_F(FontNamesTest, MetricsNamesAreReadOnlyWhereTheFileHoldsThem) {
  auto metrics = [](size_t size, uint32_t face, uint32_t driver) {
    std::string bytes(size, '\0');
    for (int i = 0; i < 4 && size >= 147; ++i) {
      bytes[size_t(105 + i)] = char(face >> (8 * i));
      bytes[size_t(139 + i)] = char(driver >> (8 * i));
    }
    return bytes;
  };
  std::string good = metrics(400, 200, 300);
  good.replace(200, 6, "Face A");
  good.replace(300, 8, "PS-Name1");
  char face[256], ps[256];
  std::string path = File("good.pfm", good);
  ASSERT_EQ(ReadMetricsNames(path.c_str(), face, ps, 255), 1);
  EXPECT_STREQ(face, "Face A");
  EXPECT_STREQ(ps, "PS-Name1");
  // A name offset less than 80 bytes before the end gives no name for it.
  path = File("late.pfm", metrics(400, 200, 330));
  ASSERT_EQ(ReadMetricsNames(path.c_str(), face, ps, 255), 1);
  EXPECT_STREQ(ps, "");
  path = File("outside.pfm", metrics(400, 0xFFFFFF00u, 0x7FFFFFFFu));
  ASSERT_EQ(ReadMetricsNames(path.c_str(), face, ps, 255), 1);
  EXPECT_STREQ(face, "");
  EXPECT_STREQ(ps, "");
  // A file shorter than its header names nothing.
  path = File("short.pfm", metrics(146, 0, 0));
  EXPECT_EQ(ReadMetricsNames(path.c_str(), face, ps, 255), 0);
}

TEST_F(FontNamesTest, NameRecordsAreSoughtInTheirOrderAndReadInsideTheStorage) {
  // "Fam" in UTF-16BE with a character above 255 (U+0141) taken by its low byte.
  const uint8_t storage[] = {0, 'F', 0, 'a', 0x01, 0x41, 0, 'X', 0, 0};
  struct Case {
    std::vector<NameRecord> records;
    const char* name;
  } cases[] = {
      {{{3, 1, 1033, 1, 6, 0}}, "Fa\x41"},
      {{{1, 0, 0, 1, 2, 6}, {3, 1, 1033, 2, 2, 6}, {3, 1, 1033, 1, 4, 0}}, "Fa"},
      {{{3, 1, 1031, 1, 6, 0}, {3, 1, 1036, 1, 6, 0}}, nullptr},  // other languages only
      {{{3, 1, 1033, 2, 2, 0}, {3, 1, 1031, 1, 6, 0}}, nullptr},  // the language ends first
      {{{3, 1, 1033, 1, 12, 0}}, nullptr},                        // past the storage
      {{{3, 1, 1033, 1, 2, 0xFFFF}}, nullptr},
  };
  for (const Case& c : cases) {
    char out[64] = "x";
    EXPECT_EQ(FindNameRecord(out, 63, 3, 1, c.records.data(), storage, 8, c.records.size()), c.name ? 1 : 0);
    EXPECT_STREQ(out, c.name ? c.name : "");
  }
}

TEST_F(FontNamesTest, TextLinesEndAtAnyLineEndAndLongOnesAreCut) {
  const std::string path = File("lines.txt", std::string(300, 'a') + "\r\n\r\nsecond\n\xFFthird");
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char line[256];
  ReadTextLine(file, line, sizeof line);
  EXPECT_EQ(std::string(line), std::string(255, 'a'));
  ReadTextLine(file, line, sizeof line);
  EXPECT_STREQ(line, "second");
  ReadTextLine(file, line, sizeof line);
  EXPECT_STREQ(line, "");  // 0xFF ends it as the end of the file does
  ReadTextLine(file, line, sizeof line);
  EXPECT_STREQ(line, "third");
  ReadTextLine(file, line, sizeof line);
  EXPECT_STREQ(line, "");
  std::fclose(file);
}

TEST_F(FontNamesTest, WithoutTheNameTableTheSystemsNamesAndTheHostsNameServe) {
  // The script word's bit 1 keeps the name table out: the outline metrics name it.
  ModuleHostGlobals->hostContext->drawState->scriptWord = 2;
  EXPECT_EQ(Name(host::kFontDejaVuSans, 0), "DejaVu Sans");
  ModuleHostGlobals->hostContext->drawState->scriptWord = 0;
  // No device context: the host's own name.
  char name[64];
  ASSERT_EQ(GetFontNameFallback(host::kFontDejaVuSans, nullptr, name, sizeof name), 1);
  EXPECT_STREQ(name, "DejaVu Sans");
  EXPECT_EQ(GetFontNameFallback(999, nullptr, name, sizeof name), 0);
  EXPECT_STREQ(name, "");
}

TEST_F(FontNamesTest, OnlyTheFaceNamedExactlySymbolIsNamedWithoutItsNameTable) {
  // The platform maps faces it does not have to one it has: every name but
  // "Symbol" comes from that face's name table.
  struct Case {
    const char* face;
    const char* name;
  } cases[] = {{"Symbol", "Symbol"}, {"Symbolic", "DejaVu Sans"}, {"symbol", "DejaVu Sans"}, {"Symbo", "DejaVu Sans"}};
  for (const Case& c : cases) {
    platform::LOGFONTA logical{};
    logical.lfHeight = -12;
    std::snprintf(logical.lfFaceName, sizeof logical.lfFaceName, "%s", c.face);
    platform::HDC dc = platform::CreateCompatibleDC(nullptr);
    platform::HFONT font = platform::CreateFontIndirectA(&logical);
    ASSERT_NE(font, nullptr) << c.face;
    platform::HGDIOBJ old = platform::SelectObject(dc, font);
    char name[64] = "unchanged";
    EXPECT_EQ(GetTrueTypeFaceName(dc, name, sizeof name), 1) << c.face;
    EXPECT_STREQ(name, c.name) << c.face;
    // Cut to the room given like every other name.
    char small[4];
    if (std::string(c.face) == "Symbol") {
      EXPECT_EQ(GetTrueTypeFaceName(dc, small, sizeof small), 1);
      EXPECT_STREQ(small, "Sym");
    }
    platform::SelectObject(dc, old);
    platform::DeleteObject(font);
    platform::DeleteDC(dc);
  }
}

TEST_F(FontNamesTest, NameTablesThatAreCutOrPointOutsideThemselvesNameNothing) {
  const std::string table = Python(std::string("from fontTools.ttLib import TTFont; print(TTFont('") + kDejaVuBold +
                                   "').reader['name'].hex())");
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < table.size(); i += 2) bytes.push_back(uint8_t(std::stoi(table.substr(i, 2), nullptr, 16)));
  char name[256];
  ASSERT_EQ(ReadFamilyFromNameTable(bytes.data(), bytes.size(), name, sizeof name), 1);
  EXPECT_STREQ(name, "DejaVu Sans");
  // Each cut is a copy of only its own bytes, so that the sanitizer sees any
  // read past them.
  auto named = [](std::vector<uint8_t> cut) {
    char out[256] = "x";
    const int32_t found = ReadFamilyFromNameTable(cut.data(), cut.size(), out, sizeof out);
    return found != 0 ? std::string(out) : std::string("(none)");
  };
  const size_t count = size_t(bytes[2]) << 8 | bytes[3];
  const size_t storage = size_t(bytes[4]) << 8 | bytes[5];
  EXPECT_EQ(named({bytes.begin(), bytes.begin() + 5}), "(none)");                         // no header
  EXPECT_EQ(named({bytes.begin(), bytes.begin() + long(6 + 12 * count - 1)}), "(none)");  // records cut
  EXPECT_EQ(named({bytes.begin(), bytes.begin() + long(storage + 2)}), "(none)");         // text cut
  std::vector<uint8_t> outside = bytes;
  outside[4] = outside[5] = 0xFF;  // the storage beyond the table
  EXPECT_EQ(named(outside), "(none)");
  std::vector<uint8_t> many = bytes;
  many[2] = many[3] = 0xFF;  // more records than the table holds
  EXPECT_EQ(named(many), "(none)");
}

}  // namespace
}  // namespace lm::exportkit

// Type 1 programs for embedding: subset or whole font by the count of used
// codes, the subroutines and glyphs kept, the rebuilt encoding, the /UniqueID
// lines, the lengths; and fontTools' t1Lib reading what we embed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/host.h"
#include "host/type1_cache.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "shell/module_globals.h"
#include "type1/type1_embed.h"
#include "type1_fixtures.h"

namespace lm::docpress {
namespace {

using testing::FontSpec;

UsedCodeSet Codes(const std::string& text) {
  UsedCodeSet used;
  for (char c : text) used.Add(uint8_t(c));
  return used;
}

struct Built {
  bool ok = false;
  Type1Program program;
  std::string clear, rest;  // the rest decrypted, without its lead bytes
};

Built Build(const FontSpec& spec, const UsedCodeSet& used, const std::vector<std::string>* charset = nullptr) {
  const auto font = testing::MakeType1Font(spec);
  const Type1Decoded d = DecodeType1Bytes(font.data(), font.size());
  Built b;
  b.ok = BuildType1Program(d, used, charset, "ABCDEF+Test-Font", &b.program);
  if (!b.ok) return b;
  const std::string all(b.program.bytes.begin(), b.program.bytes.end());
  b.clear = all.substr(0, b.program.clearLength);
  b.rest = testing::EexecDecrypt(all.substr(b.program.clearLength));
  return b;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Type1EmbedTest, SubsetOrWholeByUsedCodes) {
  UsedCodeSet two_hundred, two_hundred_one;
  for (int c = 1; c <= 200; ++c) two_hundred.Add(uint8_t(c));
  two_hundred_one = two_hundred;
  two_hundred_one.Add(201);
  const Built subset = Build({}, two_hundred), whole = Build({}, two_hundred_one);
  ASSERT_TRUE(subset.ok && whole.ok);
  EXPECT_TRUE(subset.program.subset);
  EXPECT_FALSE(whole.program.subset);
  EXPECT_NE(whole.rest.find("/Euro"), std::string::npos);
  EXPECT_NE(whole.clear.find("/FontName /ABCDEF+Test-Font def"), std::string::npos);
  EXPECT_NE(whole.clear.find("/FullName (ABCDEF+Test-Font) readonly def"), std::string::npos);
}

TEST(Type1EmbedTest, GlyphsAndSubroutinesKept) {
  // 'A' uses subroutine 5 when there is one; 'B' (not used) the last one.
  struct Case {
    int subrs;
    size_t blanked;  // subroutines written as the empty one
  } cases[] = {{3, 0}, {30, 0}, {31, 25}};
  for (const Case& c : cases) {
    FontSpec spec;
    spec.subrs = c.subrs;
    const Built b = Build(spec, Codes("A"));
    ASSERT_TRUE(b.ok) << c.subrs;
    EXPECT_EQ(b.program.glyphs, (std::vector<std::string>{".notdef", "A"})) << c.subrs;
    EXPECT_EQ(Count(b.rest, " 5 RD "), c.blanked) << c.subrs;
    EXPECT_EQ(Count(b.rest, " NP\n"), size_t(c.subrs)) << c.subrs;
    EXPECT_NE(b.rest.find("/CharStrings 2 dict dup begin"), std::string::npos) << c.subrs;
    EXPECT_NE(b.rest.find("mark currentfile closefile"), std::string::npos) << c.subrs;
  }
}

TEST(Type1EmbedTest, AccentedGlyphKeepsItsParts) {
  // StandardEncoding has no glyph at 0xC1 but acute; with the Windows names
  // the code is Aacute, a seac of A and acute.
  const std::vector<std::string> names = BuildCharsetGlyphNames(0);
  ASSERT_EQ(names.size(), 257u);
  EXPECT_EQ(names[65], "A");
  EXPECT_EQ(names[0x80], "Euro");
  const Built accented = Build({}, Codes("\xC1"), &names);
  ASSERT_TRUE(accented.ok);
  EXPECT_EQ(accented.program.glyphs, (std::vector<std::string>{".notdef", "Aacute", "A", "acute"}));
  // The clear part's StandardEncoding line stays.
  EXPECT_NE(accented.clear.find("/Encoding StandardEncoding def"), std::string::npos);
  const Built euro = Build({}, Codes("\x80"), &names);
  EXPECT_EQ(euro.program.glyphs, (std::vector<std::string>{".notdef", "Euro"}));
}

TEST(Type1EmbedTest, OwnEncodingRebuiltForTheUsedCodes) {
  FontSpec spec;
  spec.ownEncoding = true;
  const Built b = Build(spec, Codes("B"));
  ASSERT_TRUE(b.ok);
  EXPECT_NE(b.clear.find("/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\ndup 66 /B put\nreadonly def\n"),
            std::string::npos);
  EXPECT_EQ(b.clear.find("dup 65 /A put"), std::string::npos);
  EXPECT_EQ(b.program.glyphs, (std::vector<std::string>{".notdef", "B"}));
}

TEST(Type1EmbedTest, UniqueIdLinesAndLengths) {
  FontSpec both;
  both.clearUniqueId = true;
  FontSpec privateOnly;
  privateOnly.privateUniqueId = true;
  const Built a = Build(both, Codes("A")), p = Build(privateOnly, Codes("A"));
  ASSERT_TRUE(a.ok && p.ok);
  EXPECT_EQ(a.clear.find("/UniqueID"), std::string::npos);
  EXPECT_EQ(a.rest.find("/UniqueID"), std::string::npos);
  EXPECT_NE(p.rest.find("/UniqueID 4711 def"), std::string::npos);
  EXPECT_EQ(a.clear.find("%%VMusage"), std::string::npos);
  // Length2 (all but the clear part) counts the four lead bytes.
  EXPECT_EQ(a.program.bytes.size() - a.program.clearLength, a.rest.size() + 4);
}

TEST(Type1EmbedTest, SelfCallingSubroutineEmbedsTheWholeFont) {
  FontSpec spec;
  spec.selfCall = true;
  const Built b = Build(spec, Codes("A"));
  ASSERT_TRUE(b.ok);
  EXPECT_FALSE(b.program.subset);
}

TEST(Type1EmbedTest, BrokenFontsBuildNothing) {
  const auto good = testing::MakeType1Font({});
  Type1Decoded d = DecodeType1Bytes(good.data(), good.size());
  ASSERT_TRUE(d.hasIndex);
  const std::string text(d.bytes.begin(), d.bytes.end());
  struct Case {
    const char* what;
    const char* from;
    const char* to;
  } cases[] = {
      {"negative subroutine count", "/Subrs 5 array", "/Subrs -5 array"},
      {"subroutine count beyond the file", "/Subrs 5 array", "/Subrs 9999999 array"},
      {"fewer subroutines than declared", "/Subrs 5 array", "/Subrs 6 array"},
      {"charstring count beyond the file", "/CharStrings 6 dict", "/CharStrings 999999 dict"},
      {"charstring longer than the file", "/Euro ", "/Euro 99999999"},
  };
  for (const Case& c : cases) {
    std::string broken = text;
    const size_t at = broken.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.what;
    broken.replace(at, std::strlen(c.from), c.to);
    // Keep the index's positions valid: the same length.
    broken.resize(text.size());
    Type1Decoded b = d;
    b.bytes.assign(broken.begin(), broken.end());
    Type1Program program;
    UsedCodeSet used = Codes("AB");
    EXPECT_FALSE(BuildType1Program(b, used, nullptr, "X", &program) && program.subset) << c.what;
  }
}

// fontTools' t1Lib decrypts the subset of a sample face and finds exactly
// the kept charstrings.
TEST(Type1EmbedTest, SampleSubsetReadByFontTools) {
  const char* face = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
  if (!std::ifstream(face)) GTEST_SKIP() << "the sample Type 1 faces are not installed";
  host::Host host;
  ModuleHostProcs = &host.procs();
  ModuleHostGlobals = &host.globals();
  lm::testing::TempFolder folder;
  const auto files = host::Type1CacheFiles(face, folder.path());
  ASSERT_TRUE(files.has_value());
  std::vector<uint8_t> pfb;
  ASSERT_TRUE(ReadHostFile(files->fontFile.string(), &pfb));
  const Type1Decoded d = DecodeType1Bytes(pfb.data(), pfb.size());
  const std::vector<std::string> names = BuildCharsetGlyphNames(0);
  Type1Program program;
  ASSERT_TRUE(BuildType1Program(d, Codes("Hello \xC9t\xE9!"), &names, "QWERTY+NimbusSans-Regular", &program));
  ASSERT_TRUE(program.subset);
  std::string expected;
  for (const std::string& g : program.glyphs) expected += (expected.empty() ? "" : ",") + g;
  EXPECT_NE(expected.find("Eacute"), std::string::npos);
  const std::string out = (folder / "subset.pfb").string();
  const std::vector<uint8_t> segmented =
      testing::Pfb({{1, std::string(program.bytes.begin(), program.bytes.begin() + program.clearLength)},
                    {2, std::string(program.bytes.begin() + program.clearLength, program.bytes.end())},
                    {3, ""}});
  std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(segmented.data()), long(segmented.size()));
  const std::string script = std::string(LUMARO_SOURCE_DIR) + "/modules/docpress/tests/check_type1.py";
  int status = -1;
  EXPECT_EQ(lm::testing::RunCommand("/usr/bin/python3 '" + script + "' '" + out + "' '" + expected + "'", &status),
            "ok\n");
  EXPECT_EQ(status, 0);
  ModuleHostProcs = nullptr;
  ModuleHostGlobals = nullptr;
}

}  // namespace
}  // namespace lm::docpress

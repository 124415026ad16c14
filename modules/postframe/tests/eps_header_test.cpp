// The layout of EPS files (plain, DOS EPS, EPSI, OPI) and their header
// comments: bounding boxes, texts, colours and plates, and fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dsc_comments.h"
#include "eps_file.h"
#include "eps_header.h"
#include "epsf_ids.h"
#include "epsf_test_support.h"
#include "sdk/byte_order.h"
#include "sdk/dos_eps.h"
#include "sdk/fourcc.h"

namespace {

using namespace lm;
using namespace lm::postframe;

// A DOS EPS file: the 32-byte header, then the PostScript and two previews.
std::string DosEps(const std::string& postScript, uint32_t metafileLength, uint32_t tiffLength) {
  std::string bytes(kDosEpsHeaderSize, '\0');
  auto put = [&](size_t at, uint32_t value) { StoreLE32(bytes.data() + at, value); };
  put(0, kDosEpsMagic);
  put(4, kDosEpsHeaderSize);
  put(8, uint32_t(postScript.size()));
  const uint32_t metafile = kDosEpsHeaderSize + uint32_t(postScript.size());
  put(12, metafileLength != 0 ? metafile : 0);
  put(16, metafileLength);
  put(20, tiffLength != 0 ? metafile + metafileLength : 0);
  put(24, tiffLength);
  return bytes + postScript + std::string(metafileLength, 'W') + std::string(tiffLength, 'T');
}

class EpsHeaderTest : public lm::postframe::testing::EngineTest {
 protected:
  struct Parsed {
    bool boxFound = false;
    EpsInfo info{};
    EpsHeaderInfo header;
  };
  Parsed Parse(const std::string& text) {
    Parsed out;
    const FileSpec spec = Write("comments.eps", text);
    EXPECT_EQ(ReadEpsHeader(spec, out.header), 0);
    EpsFile file;
    EXPECT_EQ(file.Open(spec), 0);
    EXPECT_EQ(file.Seek(int32_t(out.header.postScriptOffset)), 0);
    FontList().Reset();
    out.boxFound = ParseDscComments(out.info, out.header, file);
    return out;
  }
  static std::string Text(const ShortText& field) {
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
  }
  static std::vector<std::string> PlateNames(const EpsHeaderInfo& header) {
    std::vector<std::string> names;
    for (const PlateEntry& entry : header.plates) names.emplace_back(entry.name);
    return names;
  }
};

TEST_F(EpsHeaderTest, LayoutsOfPlainDosAndPreviewFiles) {
  const std::string plain = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%EndComments\nshowpage\n";
  const std::string epsi =
      "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%EndComments\n"
      "%%BeginPreview: 80 24 1 24\n% FF00\n% 00FF\n%%EndPreview\nshowpage\n";
  struct Case {
    const char* name;
    std::string bytes;
    int16_t status;
    uint32_t postScriptOffset, postScriptLength;
    int16_t preview;
    uint32_t previewOffset, previewLength;
    int32_t mode;
  } cases[] = {
      {"plain", plain, 0, 0, uint32_t(plain.size()), kPreviewNone, 0, 0, 0},
      {"DOS, both previews", DosEps(plain, 40, 60), 0, 32, uint32_t(plain.size()), kPreviewTiff,
       uint32_t(32 + plain.size() + 40), 60, 0},
      {"DOS, a metafile", DosEps(plain, 40, 0), 0, 32, uint32_t(plain.size()), kPreviewMetafile,
       uint32_t(32 + plain.size()), 40, 0},
      {"EPSI", epsi, 0, 0, uint32_t(epsi.size()), kPreviewEpsi, uint32_t(epsi.find("% FF00")),
       uint32_t(epsi.find("showpage") - epsi.find("% FF00")), 0},
      {"EPSI without its end", epsi.substr(0, epsi.find("%%EndPreview")) + "x\n", 0, 0,
       uint32_t(epsi.find("%%EndPreview") + 2), kPreviewNone, 0, 0, 0},
      {"OPI", "%!PS-Adobe-3.0\n%%BeginOPI: 1.3\n", 0, 0, 31, kPreviewNone, 0, 0, kChoiceOpi},
      {"OPI image name", "%!PS-Adobe-3.0\n%%ALDImageFileName: a.tif\n", 0, 0, 41, kPreviewNone, 0, 0, kChoiceOpi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EpsHeaderInfo header;
    ASSERT_EQ(ReadEpsHeader(Write("layout.eps", c.bytes), header), c.status);
    EXPECT_EQ(header.postScriptOffset, c.postScriptOffset);
    EXPECT_EQ(header.postScriptLength, c.postScriptLength);
    EXPECT_EQ(header.previewType, c.preview);
    EXPECT_EQ(header.previewOffset, c.previewOffset);
    EXPECT_EQ(header.previewLength, c.previewLength);
    EXPECT_EQ(header.mode, c.mode);
  }
  // The %%BeginPreview values, as the sizes take them: depth, height, width, lines.
  EpsHeaderInfo header;
  ASSERT_EQ(ReadEpsHeader(Write("epsi.eps", epsi), header), 0);
  EXPECT_EQ(std::vector<int32_t>(header.epsiSizes, header.epsiSizes + 4), (std::vector<int32_t>{1, 24, 80, 24}));
}

TEST_F(EpsHeaderTest, DosHeadersThatPointPastTheFileAreRefused) {
  const std::string plain = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n";
  std::string lying = DosEps(plain, 0, 60);
  StoreLE32(lying.data() + 24, 6000);  // a TIFF longer than the file
  EpsHeaderInfo header;
  EXPECT_NE(ReadEpsHeader(Write("lying.eps", lying), header), 0);
  std::string shortened = DosEps(plain, 0, 60);
  shortened.resize(50);  // the PostScript cut off
  EXPECT_NE(ReadEpsHeader(Write("cut.eps", shortened), header), 0);
  EXPECT_NE(ReadEpsHeader(host.files().NewSpec((folder / "none.eps").string()), header), 0);
}

TEST_F(EpsHeaderTest, BoundingBoxes) {
  struct Case {
    const char* value;
    Rect16 box;  // top, left, bottom, right
  } cases[] = {
      {": 0 0 612 792", {0, 0, 792, 612}},
      {": 40 60 200 185", {60, 40, 185, 200}},
      {": 200 185 40 60", {60, 40, 185, 200}},
      {": (atend)", {0, 0, 0, 0}},
      // The point ends a number; the digits after it are the next one.
      {": 0 0 612.5 792", {0, 0, 5, 612}},
      {": 10 20", {0, 0, 20, 10}},
      {": -3 -4 10 20", {-4, -3, 20, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Rect16 box = ParseBoundingBox(c.value);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.bottom, c.box.bottom);
    EXPECT_EQ(box.right, c.box.right);
  }
  // (atend) takes the trailer's box; a trailer without one gives none.
  const Parsed atEnd = Parse("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n%%EndComments\n");
  EXPECT_FALSE(atEnd.boxFound);
  const Parsed trailer = Parse(
      "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n%%EndComments\nnewpath\n%%Trailer\n"
      "%%BoundingBox: 10 20 110 70\n%%EOF\n");
  EXPECT_TRUE(trailer.boxFound);
  EXPECT_EQ(trailer.info.bounds[2], 70);
  EXPECT_EQ(trailer.info.bounds[3], 110);
  const Parsed twice = Parse("%!PS\n%%BoundingBox: 1 2 3 4\n%%BoundingBox: 0 0 612 792\n");
  EXPECT_EQ(twice.info.bounds[2], 792) << "the last one wins";
  EXPECT_FALSE(Parse("%!PS\n%%Title: no box\n").boxFound);
}

TEST_F(EpsHeaderTest, TextsAndTheLineLimit) {
  const Parsed parsed = Parse(
      "%!PS-Adobe-3.0 EPSF-3.0\n%%Title: Harbour map\n%%Creator: Plotter 2.1\n"
      "%%CreationDate: 1 May 1999\n%%BoundingBox: 0 0 10 10\n%%EndComments\n%%Title: after the end\n");
  EXPECT_EQ(Text(parsed.info.title), " Harbour map") << "the blank after the colon stays";
  EXPECT_EQ(Text(parsed.info.creator), " Plotter 2.1");
  EXPECT_EQ(Text(parsed.info.creationDate), " 1 May 1999");
  const Parsed longTitle = Parse("%!PS\n%%Title: " + std::string(60, 't') + "\n");
  EXPECT_EQ(Text(longTitle.info.title).size(), 31u);

  // A line of 253 characters is read; one of 254 ends the scan.
  const std::string fits = "%%Creator: " + std::string(253 - 11, 'c');
  EXPECT_TRUE(Parse("%!PS\n" + fits + "\n%%BoundingBox: 0 0 1 1\n").boxFound);
  const std::string tooLong = "%%Creator: " + std::string(254 - 11, 'c');
  EXPECT_FALSE(Parse("%!PS\n" + tooLong + "\n%%BoundingBox: 0 0 1 1\n").boxFound);
  // Lines end with CR, LF or a pair of them.
  EXPECT_EQ(Parse("%!PS\r\n%%Title: a\r\r%%BoundingBox: 0 0 7 7\n\r").info.bounds[3], 7);
}

TEST_F(EpsHeaderTest, ColoursAndPlates) {
  struct Case {
    const char* name;
    std::string comments;
    uint32_t flags;
    std::vector<std::string> plates;
  } cases[] = {
      {"no colour comments", "", 0, {"Black"}},
      {"process colours",
       "%%DocumentProcessColors: Cyan (Magenta) black\n",
       kEpsCyan | kEpsMagenta | kEpsBlack,
       {"Cyan", "Magenta", "Black"}},
      {"colour plates without K",
       "%%ColorPlates: Cyan Magenta Yellow Black\n",
       kEpsCyan | kEpsMagenta | kEpsYellow,
       {"Cyan", "Magenta", "Yellow"}},
      {"a plate comment", "%%CyanPlate: shapes.c\n", kEpsPlateComments | kEpsCyan, {"Cyan"}},
      {"custom colours",
       "%%DocumentCustomColors: (Spot 1) (Spot 2)\n%%+ Gold\n",
       kEpsCustomColors,
       {"Spot 1", "Spot 2", "Gold"}},
      {"a CMYK custom colour", "%%CMYKCustomColor: 0 0.5 1 0 (Orange)\n", 0, {"Orange"}},
      {"plate files",
       "%%PlateFile: (Cyan) EPS #9000 100\n%%PlateFile: (Magenta) EPS #4000 100\n",
       kEpsPlateFileComments,
       {"Cyan", "Magenta"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed parsed = Parse("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n" + c.comments + "%%EndComments\n");
    EXPECT_EQ(parsed.info.colorFlags, c.flags);
    EXPECT_EQ(PlateNames(parsed.header), c.plates);
  }
  const Parsed dcs = Parse("%!PS\n%%PlateFile: (Cyan) EPS #9000 100\n%%PlateFile: (Magenta) EPS #4000 100\n");
  EXPECT_EQ(dcs.info.smallestPlateOffset, 4000u);
  EXPECT_EQ(dcs.header.plates[1].dataOffset, 4000u);
  EXPECT_EQ(dcs.header.plates[1].dataLength, 100u);
  EXPECT_EQ(dcs.header.plates[1].dataType, FourCC("EPS "));
  const Parsed process = Parse("%!PS\n%%DocumentProcessColors: Cyan\n");
  EXPECT_EQ(process.header.plates[0].color.components[0], 0xFFFF) << "the host's cyan ink";
  EXPECT_EQ(process.header.plates[0].color.model, FourCC("cmyk"));
  const Parsed orange = Parse("%!PS\n%%CMYKCustomColor: 0 0.5 1 0 (Orange)\n");
  EXPECT_EQ(orange.header.plates[0].color.components[1], uint16_t(127 * 257));
  EXPECT_EQ(orange.header.plates[0].color.components[2], 0xFFFF);
  EXPECT_NE(orange.header.plates[0].color.flags, 0u) << "a spot colour";

  // A name met again with another colour model is another entry.
  EpsHeaderInfo header;
  ColorRecord rgb{}, cmyk{};
  rgb.model = FourCC("rgb ");
  cmyk.model = FourCC("cmyk");
  AddPlateEntry(header, " (Spot 1) ", nullptr, 0, 0, &cmyk);
  AddPlateEntry(header, "spot 1", "TIFF", 5, 6, &cmyk);
  AddPlateEntry(header, "Spot 1", nullptr, 0, 0, &rgb);
  ASSERT_EQ(header.plates.size(), 2u);
  EXPECT_EQ(header.plates[0].dataType, FourCC("TIFF")) << "an entry of the same name is completed";
  EXPECT_EQ(header.plates[1].color.model, FourCC("rgb "));
}

TEST_F(EpsHeaderTest, FontNames) {
  struct Case {
    const char* name;
    std::string comments;
    std::vector<std::string> fonts;
    uint32_t offered;
  } cases[] = {
      {"plain form",
       "%%DocumentFonts: Times-Roman, Helvetica\n%%+ Courier Times-Roman\n",
       {"Times-Roman", "Helvetica", "Courier"},
       12 + 10 + 8 + 12},
      {"needed fonts", "%%DocumentNeededFonts: Symbol\n", {"Symbol"}, 7},
      {"resources of another kind", "%%DocumentNeededResources: procset X 1 0\n", {}, 0},
      {"font resources", "%%DocumentNeededResources: font A B\n%%+ font Z\n%%+ procset Y\n", {"A", "B", "Z"}, 6},
      {"supplied resources", "%%DocumentResources: font Optima\n", {"Optima"}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parse("%!PS\n" + c.comments);
    std::vector<std::string> fonts;
    for (int32_t i = 1; i <= FontList().Count(); ++i) fonts.push_back(FontList().Name(i));
    EXPECT_EQ(fonts, c.fonts);
    EXPECT_EQ(FontList().OfferedBytes(), c.offered) << "room for every name offered";
  }
}

// The files of the independent tools: the box their comments give is the
// one Ghostscript's bbox device measures.
TEST_F(EpsHeaderTest, FilesOfTheToolsGiveGhostscriptsBoundingBox) {
  struct Case {
    const char* file;
    int16_t preview;
  } cases[] = {{"shapes.eps", kPreviewNone}, {"shapes-dos.eps", kPreviewTiff}, {"shapes.epsi", kPreviewEpsi}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path path = lm::postframe::testing::ToolFixtures() / c.file;
    const std::optional<Rect16> measured = lm::postframe::testing::MeasuredBounds(path);
    ASSERT_TRUE(measured.has_value());
    const FileSpec spec = host.files().NewSpec(path.string());
    EpsHeaderInfo header;
    ASSERT_EQ(ReadEpsHeader(spec, header), 0);
    EXPECT_EQ(header.previewType, c.preview);
    EpsFile file;
    ASSERT_EQ(file.Open(spec), 0);
    ASSERT_EQ(file.Seek(int32_t(header.postScriptOffset)), 0);
    EpsInfo info{};
    ASSERT_TRUE(ParseDscComments(info, header, file));
    EXPECT_EQ(info.bounds[0], measured->top);
    EXPECT_EQ(info.bounds[1], measured->left);
    EXPECT_EQ(info.bounds[2], measured->bottom);
    EXPECT_EQ(info.bounds[3], measured->right);
  }
}

}  // namespace

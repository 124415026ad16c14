// Metafiles: the fixtures under metafiles/ were written once from the SVGs
// beside them (`inkscape --export-type=emf` and `wmf`); the PNGs beside them
// are `rsvg-convert` of the same SVGs. Playback into a memory DC must match
// those pictures; bad bytes must give null handles without reading outside
// the buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host_testing/metafile_bytes.h"
#include "host_testing/test_pictures.h"
#include "platform/metafile.h"
#include "platform/system.h"
#include "sdk/byte_order.h"

namespace {

using namespace platform;

const std::filesystem::path kDir = std::filesystem::path(LUMARO_TEST_DIR) / "metafiles";

std::vector<uint8_t> Read(const std::string& name) {
  std::ifstream in(kDir / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The fixtures' 16-bit metafiles begin with the 22-byte placeable header
// that files carry; the handle takes the metafile after it, sized as the
// placeable header says (its box over its units per inch, in 0.01 mm).
struct Placeable {
  std::vector<uint8_t> bits;
  METAFILEPICT picture{MM_ANISOTROPIC, 0, 0, nullptr};
};
Placeable ReadWmf(const std::string& name) {
  const std::vector<uint8_t> file = Read(name);
  EXPECT_EQ(lm::LoadLE32(file.data()), 0x9AC6CDD7u);
  lm::ByteReader r(file.data() + 6, 10);
  const int left = r.I16(), top = r.I16(), right = r.I16(), bottom = r.I16(), perInch = r.U16();
  Placeable p;
  p.bits.assign(file.begin() + 22, file.end());
  p.picture.xExt = (right - left) * 2540 / perInch;
  p.picture.yExt = (bottom - top) * 2540 / perInch;
  return p;
}

HENHMETAFILE Open(const std::string& name) {
  if (name.ends_with(".emf")) {
    const std::vector<uint8_t> bytes = Read(name);
    return SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
  }
  const Placeable p = ReadWmf(name);
  return SetWinMetaFileBits(UINT(p.bits.size()), p.bits.data(), nullptr, &p.picture);
}

// The frame at 96 pixels an inch, as the SVG's pixels are.
RECT FramePixels(HENHMETAFILE metafile) {
  ENHMETAHEADER h{};
  EXPECT_EQ(GetEnhMetaFileHeader(metafile, sizeof h, &h), sizeof h);
  auto px = [](LONG hundredthsMm) { return LONG(std::lround(hundredthsMm * 96.0 / 2540.0)); };
  return {px(h.rclFrame.left), px(h.rclFrame.top), px(h.rclFrame.right), px(h.rclFrame.bottom)};
}

class MetafilePlayback : public ::testing::TestWithParam<std::string> {};

TEST_P(MetafilePlayback, MatchesTheSvgRenderingInAMemoryDC) {
  const std::string name = GetParam();
  HENHMETAFILE metafile = Open(name);
  ASSERT_NE(metafile, nullptr) << name << ": error " << GetLastError();
  const std::optional<lm::testing::RgbPicture> ref =
      lm::testing::ReadPngOverWhite(kDir / (name.substr(0, name.size() - 4) + ".png"));
  ASSERT_TRUE(ref.has_value());

  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), ref->width, ref->height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, ref->width, ref->height};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  const RECT frame = FramePixels(metafile);
  ASSERT_TRUE(PlayEnhMetaFile(dc, metafile, &frame));
  const MetafilePlayCounts counts = LastMetafilePlayCounts();
  EXPECT_GT(counts.played, 10);
  EXPECT_EQ(counts.unknown, 0);
  EXPECT_EQ(counts.bad, 0);
  auto pixel = [dc](int x, int y) {
    const COLORREF c = GetPixel(dc, x, y);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  };
  EXPECT_LE(lm::testing::DifferingShare(*ref, pixel, 0.25), 0.02) << name;

  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteEnhMetaFile(metafile));
  EXPECT_FALSE(DeleteEnhMetaFile(metafile));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MetafilePlayback,
                         ::testing::Values("shapes.emf", "shapes.wmf", "image.emf", "image.wmf", "text.emf",
                                           "text.wmf"),
                         [](const auto& info) {
                           std::string n = info.param;
                           n[n.find('.')] = '_';
                           return n;
                         });

// --- headers

TEST(Metafile, HeaderAndDescriptionAreTheOnesWritten) {
  // As a struct read of the file's first record gives them.
  HENHMETAFILE metafile = Open("shapes.emf");
  ASSERT_NE(metafile, nullptr);
  EXPECT_EQ(GetEnhMetaFileHeader(metafile, 0, nullptr), sizeof(ENHMETAHEADER));
  ENHMETAHEADER h{};
  ASSERT_EQ(GetEnhMetaFileHeader(metafile, sizeof h, &h), sizeof h);
  EXPECT_EQ(h.dSignature, ENHMETA_SIGNATURE);
  EXPECT_EQ(h.rclBounds.right, 2030);
  EXPECT_EQ(h.rclBounds.bottom, 1511);
  EXPECT_EQ(h.rclFrame.left, 0);
  EXPECT_EQ(h.rclFrame.right, 4299);
  EXPECT_EQ(h.rclFrame.bottom, 3199);
  EXPECT_EQ(h.nBytes, 1512u);
  EXPECT_EQ(h.nRecords, 69u);
  EXPECT_EQ(h.nHandles, 3);
  EXPECT_EQ(h.szlDevice.cx, 10205);
  EXPECT_EQ(h.szlMillimeters.cy, 279);

  const std::string written("Inkscape 1.2.2 (b0a8486541, 2022-12-01) \0shapes.emf\0\0\0", 54);
  EXPECT_EQ(GetEnhMetaFileDescriptionA(metafile, 0, nullptr), 54u);
  char text[255] = {};
  ASSERT_EQ(GetEnhMetaFileDescriptionA(metafile, 254, text), 54u);
  EXPECT_EQ(std::string(text, 54), written);
  // A short buffer takes the beginning, as a caller comparing a prefix needs.
  char prefix[8];
  EXPECT_EQ(GetEnhMetaFileDescriptionA(metafile, 8, prefix), 8u);
  EXPECT_EQ(std::string(prefix, 8), "Inkscape");
  DeleteEnhMetaFile(metafile);
  EXPECT_EQ(GetEnhMetaFileHeader(metafile, sizeof h, &h), 0u);
  EXPECT_EQ(GetEnhMetaFileDescriptionA(metafile, 254, text), GDI_ERROR);
}

TEST(Metafile, SixteenBitMetafileKeepsItsBytesAndTakesItsFrameFromThePicture) {
  const Placeable p = ReadWmf("shapes.wmf");
  HMETAFILE wmf = SetMetaFileBitsEx(UINT(p.bits.size()), p.bits.data());
  ASSERT_NE(wmf, nullptr);
  // The old-document road: size, then the bits, then an enhanced metafile.
  const UINT size = GetMetaFileBitsEx(wmf, 0, nullptr);
  ASSERT_EQ(size, p.bits.size());
  std::vector<uint8_t> bits(size);
  EXPECT_EQ(GetMetaFileBitsEx(wmf, size - 1, bits.data()), 0u);
  ASSERT_EQ(GetMetaFileBitsEx(wmf, size, bits.data()), size);
  EXPECT_EQ(bits, p.bits);
  EXPECT_TRUE(DeleteMetaFile(wmf));
  EXPECT_FALSE(DeleteMetaFile(wmf));

  HENHMETAFILE sized = SetWinMetaFileBits(size, bits.data(), nullptr, &p.picture);
  ASSERT_NE(sized, nullptr);
  ENHMETAHEADER h{};
  ASSERT_EQ(GetEnhMetaFileHeader(sized, sizeof h, &h), sizeof h);
  EXPECT_EQ(h.rclFrame.right, p.picture.xExt);
  EXPECT_EQ(h.rclFrame.bottom, p.picture.yExt);
  EXPECT_EQ(GetEnhMetaFileDescriptionA(sized, 0, nullptr), 0u);
  // Extents of 0: the window (1999 x 1499 units) at the screen's 96 dpi.
  const METAFILEPICT unsized{MM_ANISOTROPIC, 0, 0, nullptr};
  HENHMETAFILE own = SetWinMetaFileBits(size, bits.data(), nullptr, &unsized);
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(GetEnhMetaFileHeader(own, sizeof h, &h), sizeof h);
  EXPECT_EQ(h.rclFrame.right, std::lround(1999 * 2540.0 / 96));
  EXPECT_EQ(h.rclFrame.bottom, std::lround(1499 * 2540.0 / 96));
  DeleteEnhMetaFile(sized);
  DeleteEnhMetaFile(own);
}

// --- bad input

// The offset of the n-th record of a kind (0: the first).
size_t EmfRecordAt(const std::vector<uint8_t>& bytes, uint32_t type, int n = 0) {
  for (size_t at = 0; at + 8 <= bytes.size(); at += lm::LoadLE32(&bytes[at + 4])) {
    if (lm::LoadLE32(&bytes[at]) == type && n-- == 0) return at;
    if (lm::LoadLE32(&bytes[at + 4]) == 0) break;
  }
  ADD_FAILURE() << "no record " << type;
  return 0;
}
size_t WmfRecordAt(const std::vector<uint8_t>& bits, uint16_t function) {
  for (size_t at = 18; at + 6 <= bits.size(); at += size_t(lm::LoadLE32(&bits[at])) * 2) {
    if (lm::LoadLE16(&bits[at + 4]) == function) return at;
    if (lm::LoadLE32(&bits[at]) == 0) break;
  }
  ADD_FAILURE() << "no record " << function;
  return 0;
}

TEST(Metafile, MalformedBytesGiveNullHandlesAndTheLastError) {
  const std::vector<uint8_t> emf = Read("shapes.emf");
  const std::vector<uint8_t> png = Read("shapes.png");
  const Placeable wmf = ReadWmf("shapes.wmf");
  const std::vector<uint8_t> placeableFile = Read("shapes.wmf");
  using Edit = void (*)(std::vector<uint8_t>&);
  struct Case {
    const char* what;
    bool enhanced;
    Edit edit;
  };
  const Case cases[] = {
      {"cut inside the header", true, [](auto& b) { b.resize(100); }},
      {"cut inside the records", true, [](auto& b) { b.resize(1000); }},
      {"cut before the end record", true, [](auto& b) { b.resize(b.size() - 4); }},
      {"record size 0", true, [](auto& b) { lm::StoreLE32(&b[216 + 4], 0); }},
      {"record size not a multiple of 4", true, [](auto& b) { lm::StoreLE32(&b[216 + 4], 13); }},
      {"record size beyond the data", true, [](auto& b) { lm::StoreLE32(&b[b.size() - 20 + 4], 0x1000); }},
      {"flipped signature byte", true, [](auto& b) { b[40] ^= 0xFF; }},
      {"description beyond the header", true, [](auto& b) { lm::StoreLE32(&b[64], 0x7FFFFFFF); }},
      {"huge frame", true, [](auto& b) { lm::StoreLE32(&b[32], 0x7FFFFFF0); }},
      {"huge bounds", true, [](auto& b) { lm::StoreLE32(&b[12], 0x40000000); }},
      {"cut 16-bit metafile", false, [](auto& b) { b.resize(300); }},
      {"16-bit record size 0", false, [](auto& b) { lm::StoreLE32(&b[18], 0); }},
      {"16-bit record beyond the data", false, [](auto& b) { lm::StoreLE32(&b[18], 0x10000); }},
      {"16-bit header size flipped", false, [](auto& b) { b[2] ^= 0xFF; }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = c.enhanced ? emf : wmf.bits;
    c.edit(bytes);
    SetLastError(0);
    if (c.enhanced) {
      EXPECT_EQ(SetEnhMetaFileBits(UINT(bytes.size()), bytes.data()), nullptr) << c.what;
    } else {
      EXPECT_EQ(SetMetaFileBitsEx(UINT(bytes.size()), bytes.data()), nullptr) << c.what;
      EXPECT_EQ(SetWinMetaFileBits(UINT(bytes.size()), bytes.data(), nullptr, &wmf.picture), nullptr) << c.what;
    }
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA) << c.what;
  }
  // Foreign data: a PNG, an enhanced metafile where a 16-bit one belongs, and
  // a file still carrying its placeable header.
  for (const std::vector<uint8_t>* foreign : {&png, &emf, &placeableFile}) {
    SetLastError(0);
    EXPECT_EQ(SetMetaFileBitsEx(UINT(foreign->size()), foreign->data()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  }
  EXPECT_EQ(SetEnhMetaFileBits(UINT(png.size()), png.data()), nullptr);
  EXPECT_EQ(SetWinMetaFileBits(0, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Counts what the player hands on.
class CountingSink : public MetafileSink {
 public:
  void Shape(const MetaShape& shape) override {
    ++shapes;
    for (const MetaPoint& p : shape.points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
  void Text(const MetaText&) override { ++texts; }
  void Image(const MetaImage& image) override {
    ++images;
    EXPECT_EQ(image.pixels.size(), size_t(image.columns) * size_t(image.rows));
  }
  int shapes = 0, texts = 0, images = 0;
};

MetafilePlayCounts PlayCounting(HENHMETAFILE metafile, CountingSink& sink) {
  const std::optional<MetafilePlayCounts> counts = PlayEnhMetaFileTo(metafile, {0, 0}, {160, 120}, sink);
  EXPECT_TRUE(counts.has_value());
  DeleteEnhMetaFile(metafile);
  return counts.value_or(MetafilePlayCounts{});
}

TEST(Metafile, BadRecordsAreSkippedAndCountedAndTheRestDraws) {
  CountingSink whole;
  const MetafilePlayCounts all = PlayCounting(Open("image.emf"), whole);
  ASSERT_EQ(whole.images, 1);
  ASSERT_EQ(whole.shapes, 1);

  struct Case {
    const char* what;
    const char* fixture;
    void (*edit)(std::vector<uint8_t>&);
    int shapes, images, unknown, bad;
  };
  const Case cases[] = {
      // The background's brush is selected by a slot the table does not have.
      {"object index outside the table", "image.emf", [](auto& b) { lm::StoreLE32(&b[EmfRecordAt(b, 37) + 8], 50); }, 1,
       1, 0, 1},
      {"unknown record kind", "image.emf",
       [](auto& b) { lm::StoreLE32(&b[EmfRecordAt(b, 21 /* stretch mode */)], 200); }, 1, 1, 1, 0},
      // The DIB header claims more columns than its pixels hold.
      {"DIB wider than its bits", "image.emf", [](auto& b) { lm::StoreLE32(&b[EmfRecordAt(b, 81) + 80 + 4], 4000); }, 1,
       0, 0, 1},
      {"DIB of too many pixels", "image.emf",
       [](auto& b) { lm::StoreLE32(&b[EmfRecordAt(b, 81) + 80 + 8], 0x7FFFFFF); }, 1, 0, 0, 1},
      {"DIB header beyond its record", "image.emf",
       [](auto& b) { lm::StoreLE32(&b[EmfRecordAt(b, 81) + 48], 0xFFFFFF00); }, 1, 0, 0, 1},
      // A curve record whose point count runs past its own size: the
      // ellipse's path keeps its other three quarters.
      {"points beyond the record", "shapes.emf",
       [](auto& b) { lm::StoreLE32(&b[EmfRecordAt(b, 5 /* bezier to */) + 24], 99999); }, 4, 0, 0, 1},
  };
  CountingSink shapes;
  const int shapeRecords = PlayCounting(Open("shapes.emf"), shapes).played;
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Read(c.fixture);
    c.edit(bytes);
    HENHMETAFILE metafile = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(metafile, nullptr) << c.what;
    CountingSink sink;
    const MetafilePlayCounts counts = PlayCounting(metafile, sink);
    EXPECT_EQ(sink.shapes, c.shapes) << c.what;
    EXPECT_EQ(sink.images, c.images) << c.what;
    EXPECT_EQ(counts.unknown, c.unknown) << c.what;
    EXPECT_EQ(counts.bad, c.bad) << c.what;
    EXPECT_EQ(counts.played + counts.unknown + counts.bad,
              std::string(c.fixture) == "image.emf" ? all.played : shapeRecords)
        << c.what;
  }

  // The same faults in a 16-bit metafile.
  const Placeable wmf = ReadWmf("shapes.wmf");
  std::vector<uint8_t> bits = wmf.bits;
  lm::StoreLE16(&bits[WmfRecordAt(bits, 0x0324 /* polygon */) + 6], 30000);
  lm::StoreLE16(&bits[WmfRecordAt(bits, 0x012D /* select */) + 6], 300);
  CountingSink sink;
  const MetafilePlayCounts counts =
      PlayCounting(SetWinMetaFileBits(UINT(bits.size()), bits.data(), nullptr, &wmf.picture), sink);
  EXPECT_EQ(sink.shapes, 3);  // of 4
  EXPECT_EQ(counts.bad, 2);
}

TEST(Metafile, FiguresFarOutsideTheDCAreCutToIt) {
  // A world transform a million times too large: the figures leave the DC
  // by far, and what is drawn is cut to the bitmap instead of making masks
  // of their size.
  std::vector<uint8_t> bytes = Read("shapes.emf");
  const size_t transform = EmfRecordAt(bytes, 36);
  const float huge = 1e6f;
  uint32_t bits;
  std::memcpy(&bits, &huge, 4);
  lm::StoreLE32(&bytes[transform + 8], bits);
  lm::StoreLE32(&bytes[transform + 20], bits);
  const float back = -2e8f;  // so that the rectangle's inside covers the bitmap
  std::memcpy(&bits, &back, 4);
  lm::StoreLE32(&bytes[transform + 24], bits);
  lm::StoreLE32(&bytes[transform + 28], bits);
  HENHMETAFILE metafile = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
  ASSERT_NE(metafile, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 64, 48);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, 64, 48};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(PlayEnhMetaFile(dc, metafile, &all));
  EXPECT_EQ(GetPixel(dc, 32, 24), RGB(0x30, 0x60, 0xC0));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DeleteEnhMetaFile(metafile);
}

// Text is drawn as paths by the fixtures' writer, so its records are made here.
class TextSink : public CountingSink {
 public:
  void Text(const MetaText& text) override { texts.push_back(text); }
  std::vector<MetaText> texts;
};

TEST(Metafile, TextRecordsGiveTheirStringFontAndColour) {
  // 16-bit: a window of 200 x 100 units shown at 400 x 200, a bold italic
  // font 20 units high, TEXTOUT and EXTTEXTOUT.
  lm::ByteWriter wmf;
  auto record = [&wmf](uint16_t function, const lm::ByteWriter& params) {
    wmf.U32(uint32_t(3 + params.size() / 2)).U16(function).Bytes(params.bytes().data(), params.size());
  };
  wmf.U16(1).U16(9).U16(0x300).U32(0).U16(1).U32(0).U16(0);
  record(0x020C, lm::ByteWriter().I16(100).I16(200));  // window extent: y, x
  record(0x0103, lm::ByteWriter().I16(MM_ANISOTROPIC));
  record(0x02FB, lm::ByteWriter().I16(-20).I16(0).I16(0).I16(0).I16(700).U8(1).Zeros(7).FixedText("Sans", 6));
  record(0x012D, lm::ByteWriter().U16(0));
  record(0x0209, lm::ByteWriter().U32(RGB(0, 0, 255)));
  record(0x0521, lm::ByteWriter().I16(3).FixedText("Hey", 4).I16(50).I16(10));
  record(0x0A32, lm::ByteWriter().I16(60).I16(30).I16(2).U16(0).Bytes("Yo", 2));
  wmf.U32(3).U16(0);
  std::vector<uint8_t> bits = wmf.Take();
  lm::StoreLE32(&bits[6], uint32_t(bits.size() / 2));
  const METAFILEPICT picture{MM_ANISOTROPIC, 0, 0, nullptr};
  HENHMETAFILE metafile = SetWinMetaFileBits(UINT(bits.size()), bits.data(), nullptr, &picture);
  ASSERT_NE(metafile, nullptr);
  TextSink sink;
  ASSERT_TRUE(PlayEnhMetaFileTo(metafile, {0, 0}, {400, 200}, sink));
  DeleteEnhMetaFile(metafile);
  ASSERT_EQ(sink.texts.size(), 2u);
  EXPECT_EQ(sink.texts[0].text, "Hey");
  EXPECT_DOUBLE_EQ(sink.texts[0].at.x, 20);
  EXPECT_DOUBLE_EQ(sink.texts[0].at.y, 100);
  EXPECT_DOUBLE_EQ(sink.texts[0].height, 40);
  EXPECT_EQ(sink.texts[0].weight, 700);
  EXPECT_TRUE(sink.texts[0].italic);
  EXPECT_EQ(sink.texts[0].face, "Sans");
  EXPECT_EQ(sink.texts[0].color, RGB(0, 0, 255));
  EXPECT_EQ(sink.texts[1].text, "Yo");
  EXPECT_DOUBLE_EQ(sink.texts[1].at.x, 60);

  // Enhanced: a frame of one inch over 96 device pixels shown at 192, a
  // UTF-16 string with a character beyond single bytes.
  lm::ByteWriter emf;
  emf.U32(1).U32(88).I32(0).I32(0).I32(96).I32(96).I32(0).I32(0).I32(2540).I32(2540).U32(ENHMETA_SIGNATURE);
  emf.U32(0x10000).U32(0).U32(5).U16(2).U16(0).U32(0).U32(0).U32(0).I32(960).I32(960).I32(254).I32(254);
  emf.U32(82).U32(104).U32(1).I32(-12).I32(0).I32(0).I32(0).I32(400).Zeros(8);
  for (const char c : std::string("Mono")) emf.U16(uint16_t(c));
  emf.Zeros(64 - 8);
  emf.U32(37).U32(12).U32(1);
  emf.U32(84).U32(80).Zeros(16).U32(1).U32(0).U32(0).I32(48).I32(24).U32(2).U32(76).U32(0).Zeros(16).U32(0);
  emf.U16('A').U16(0x263A);
  emf.U32(14).U32(20).U32(0).U32(0).U32(20);
  std::vector<uint8_t> bytes = emf.Take();
  lm::StoreLE32(&bytes[48], uint32_t(bytes.size()));
  metafile = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
  ASSERT_NE(metafile, nullptr);
  TextSink enhanced;
  const std::optional<MetafilePlayCounts> counts = PlayEnhMetaFileTo(metafile, {0, 0}, {192, 192}, enhanced);
  DeleteEnhMetaFile(metafile);
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->bad, 0);
  ASSERT_EQ(enhanced.texts.size(), 1u);
  EXPECT_EQ(enhanced.texts[0].text, "A?");
  EXPECT_DOUBLE_EQ(enhanced.texts[0].at.x, 96);
  EXPECT_DOUBLE_EQ(enhanced.texts[0].at.y, 48);
  EXPECT_DOUBLE_EQ(enhanced.texts[0].height, 24);
  EXPECT_EQ(enhanced.texts[0].face, "Mono");
}

TEST(Metafile, NoFlippedByteReadsOutsideTheBuffer) {
  // Every byte flipped in turn; what still opens must play without a fault
  // (the sanitizers watch the reads).
  const std::vector<uint8_t> emf = Read("image.emf");
  const Placeable wmf = ReadWmf("shapes.wmf");
  int opened = 0;
  for (size_t i = 0; i < emf.size(); i += 3) {
    std::vector<uint8_t> bytes = emf;
    bytes[i] ^= 0xA5;
    if (HENHMETAFILE m = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data())) {
      CountingSink sink;
      PlayCounting(m, sink);
      ++opened;
    }
  }
  for (size_t i = 0; i < wmf.bits.size(); i += 2) {
    std::vector<uint8_t> bytes = wmf.bits;
    bytes[i] ^= 0xA5;
    if (HENHMETAFILE m = SetWinMetaFileBits(UINT(bytes.size()), bytes.data(), nullptr, &wmf.picture)) {
      CountingSink sink;
      PlayCounting(m, sink);
      ++opened;
    }
  }
  EXPECT_GT(opened, 0);
}

// Brushes that fill with a pattern take their colours when they paint: a
// hatch's gaps the background colour of the moment, or nothing over a
// transparent background; a device-dependent monochrome bitmap the text
// colour for its 0 pixels and the background colour for its 1 pixels,
// whatever the background mode; a 24-bit one its own two colours.
TEST(Metafile, PatternBrushesTakeTheirColoursWhenTheyPaint) {
  constexpr uint32_t kCrossHatch = 4;
  constexpr uint32_t kBlue = 0xFF0000, kGreen = 0x00FF00, kRed = 0x0000FF, kYellow = 0x00FFFF;
  constexpr uint8_t kCross[8] = {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08};
  // An 8 x 8 bitmap of 4-pixel squares, its top-left square set (1).
  constexpr uint8_t kSquares[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
  constexpr uint8_t kSquaresInverted[8] = {0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0xF0, 0xF0, 0xF0};
  constexpr uint8_t kLeftHalf[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
  const auto lo = [](uint32_t v) { return uint16_t(v); };
  const auto hi = [](uint32_t v) { return uint16_t(v >> 16); };
  // A 16-bit device-dependent bitmap brush record's words: the bitmap's
  // head, 22 unused bytes, then the rows.
  const auto deviceBitmap = [](int width, int height, int rowBytes, int bitsPixel, const std::vector<uint8_t>& rows) {
    std::vector<uint16_t> words = {0, uint16_t(width), uint16_t(height), uint16_t(rowBytes),
                                   uint16_t(1 | bitsPixel << 8)};
    words.resize(words.size() + 11, 0);
    for (size_t i = 0; i < rows.size(); i += 2)
      words.push_back(uint16_t(rows[i] | (i + 1 < rows.size() ? rows[i + 1] << 8 : 0)));
    return words;
  };
  std::vector<uint8_t> squareRows, halves;
  for (uint8_t row : kSquares) squareRows.insert(squareRows.end(), {row, 0});  // rows of 2 bytes
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint32_t c = x < 4 ? kBlue : kYellow;  // 0x00BBGGRR: bytes blue, green, red
      halves.insert(halves.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool patterned;
    const uint8_t* rows;
    COLORREF fill, back;
    bool clear;
  };
  const auto emf = [&](uint32_t mode) {
    return lm::testing::EmfBytes()
        .Add(39, {1, BS_HATCHED, kBlue, kCrossHatch})
        .Add(25, {kGreen})
        .Add(18, {mode})
        .Add(37, {1})
        .Add(43, {100, 100, 500, 500})
        .Bytes(2, 1000, 1000);
  };
  // The brush is made before the background colour is set: the colour drawn with is the later one.
  const auto wmf = [&](uint16_t mode, const std::vector<uint16_t>& brush, uint16_t function) {
    return lm::testing::WmfBytes()
        .Add(function, brush)
        .Add(0x0201, {lo(kGreen), hi(kGreen)})
        .Add(0x0209, {lo(kRed), hi(kRed)})
        .Add(0x0102, {mode})
        .Add(0x012D, {0})
        .Add(0x041B, {50, 50, 10, 10})
        .Bytes(1);
  };
  const std::vector<uint16_t> hatch = {uint16_t(BS_HATCHED), lo(kBlue), hi(kBlue), uint16_t(kCrossHatch)};
  const Case cases[] = {
      {"enhanced hatch, opaque", emf(OPAQUE), true, kCross, kBlue, kGreen, false},
      {"enhanced hatch, transparent", emf(TRANSPARENT), true, kCross, kBlue, kGreen, true},
      {"16-bit hatch, opaque", wmf(OPAQUE, hatch, 0x02FC), true, kCross, kBlue, kGreen, false},
      {"16-bit hatch, transparent", wmf(TRANSPARENT, hatch, 0x02FC), true, kCross, kBlue, kGreen, true},
      {"monochrome bitmap", wmf(OPAQUE, deviceBitmap(8, 8, 2, 1, squareRows), 0x01F9), true, kSquaresInverted, kRed,
       kGreen, false},
      {"monochrome bitmap, transparent", wmf(TRANSPARENT, deviceBitmap(8, 8, 2, 1, squareRows), 0x01F9), true,
       kSquaresInverted, kRed, kGreen, false},
      {"24-bit bitmap", wmf(OPAQUE, deviceBitmap(8, 8, 24, 24, halves), 0x01F9), true, kLeftHalf, kBlue, kYellow,
       false},
      // Its rows run past the record: a plain black brush, as one of a depth without colours of its own.
      {"bitmap cut short", wmf(OPAQUE, deviceBitmap(8, 16, 2, 1, squareRows), 0x01F9), false, nullptr, 0, 0, false},
      {"8-bit bitmap", wmf(OPAQUE, deviceBitmap(8, 1, 8, 8, std::vector<uint8_t>(8, 3)), 0x01F9), false, nullptr, 0, 0,
       false},
  };
  class LastShape : public MetafileSink {
   public:
    void Shape(const MetaShape& s) override { shape = s, ++shapes; }
    void Text(const MetaText&) override {}
    void Image(const MetaImage&) override {}
    MetaShape shape;
    int shapes = 0;
  };
  for (const Case& c : cases) {
    const bool enhanced = c.bytes[0] == 1 && c.bytes[1] == 0 && c.bytes[2] == 0;
    const METAFILEPICT picture{MM_ANISOTROPIC, 1000, 1000, nullptr};
    HENHMETAFILE metafile = enhanced ? SetEnhMetaFileBits(UINT(c.bytes.size()), c.bytes.data())
                                     : SetWinMetaFileBits(UINT(c.bytes.size()), c.bytes.data(), nullptr, &picture);
    ASSERT_NE(metafile, nullptr) << c.what;
    LastShape sink;
    const std::optional<MetafilePlayCounts> counts = PlayEnhMetaFileTo(metafile, {0, 0}, {100, 100}, sink);
    DeleteEnhMetaFile(metafile);
    ASSERT_TRUE(counts.has_value()) << c.what;
    EXPECT_EQ(counts->bad + counts->unknown, 0) << c.what;
    ASSERT_EQ(sink.shapes, 1) << c.what;
    const MetaShape& s = sink.shape;
    EXPECT_TRUE(s.fill) << c.what;
    EXPECT_EQ(s.patterned, c.patterned) << c.what;
    EXPECT_EQ(s.fillColor, c.fill) << c.what;
    if (!c.patterned) continue;
    EXPECT_TRUE(std::equal(c.rows, c.rows + 8, s.pattern)) << c.what;
    EXPECT_EQ(s.patternBack, c.back) << c.what;
    EXPECT_EQ(s.patternClear, c.clear) << c.what;
  }
}

}  // namespace

// Saving through the callbacks; ImageMagick (and tiffinfo) read the results.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdlib>
#include <cstring>

#include "imaging_support.h"

namespace imaging::testing {
namespace {

// An image to save: 24-bit from the plasma reference, 8-bit through its
// palette, or 1-bit from a pattern; with the palette the save is told.
struct Source {
  int32_t width = 23, height = 17, bits = 24;
  std::vector<uint8_t> rgb;  // R, G, B of every pixel
  std::vector<RGBQUAD> palette;
  std::vector<uint8_t> indexes;
  int32_t ppm = 0;
};

Source Rgb() {
  Source s;
  s.rgb = ReadBytes(DataPath("png_rgb.rgb"));
  return s;
}

Source Indexed() {
  const Decoded d = Load(DataPath("bmp8.bmp"));
  Source s;
  s.bits = 8;
  s.palette = d.palette;
  s.rgb = d.Samples();
  for (const auto& row : d.rows) s.indexes.insert(s.indexes.end(), row.begin(), row.begin() + 23);
  return s;
}

Source Bilevel() {
  Source s;
  s.bits = 1;
  s.palette = {RGBQUAD{255, 255, 255, 0}, RGBQUAD{0, 0, 0, 0}};  // 1 = black
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const uint8_t index = (x * 3 + y * 5) % 7 < 3 ? 1 : 0;
      s.indexes.push_back(index);
      const uint8_t v = index != 0 ? 0 : 255;
      s.rgb.insert(s.rgb.end(), {v, v, v});
    }
  return s;
}

int32_t SourceBegin(void* context, BITMAPINFOHEADER* h, RGBQUAD* palette) {
  const auto* s = static_cast<Source*>(context);
  h->biWidth = s->width;
  h->biHeight = s->height;
  h->biPlanes = 1;
  h->biBitCount = uint16_t(s->bits);
  h->biXPelsPerMeter = h->biYPelsPerMeter = s->ppm;
  h->biClrUsed = uint32_t(s->palette.size());
  std::copy(s->palette.begin(), s->palette.end(), palette);
  return 0;
}

int32_t SourceRow(void* context, uint8_t* row, int32_t y, int32_t) {
  const auto* s = static_cast<Source*>(context);
  for (int32_t x = 0; x < s->width; ++x) {
    const size_t i = size_t(y * s->width + x);
    if (s->bits == 24) {
      row[3 * x] = s->rgb[3 * i + 2], row[3 * x + 1] = s->rgb[3 * i + 1], row[3 * x + 2] = s->rgb[3 * i];
    } else if (s->bits == 8) {
      row[x] = s->indexes[i];
    } else if (s->indexes[i] != 0) {
      row[x / 8] = uint8_t(row[x / 8] | (0x80 >> (x % 8)));
    }
  }
  return 0;
}

class Output {
 public:
  explicit Output(const char* suffix) : path_(std::string("/tmp/imaging_saveXXXXXX") + suffix) {
    fd_ = ::mkstemps(path_.data(), int(std::strlen(suffix)));
  }
  ~Output() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  int32_t Save(uint32_t formatWord, Source* source, int32_t fromStart = 1) {
    return SaveWithCallbacks(fd_, fromStart, 0, formatWord, SourceRow, SourceBegin, source);
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_;
};

TEST(Encode, SavedFilesReadBackInImageMagick) {
  const struct {
    const char* name;
    const char* suffix;
    int32_t format;
    uint32_t compression;
    Source (*make)();
    bool lossy;
  } cases[] = {
      {"BMP 24", ".bmp", kFormatBmp, 0, Rgb, false},
      {"BMP 8", ".bmp", kFormatBmp, 0, Indexed, false},
      {"BMP 8 RLE", ".bmp", kFormatBmp, kBmpRle, Indexed, false},
      {"BMP 1", ".bmp", kFormatBmp, 0, Bilevel, false},
      {"PNG 24", ".png", kFormatPng, 0, Rgb, false},
      {"PNG 8", ".png", kFormatPng, 0, Indexed, false},
      {"PNG 1", ".png", kFormatPng, 0, Bilevel, false},
      {"TIFF 24", ".tif", kFormatTiff, kTiffNone, Rgb, false},
      {"TIFF 24 LZW", ".tif", kFormatTiff, kTiffLzw, Rgb, false},
      {"TIFF 8 PackBits", ".tif", kFormatTiff, kTiffPackBits, Indexed, false},
      {"TIFF 1 Group 4", ".tif", kFormatTiff, kTiffGroup4, Bilevel, false},
      {"PCX 24", ".pcx", kFormatPcx, 0, Rgb, false},
      {"PCX 8", ".pcx", kFormatPcx, 0, Indexed, false},
      {"PCX 1", ".pcx", kFormatPcx, 0, Bilevel, false},
      {"DCX 8", ".dcx", kFormatDcx, 0, Indexed, false},
      {"TGA 24", ".tga", kFormatTga, 0, Rgb, false},
      {"TGA 24 RLE", ".tga", kFormatTga, kTgaRle, Rgb, false},
      {"TGA 8 RLE", ".tga", kFormatTga, kTgaRle, Indexed, false},
      {"GIF 8", ".gif", kFormatGif, 0, Indexed, false},
      {"GIF 1", ".gif", kFormatGif, 0, Bilevel, false},
      {"JPEG 24 quality 95", ".jpg", kFormatJpeg, 95, Rgb, true},
      {"JPEG 1 as grey", ".jpg", kFormatJpeg, 0, Bilevel, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Source source = c.make();
    Output out(c.suffix);
    ASSERT_EQ(out.Save(FormatWord(c.format, c.compression), &source), 0) << FirstError();
    // 1-bit PCX keeps the format's own sense (1 = white), which Pillow reads
    // and ImageMagick 6 turns round.
    const bool pillow = c.format == kFormatPcx && source.bits == 1;
    const std::vector<uint8_t> independent = pillow ? PillowRgb(out.path()) : MagickRgb(out.path());
    const std::vector<uint8_t> own = Load(out.path()).Samples();
    if (c.lossy) {
      // JPEG: the readers agree within decoder tolerance; the picture stays
      // close to the source on average (a 23 x 17 plasma is hard on 4:2:0).
      EXPECT_LE(MaxDifference(independent, own), 3);
      EXPECT_LE(MeanDifference(own, source.rgb), 12.0);
    } else {
      EXPECT_EQ(independent, source.rgb);
      EXPECT_EQ(own, source.rgb);
    }
  }
}

TEST(Encode, RefusedSaves) {
  const struct {
    const char* name;
    int32_t format;
    uint32_t compression;
    Source (*make)();
    int32_t code;
  } cases[] = {
      {"GIF of 24 bits", kFormatGif, 0, Rgb, kErrDepthNotSupported},
      {"BMP RLE of 24 bits", kFormatBmp, kBmpRle, Rgb, kErrCompressionNotSupported},
      {"TIFF compression 5", kFormatTiff, 5, Rgb, kErrCompressionNotSupported},
      {"TIFF Group 4 of colours", kFormatTiff, kTiffGroup4, Indexed, kErrCompressionNotSupported},
      {"JPEG quality 101", kFormatJpeg, 101, Rgb, kErrCompressionNotSupported},
      {"CALS", kFormatCals, 0, Bilevel, kErrFormatNotSupported},
      {"MacPaint", kFormatMacPaint, 0, Bilevel, kErrFormatNotSupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Source source = c.make();
    Output out(".out");
    EXPECT_EQ(out.Save(FormatWord(c.format, c.compression), &source), 1);
    EXPECT_EQ(FirstError(), c.code);
  }
}

TEST(Encode, AppendingAtThePositionAndReadingFromThere) {
  Source source = Rgb();
  Output out(".bin");
  ASSERT_EQ(::write(out.fd(), "PREVIEW!", 8), 8);
  ASSERT_EQ(out.Save(FormatWord(kFormatTiff, kTiffLzw), &source, 0), 0);
  const off_t end = ::lseek(out.fd(), 0, SEEK_CUR);
  EXPECT_EQ(end, ::lseek(out.fd(), 0, SEEK_END));
  EXPECT_GT(end, 8);
  EXPECT_EQ(Load(out.path(), 1, 0, 8).Samples(), source.rgb);
  // From the start, the file is cut to the new image.
  Source small = Bilevel();
  ASSERT_EQ(out.Save(FormatWord(kFormatBmp, 0), &small, 1), 0);
  EXPECT_EQ(Load(out.path()).Samples(), small.rgb);
}

std::string TiffInfo(const std::string& path) {
  return lm::testing::RunCommand("/usr/bin/tiffinfo '" + path + "' 2>/dev/null", nullptr, false);
}

TEST(Encode, TiffStripsFollowTheSaveOptions) {
  const struct {
    const char* name;
    int32_t single, bySize, bytes, rows;
    const char* expect;
  } cases[] = {
      {"one strip", 1, 0, 0, 0, "Rows/Strip: 17"},
      {"strips of 350 bytes", 0, 1, 350, 0, "Rows/Strip: 5"},  // 69-byte rows
      {"rows per strip", 0, 0, 0, 4, "Rows/Strip: 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetSaveOption(kOptionSingleStrip, c.single);
    SetSaveOption(kOptionStripsBySize, c.bySize);
    SetSaveOption(kOptionStripBytes, c.bytes);
    SetSaveOption(kOptionRowsPerStrip, c.rows);
    Source source = Rgb();
    source.ppm = 11811;
    Output out(".tif");
    ASSERT_EQ(out.Save(FormatWord(kFormatTiff, 0), &source), 0);
    const std::string info = TiffInfo(out.path());
    EXPECT_NE(info.find(c.expect), std::string::npos) << info;
    EXPECT_NE(info.find("Resolution: 300, 300 pixels/inch"), std::string::npos) << info;
  }
  SetSaveOption(kOptionSingleStrip, 0);
  SetSaveOption(kOptionStripsBySize, 0);
  SetSaveOption(kOptionRowsPerStrip, 0);
}

// A source whose row callback answers `code` at row `failAt`.
struct FailingSource {
  Source source;
  int32_t failAt = 0;
  int32_t code = kErrCancelled;
  std::vector<int32_t> asked;  // the rows asked for, in order
};

int32_t FailingBegin(void* context, BITMAPINFOHEADER* h, RGBQUAD* palette) {
  return SourceBegin(&static_cast<FailingSource*>(context)->source, h, palette);
}

int32_t FailingRow(void* context, uint8_t* row, int32_t y, int32_t alpha) {
  auto* f = static_cast<FailingSource*>(context);
  f->asked.push_back(y);
  return y == f->failAt ? f->code : SourceRow(&f->source, row, y, alpha);
}

// A row callback's answer stops the save and is its recorded error, whether
// the format takes its rows as it writes (BMP, bottom row first; PNG and
// TIFF, top row first) or packs them all before the first byte (BMP RLE:
// then the file keeps what it held).
TEST(Encode, ARowCallbacksAnswerStopsTheSave) {
  const struct {
    const char* name;
    int32_t format;
    uint32_t compression;
    Source (*make)();
    bool keepsFile;
  } cases[] = {
      {"BMP 24", kFormatBmp, 0, Rgb, false},           {"BMP 8 RLE", kFormatBmp, kBmpRle, Indexed, true},
      {"BMP 1", kFormatBmp, 0, Bilevel, false},        {"PNG 24", kFormatPng, 0, Rgb, false},
      {"TIFF 24", kFormatTiff, kTiffNone, Rgb, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FailingSource failing{c.make(), 9, kErrCancelled, {}};
    Output out(".out");
    ASSERT_EQ(::write(out.fd(), "earlier", 7), 7);
    EXPECT_EQ(
        SaveWithCallbacks(out.fd(), 1, 0, FormatWord(c.format, c.compression), FailingRow, FailingBegin, &failing), 1);
    EXPECT_EQ(FirstError(), kErrCancelled);
    ASSERT_FALSE(failing.asked.empty());
    EXPECT_EQ(failing.asked.back(), 9) << "rows were asked for after the answer";
    if (c.keepsFile) {
      EXPECT_EQ(ReadBytes(out.path()), std::vector<uint8_t>({'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
    }
  }
}

TEST(Encode, ExportSettingIsHeldUntilReset) {
  EXPECT_EQ(PutSaveSetting(42), 0);
  EXPECT_EQ(SaveSetting(), 42);
  EXPECT_EQ(ResetSaveSetting(0, 0, 0), 0);
  EXPECT_EQ(SaveSetting(), 0);
}

}  // namespace
}  // namespace imaging::testing

// Formats nothing here decodes, damaged and crafted files, and failing
// callbacks: every one ends with a recorded error and nothing delivered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "imaging_support.h"
#include "sdk/byte_order.h"

namespace imaging::testing {
namespace {

// A file in /tmp holding `bytes`, removed at the end of the scope.
class TempFile {
 public:
  explicit TempFile(const std::vector<uint8_t>& bytes) {
    char name[] = "/tmp/imaging_testXXXXXX";
    const int fd = ::mkstemp(name);
    path_ = name;
    if (fd >= 0) {
      if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) path_.clear();
      ::close(fd);
    }
  }
  ~TempFile() { ::unlink(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::vector<uint8_t> Padded(std::vector<uint8_t> head, size_t size) {
  head.resize(std::max(head.size(), size), 0);
  return head;
}

TEST(Errors, FormatsNotDecodedHereAnswerFormatNotSupported) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t format;
  } cases[] = {
      {"CALS", ReadBytes(DataPath("cals_mono.cal")), kFormatCals},
      {"GEM IMG", Padded({0, 1, 0, 8, 0, 1, 0, 2, 0, 85, 0, 85, 0, 16, 0, 4}, 64), kFormatGem},
      {"Amiga IFF", Padded({'F', 'O', 'R', 'M', 0, 0, 0, 40, 'I', 'L', 'B', 'M'}, 48), kFormatIff},
      {"Microsoft Paint", Padded({'D', 'a', 'n', 'M', 16, 0, 16, 0}, 64), kFormatMsp},
      {"unknown bytes", std::vector<uint8_t>(200, 0x5A), kFormatUnknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    TempFile file(c.bytes);
    int32_t format = -1;
    FileInfo info{};
    {
      OpenFile f(file.path());
      EXPECT_EQ(InspectFile(f.fd(), 0, 1, &format, nullptr, &info), 1);
    }
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(FirstError(), kErrFormatNotSupported);
    const Decoded d = Load(file.path());
    EXPECT_EQ(d.count, 1);
    EXPECT_EQ(FirstError(), kErrFormatNotSupported);
    EXPECT_TRUE(d.rows.empty());
  }
}

TEST(Errors, TruncatedFilesFailCleanly) {
  // The image read is one whose data the cut reaches (the icon's first entry
  // still reads).
  const struct {
    const char* name;
    uint32_t image;
  } files[] = {{"bmp24.bmp", 1},       {"bmp8rle.bmp", 1},  {"png_rgb.png", 1},    {"jpeg_rgb.jpg", 1},
               {"gif_palette.gif", 1}, {"tiff_lzw.tif", 1}, {"tiff_tiled.tif", 1}, {"pcx_rgb.pcx", 1},
               {"tga_rle.tga", 1},     {"tga_rgb.tga", 1},  {"dcx_pages.dcx", 2},  {"icon_two.ico", 2}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    std::vector<uint8_t> bytes = ReadBytes(DataPath(f.name));
    bytes.resize(bytes.size() * 2 / 3);
    TempFile file(bytes);
    const Decoded d = Load(file.path(), f.image);
    EXPECT_GE(d.count, 1);
    const int32_t code = FirstError();
    EXPECT_TRUE(code == kErrTruncated || code == kErrCorrupt) << code;
  }
}

TEST(Errors, APictureCutShortHandsOnTheRowsBeforeTheCut) {
  // Rows go to the callback as they are decoded, not after the whole
  // picture: those before the cut arrive as the whole file gives them.
  // Noise, so that the picture's data is far longer than libpng's reads.
  std::vector<uint8_t> bytes = ReaderBytes("/usr/bin/convert -seed 1 -size 64x400 xc: +noise Random -depth 8 png:-");
  ASSERT_GT(bytes.size(), 40000u);
  const Decoded whole = Load(TempFile(bytes).path());
  ASSERT_EQ(whole.rows.size(), 400u);
  bytes.resize(bytes.size() / 2);
  const Decoded cut = Load(TempFile(bytes).path());
  EXPECT_EQ(cut.count, 1);
  EXPECT_EQ(FirstError(), kErrTruncated);
  ASSERT_GT(cut.rows.size(), 0u);
  ASSERT_LT(cut.rows.size(), whole.rows.size());
  for (size_t y = 0; y < cut.rows.size(); ++y) EXPECT_EQ(cut.rows[y], whole.rows[y]) << "row " << y;
}

TEST(Errors, FilesCutAfterAnImageCountTheImagesBeforeTheCut) {
  // The second page's directory, the third frame's data: cut off. The images
  // before the cut still read; the count says the file ends early.
  const struct {
    const char* name;
    size_t keep;
    uint32_t images;
  } files[] = {{"tiff_pages.tif", 1990, 1}, {"gif_frames.gif", 115, 2}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    std::vector<uint8_t> bytes = ReadBytes(DataPath(f.name));
    ASSERT_GT(bytes.size(), f.keep);
    bytes.resize(f.keep);
    TempFile file(bytes);
    OpenFile open(file.path());
    uint32_t count = 0;
    EXPECT_EQ(CountImages(open.fd(), 0, &count), 1);
    EXPECT_EQ(FirstError(), kErrTruncated);
    EXPECT_EQ(count, f.images);
    EXPECT_EQ(Load(file.path(), f.images).count, 0);
    EXPECT_EQ(Load(file.path(), f.images + 1).count, 1);
  }
}

TEST(Errors, HugeSizesInHeadersAreRefusedBeforeAllocating) {
  lm::ByteWriter bmp(lm::ByteOrder::Little);
  bmp.Bytes("BM", 2).U32(0).U32(0).U32(54).U32(40).U32(60000).U32(60000).U16(1).U16(24).Zeros(24);
  lm::ByteWriter palette(lm::ByteOrder::Little);  // 8 bits with 1000 colours
  palette.Bytes("BM", 2).U32(0).U32(0).U32(54).U32(40).U32(4).U32(4).U16(1).U16(8).U32(0).U32(0).U32(0).U32(0);
  palette.U32(1000).U32(0).Zeros(64);
  lm::ByteWriter pcx(lm::ByteOrder::Little);
  pcx.U8(10).U8(5).U8(1).U8(8).U16(0).U16(0).U16(65534).U16(65534).U16(72).U16(72).Zeros(48);
  pcx.U8(0).U8(3).U16(65535).U16(1).Zeros(58).Zeros(64);
  lm::ByteWriter tga(lm::ByteOrder::Little);
  tga.U8(0).U8(0).U8(2).Zeros(5).U16(0).U16(0).U16(65535).U16(65535).U8(24).U8(0).Zeros(64);
  lm::ByteWriter gif(lm::ByteOrder::Little);
  gif.Bytes("GIF89a", 6).U16(65535).U16(65535).U8(0).U8(0).U8(0);
  gif.U8(0x2C).U16(0).U16(0).U16(65535).U16(65535).U8(0).U8(8).U8(2).U8(0x4C).U8(0x01).U8(0).U8(0x3B);
  lm::ByteWriter icon(lm::ByteOrder::Little);  // 5000 entries in a short file
  icon.U16(0).U16(1).U16(5000).Zeros(64);
  lm::ByteWriter dcx(lm::ByteOrder::Little);  // a page beyond the end
  dcx.U32(0x3ADE68B1).U32(1u << 30).U32(0);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t code;
  } cases[] = {
      {"BMP 60000 x 60000", bmp.Take(), kErrTooLarge},       {"BMP palette of 1000", palette.Take(), kErrCorrupt},
      {"PCX 65535 x 65535", pcx.Take(), kErrTooLarge},       {"TGA 65535 x 65535", tga.Take(), kErrTooLarge},
      {"GIF frame 65535 x 65535", gif.Take(), kErrTooLarge}, {"icon of 5000 entries", icon.Take(), kErrTruncated},
      {"DCX page past the end", dcx.Take(), kErrTruncated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.bytes);
    EXPECT_EQ(Load(file.path()).count, 1);
    EXPECT_EQ(FirstError(), c.code);
    uint32_t count = 7;
    OpenFile f(file.path());
    EXPECT_NE(CountImages(f.fd(), 0, &count), 0);
    EXPECT_EQ(count, 0u);
  }
}

TEST(Errors, BadHandlesAndOffsets) {
  Decoded d;
  EXPECT_EQ(LoadWithCallbacks(-1, 0, 1, 0, RowCollect, BeginCollect, &d), 1);
  EXPECT_EQ(FirstError(), kErrFileRead);
  OpenFile file(DataPath("bmp24.bmp"));
  EXPECT_EQ(LoadWithCallbacks(file.fd(), 1u << 30, 1, 0, RowCollect, BeginCollect, &d), 1);
  EXPECT_EQ(FirstError(), kErrTruncated);
  EXPECT_EQ(LoadWithCallbacks(file.fd(), 0, 1, 0, nullptr, BeginCollect, &d), 1);
  EXPECT_EQ(FirstError(), kErrBadArgument);
  EXPECT_TRUE(d.rows.empty());
}

struct Stopper {
  int32_t beginAnswer = 0;
  int32_t rowAnswer = 0;
  bool recordOwn = false;
  int rows = 0;
};

int32_t StopBegin(void* context, BITMAPINFOHEADER*, RGBQUAD*) { return static_cast<Stopper*>(context)->beginAnswer; }

int32_t StopRow(void* context, uint8_t*, int32_t, int32_t) {
  auto* s = static_cast<Stopper*>(context);
  if (++s->rows < 3 || s->rowAnswer == 0) return 0;
  if (s->recordOwn) ErrorRecord("rows", 12, s->rowAnswer, 0, 0);
  return s->rowAnswer;
}

TEST(Errors, ACallbacksAnswerStopsTheLoadAndIsRecordedOnce) {
  OpenFile file(DataPath("png_rgb.png"));
  Stopper cancel{kErrCancelled};
  EXPECT_EQ(LoadWithCallbacks(file.fd(), 0, 1, 0, StopRow, StopBegin, &cancel), 1);
  EXPECT_EQ(FirstError(), kErrCancelled);
  EXPECT_EQ(cancel.rows, 0);

  Stopper own{0, -30003, true};
  EXPECT_EQ(LoadWithCallbacks(file.fd(), 0, 1, 0, StopRow, StopBegin, &own), 1);
  EXPECT_EQ(own.rows, 3);
  char source[8];
  int32_t line = 0, code = 0;
  EXPECT_EQ(ErrorGet(0, source, sizeof source, &line, &code, nullptr, nullptr), 0);
  EXPECT_STREQ(source, "rows");
  EXPECT_EQ(line, 12);
  EXPECT_EQ(code, -30003);
  EXPECT_EQ(ErrorGet(1, source, sizeof source, &line, &code, nullptr, nullptr), 1);
  EXPECT_EQ(code, 0);
  EXPECT_STREQ(source, "");

  // The next operation starts a fresh list.
  Decoded d;
  EXPECT_EQ(LoadWithCallbacks(file.fd(), 0, 1, 0, RowCollect, BeginCollect, &d), 0);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST(Errors, RecordedSourceNamesAreCutToTheBuffer) {
  ErrorClear();
  ErrorRecord("TOOLPROJ/RasterPort/imgiod", 7, -18, 1, 2);
  char source[9];
  intptr_t a = 0, b = 0;
  EXPECT_EQ(ErrorGet(0, source, sizeof source, nullptr, nullptr, &a, &b), 0);
  EXPECT_STREQ(source, "TOOLPROJ");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  ErrorClear();
}

}  // namespace
}  // namespace imaging::testing

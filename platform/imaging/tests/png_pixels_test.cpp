// The PNG writer's own filtering and deflating against libpng's row writer
// with its defaults: the same pictures give the same file, byte for byte,
// whatever the number of threads.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <random>
#include <tuple>

#include "imaging/errors.h"

#include "png_pixels.h"
#include "raster.h"

namespace imaging::detail {
namespace {

void Append(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}
void NoFlush(png_structp) {}

// The file libpng writes of `r` row by row, its choices all left to it.
std::vector<uint8_t> LibpngFile(const Raster& r, bool withAlpha) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng failed";
    return {};
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, png_uint_32(r.width), png_uint_32(r.height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(r.width) * 4);
  for (int32_t y = 0; y < r.height; ++y) {
    const uint8_t* bgr = r.Row(y);
    for (int32_t x = 0, at = 0; x < r.width; ++x) {
      row[size_t(at++)] = bgr[3 * x + 2];
      row[size_t(at++)] = bgr[3 * x + 1];
      row[size_t(at++)] = bgr[3 * x];
      if (withAlpha) row[size_t(at++)] = r.alpha[size_t(y) * size_t(r.width) + size_t(x)];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Pictures that call for every filter: noise (none), a smooth ramp (sub, up,
// average, Paeth by turns), flat blocks (ties between the filters), edges.
enum class Kind { kNoise, kRamp, kBlocks, kMixed };

Raster Picture(int32_t width, int32_t height, Kind kind, bool withAlpha) {
  Raster r;
  EXPECT_EQ(Allocate(&r, width, height, 24), 0);
  std::mt19937 random(uint32_t(width * 7919 + height));
  auto sample = [&](int32_t x, int32_t y, int channel) -> uint8_t {
    switch (kind) {
      case Kind::kNoise: return uint8_t(random());
      case Kind::kRamp: return uint8_t(x * (channel + 1) + y * (3 - channel) + (x * y) / 97);
      case Kind::kBlocks: return uint8_t(((x / 13) * 37 + (y / 11) * 91) * (channel + 1));
      case Kind::kMixed:
        if ((y / 5) % 3 == 0) return uint8_t(random() & 0x0F);
        return uint8_t((x / 7) % 2 ? x + y * channel : 255 - y);
    }
    return 0;
  };
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      for (int channel = 0; channel < 3; ++channel) r.Row(y)[3 * x + channel] = sample(x, y, channel);
  if (withAlpha) {
    r.alpha.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < r.alpha.size(); ++i) r.alpha[i] = kind == Kind::kNoise ? uint8_t(random()) : uint8_t(i / 3);
  }
  return r;
}

// The bytes of a PNG before its first IDAT.
std::vector<uint8_t> Header(const std::vector<uint8_t>& file) {
  size_t at = 8;
  while (at + 8 <= file.size() && std::memcmp(&file[at + 4], "IDAT", 4) != 0)
    at += 12 + (size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3]);
  return {file.begin(), file.begin() + std::ptrdiff_t(std::min(at, file.size()))};
}

struct Case {
  const char* name;
  int32_t width, height;
  Kind kind;
  bool withAlpha;
};

TEST(PngPixels, SameFileAsLibpngForAnyNumberOfThreads) {
  const Case cases[] = {
      {"noise, rows of several bands", 700, 300, Kind::kNoise, false},
      {"ramp", 640, 480, Kind::kRamp, false},
      {"flat blocks", 1000, 200, Kind::kBlocks, false},
      {"mixed rows with alpha", 333, 211, Kind::kMixed, true},
      {"ramp with alpha", 256, 300, Kind::kRamp, true},
      {"one column", 1, 6000, Kind::kMixed, false},
      {"one row", 9000, 1, Kind::kMixed, false},
      {"one row, ramp", 9000, 1, Kind::kRamp, false},
      {"just over 16 kB", 97, 57, Kind::kMixed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Raster r = Picture(c.width, c.height, c.kind, c.withAlpha);
    ASSERT_TRUE(PngPixelsByBands(r, c.withAlpha));
    const std::vector<uint8_t> expected = LibpngFile(r, c.withAlpha);
    std::vector<uint8_t> encoded;
    ASSERT_EQ(EncodePng(r, 0, &encoded), 0);
    EXPECT_TRUE(encoded == expected) << encoded.size() << " bytes against libpng's " << expected.size();
    for (const int workers : {0, 1, 3}) {
      std::vector<uint8_t> file = Header(expected);
      AppendPngPixels(r, c.withAlpha, &file, workers);
      EXPECT_TRUE(file == expected) << workers << " threads: " << file.size() << " bytes against " << expected.size();
    }
  }
}

// Every filtered row reads back to the row through the predictors of its
// filter type, and a row equal to the one above is filtered by up.
TEST(PngPixels, FilteredRowsInvertToTheRow) {
  std::mt19937 random(5);
  for (int trial = 0; trial < 200; ++trial) {
    const size_t bpp = trial % 2 ? 4 : 3, bytes = bpp * (1 + size_t(random() % 40));
    std::vector<uint8_t> above(bytes), row(bytes), out(bytes + 1);
    for (size_t i = 0; i < bytes; ++i) {
      above[i] = uint8_t(random());
      row[i] = trial % 3 == 0 ? above[i] : uint8_t(above[i] + (random() % 5) + i / bpp);
    }
    FilterPngRow(row.data(), above.data(), bytes, bpp, 0x1F, out.data());
    ASSERT_LE(out[0], 4);
    std::vector<uint8_t> back(bytes);
    for (size_t i = 0; i < bytes; ++i) {
      const int a = i >= bpp ? back[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      const int predictors[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
      back[i] = uint8_t(out[1 + i] + predictors[out[0]]);
    }
    EXPECT_EQ(back, row) << "filter " << int(out[0]);
    if (trial % 3 == 0) {
      EXPECT_EQ(out[0], 2) << "a row equal to the one above";
    }
  }
}

// A file that stops taking bytes stops the writer with a write error, on
// libpng's path (a small picture) and on the writer's own (a large one): it
// is offered nothing after the bytes it refused.
TEST(PngPixels, AFileThatRefusesBytesStopsTheWriter) {
  struct Refusing : ByteSink {
    size_t room, taken = 0, offersAfter = 0;
    bool refused = false;
    explicit Refusing(size_t r) : room(r) {}
    bool Put(const uint8_t*, size_t size) override {
      if (refused) ++offersAfter;
      if (refused || taken + size > room) return !(refused = true);
      taken += size;
      return true;
    }
  };
  for (const auto& [width, height, room] : {std::tuple{8, 8, size_t(20)}, std::tuple{700, 300, size_t(20000)}}) {
    SCOPED_TRACE(width);
    const Raster r = Picture(width, height, Kind::kNoise, false);
    Refusing sink(room);
    EXPECT_EQ(WritePng(r, 0, sink), kErrFileWrite);
    EXPECT_TRUE(sink.refused);
    EXPECT_EQ(sink.offersAfter, 0u);
  }
}

// Rows taken from a source as the file needs them make the file the held
// picture makes, on libpng's path and on the writer's own; the source's
// error stops the writing and is answered.
TEST(PngPixels, RowsFromASourceMakeTheHeldPicturesFile) {
  struct Source : RowSource {
    const Raster& r;
    int32_t failAt;
    int32_t next = 0;
    bool inOrder = true;
    Source(const Raster& raster, int32_t fail) : r(raster), failAt(fail) {}
    int32_t Fill(int32_t y, uint8_t* out) override {
      inOrder = inOrder && y == next++;
      if (y == failAt) return -77;
      std::memcpy(out, r.Row(y), r.Stride());
      return 0;
    }
  };
  for (const auto& [width, height] : {std::pair{8, 8}, std::pair{700, 300}, std::pair{333, 2000}}) {
    SCOPED_TRACE(height);
    const Raster r = Picture(width, height, Kind::kMixed, false);
    std::vector<uint8_t> held, streamed;
    ASSERT_EQ(EncodePng(r, 0, &held), 0);
    Raster header;
    ASSERT_EQ(SizeOnly(&header, width, height, 24), 0);
    Source all(r, -1);
    AppendSink sink(&streamed);
    ASSERT_EQ(WritePngRows(header, 0, all, sink), 0);
    EXPECT_TRUE(streamed == held) << streamed.size() << " bytes against " << held.size();
    EXPECT_TRUE(all.inOrder);
    EXPECT_EQ(all.next, height);
    Source failing(r, height / 2);
    std::vector<uint8_t> cut;
    AppendSink cutSink(&cut);
    EXPECT_EQ(WritePngRows(header, 0, failing, cutSink), -77);
    EXPECT_EQ(failing.next, height / 2 + 1);
  }
}

}  // namespace
}  // namespace imaging::detail

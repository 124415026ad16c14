#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>

#include "swf_bytes.h"
#include "swfkit/bitmaps.h"
#include "swfkit/movie.h"

namespace lm::swf {
namespace {

using testing::Bytes;
using testing::Frame;
using testing::TagBytes;

Bytes Inflate(const uint8_t* data, uint32_t length, size_t expected) {
  Bytes out(expected + 64);
  uLongf size = out.size();
  EXPECT_EQ(uncompress(out.data(), &size, data, length), Z_OK);
  out.resize(size);
  return out;
}

class SwfBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCharacterIdCounter(0); }
  void TearDown() override {
    SwfSetMemoryHooks(nullptr, nullptr);
    SetCharacterIdCounter(0);
  }
};

TEST_F(SwfBitmapTest, JpegTagsFrameTheCallersBytes) {
  const Bytes jpeg(1000, 0x5A), alpha(200, 0x33);
  SwfDefineBitsJpeg2 two(jpeg.data(), 1000);
  const Bytes out2 = TagBytes(two);
  EXPECT_EQ(Bytes(out2.begin(), out2.begin() + 6), (Bytes{0x7F, 0x05, 0xF0, 0x03, 0x00, 0x00}));  // 21, long, 1008
  auto f = Frame(out2);
  ASSERT_EQ(f.body.size(), 1008u);
  EXPECT_EQ(Bytes(f.body.begin() + 2, f.body.begin() + 6), (Bytes{0xFF, 0xD9, 0xFF, 0xD8}));
  EXPECT_EQ(Bytes(f.body.begin() + 6, f.body.end() - 2), jpeg);
  EXPECT_EQ(Bytes(f.body.end() - 2, f.body.end()), (Bytes{0xFF, 0xD9}));

  SwfDefineBitsJpeg3 three(jpeg.data(), 500, alpha.data(), 200);
  f = Frame(TagBytes(three));
  EXPECT_EQ(f.code, 35u);
  ASSERT_EQ(f.body.size(), 712u);
  EXPECT_EQ(testing::Le32At(f.body, 2), 506u);
  EXPECT_EQ(Bytes(f.body.end() - 200, f.body.end()), alpha);

  SwfDefineBits bits(10, jpeg.data());
  SwfJpegTables tables(4, jpeg.data());
  EXPECT_EQ(TagBytes(bits),
            (Bytes{0x8C, 0x01, 0x03, 0x00, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A}));
  EXPECT_EQ(TagBytes(tables), (Bytes{0x04, 0x02, 0x5A, 0x5A, 0x5A, 0x5A}));
  EXPECT_EQ(two.GetCharacterId(), 1);
  EXPECT_EQ(three.GetCharacterId(), 2);
  EXPECT_EQ(bits.GetCharacterId(), 3);
  EXPECT_EQ(tables.GetCharacterId(), 0);  // the tables are no character
}

TEST_F(SwfBitmapTest, LosslessBodiesHoldTheTableAndRows) {
  struct Case {
    bool alpha;
    uint8_t format;
    uint32_t width, height, colours;
    uint32_t storedWidth, inflated, code;
    bool sizeByte;
  };
  for (Case c : {Case{true, 3, 10, 2, 256, 12, 256 * 4 + 24, 36, true}, Case{false, 5, 3, 3, 0, 3, 36, 20, false},
                 Case{false, 3, 4, 1, 2, 4, 2 * 3 + 4, 20, true}, Case{true, 4, 5, 2, 0, 5, 20, 36, false}}) {
    Bytes table(c.colours * (c.alpha ? 4 : 3));
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i * 7);
    Bytes pixels(c.inflated - table.size());
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 13 + 1);
    SwfLosslessBitmap* tag;
    if (c.alpha) {
      tag = new SwfDefineBitsLossless2(c.format, c.width, c.height, c.colours, table.data(), pixels.data());
    } else {
      tag = new SwfDefineBitsLossless(c.format, c.width, c.height, c.colours, table.data(), pixels.data());
    }
    ASSERT_TRUE(tag->Valid());
    EXPECT_EQ(tag->StoredWidth(), c.storedWidth);
    Bytes joined = table;
    joined.insert(joined.end(), pixels.begin(), pixels.end());
    EXPECT_EQ(Inflate(tag->CompressedData(), tag->CompressedLength(), c.inflated), joined);

    const auto f = Frame(TagBytes(*tag));
    EXPECT_EQ(f.code, c.code);
    EXPECT_EQ(f.longHeader, f.body.size() > 62);
    EXPECT_EQ(f.body[2], c.format);
    EXPECT_EQ(testing::Le16(f.body, 3), c.storedWidth);
    EXPECT_EQ(testing::Le16(f.body, 5), c.height);
    const size_t head = c.sizeByte ? 8 : 7;
    if (c.sizeByte) {
      EXPECT_EQ(f.body[7], (c.colours - 1) & 0xFF);
    }
    EXPECT_EQ(f.body.size(), head + tag->CompressedLength());
    delete tag;
  }
}

TEST_F(SwfBitmapTest, RefusedBitmapsWriteNothingAndFailTheMovie) {
  const Bytes pixels(4 * 8, 0);
  struct Case {
    uint8_t format;
    uint32_t width, height;
  };
  for (Case c : {Case{5, 0, 2}, Case{5, 2, 0}, Case{5, 65536, 1}, Case{5, 1, 70000}, Case{3, 65534, 1}, Case{6, 2, 2},
                 Case{2, 2, 2}}) {
    SwfMovie movie;
    auto* tag = new SwfDefineBitsLossless(c.format, c.width, c.height, 0, nullptr, pixels.data());
    EXPECT_FALSE(tag->Valid()) << int{c.format} << " " << c.width << "x" << c.height;
    EXPECT_TRUE(TagBytes(*tag).empty());
    movie.AddTag(tag);
    EXPECT_TRUE(movie.Incomplete());
    SwfBitWriter writer;
    EXPECT_FALSE(movie.WriteMovie(writer, 100, 100, 12));
  }
  // The largest rows there are still fit.
  SwfDefineBitsLossless wide(5, 65535, 1, 0, nullptr, Bytes(65535 * 4, 9).data());
  EXPECT_TRUE(wide.Valid());
}

TEST_F(SwfBitmapTest, FailedCompressionWritesNothing) {
  const Bytes pixels(64 * 64 * 4, 0x80);
  SwfMovie movie;
  // The tag itself is small; zlib's state is not.
  SwfSetMemoryHooks([](uint32_t size) -> void* { return size > 4096 ? nullptr : std::malloc(size); }, nullptr);
  auto* tag = new SwfDefineBitsLossless(5, 64, 64, 0, nullptr, pixels.data());
  SwfSetMemoryHooks(nullptr, nullptr);
  ASSERT_NE(tag, nullptr);
  EXPECT_FALSE(tag->Valid());
  EXPECT_EQ(tag->CompressedLength(), 0u);
  EXPECT_TRUE(TagBytes(*tag).empty());
  movie.AddTag(tag);
  SwfBitWriter writer;
  EXPECT_FALSE(movie.WriteMovie(writer, 100, 100, 12));
}

}  // namespace
}  // namespace lm::swf

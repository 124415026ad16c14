// Channels as modules reach them through ChannelService: tiles of odd-sized
// channels, rectangles with a pixel step, tile states, 1-bit channels and
// the copies between channels.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/image_channel.h"
#include "sdk/sdk.h"
#include "sdk/services/channel_service.h"

namespace {

using lm::Channel;
using lm::Rect32;

class ChannelTest : public ::testing::Test {
 protected:
  const lm::ChannelService& cs() { return *host_.services().channel; }
  Channel* New(int32_t rows, int32_t columns, int32_t depth = 8) {
    Channel* channel = nullptr;
    EXPECT_EQ(cs().NewChannel(rows, columns, depth, &channel), 0);
    return channel;
  }
  uint8_t Pixel(Channel* channel, int32_t row, int32_t column) {
    uint8_t value = 0;
    const Rect32 r{row, column, row + 1, column + 1};
    EXPECT_EQ(cs().ReadChannelRect(channel, &r, &value, 1, 1), 0);
    return value;
  }

  lm::host::Host host_;
};

TEST_F(ChannelTest, OddSizedChannelHasNumberedEdgeTiles) {
  // 130 rows by 300 columns: two rows of three tiles, the last column and row cut short.
  Channel* channel = New(130, 300);
  EXPECT_EQ(cs().GetChannelDataSize(channel), 130);
  EXPECT_EQ(cs().GetChannelRowBytes(channel), 300);
  EXPECT_EQ(cs().GetChannelHeight(channel), 130);
  EXPECT_EQ(cs().GetChannelWidth(channel), 300);
  EXPECT_EQ(cs().GetChannelDepth(channel), 8);
  ASSERT_EQ(cs().GetTileCount(channel), 6);
  int32_t w = 0, h = 0;
  EXPECT_EQ(cs().GetTileSize(channel, &w, &h), 0);
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 128);

  const Rect32 expected[] = {{0, 0, 128, 128},   {0, 128, 128, 256},   {0, 256, 128, 300},
                             {128, 0, 130, 128}, {128, 128, 130, 256}, {128, 256, 130, 300}};
  for (int32_t t = 1; t <= 6; ++t) {
    Rect32 r{};
    ASSERT_EQ(cs().GetTileRect(channel, t, &r), 0);
    EXPECT_EQ(r, expected[t - 1]) << "tile " << t;
    const Rect32 corner{r.bottom - 1, r.right - 1, r.bottom, r.right};
    EXPECT_EQ(cs().FindTile(channel, &r), t);
    EXPECT_EQ(cs().FindTile(channel, &corner), t);
  }
  Rect32 r{};
  EXPECT_EQ(cs().GetTileRect(channel, 0, &r), lm::kImageBadArgument);
  EXPECT_EQ(cs().GetTileRect(channel, 7, &r), lm::kImageBadArgument);
  const Rect32 outside{130, 0, 131, 1};
  EXPECT_EQ(cs().FindTile(channel, &outside), 0);

  // Channels of one size share their tiles, whatever their depth.
  Channel* bits = New(130, 300, 1);
  EXPECT_EQ(cs().GetTileCount(bits), 6);
  ASSERT_EQ(cs().GetTileRect(bits, 6, &r), 0);
  EXPECT_EQ(r, expected[5]);
}

TEST_F(ChannelTest, RectanglesWithAStepInterleaveChannelsAcrossTiles) {
  Channel* red = New(130, 300);
  Channel* green = New(130, 300);
  // A band that spans three tiles across and both rows of tiles.
  const Rect32 band{120, 100, 130, 290};
  const int32_t width = 190, height = 10;
  std::vector<uint8_t> interleaved(size_t(width * height * 2));
  for (size_t i = 0; i < interleaved.size(); ++i) interleaved[i] = uint8_t(i * 7 + i / 5);
  ASSERT_EQ(cs().WriteChannelRect(red, &band, interleaved.data(), width * 2, 2), 0);
  ASSERT_EQ(cs().WriteChannelRect(green, &band, interleaved.data() + 1, width * 2, 2), 0);

  EXPECT_EQ(Pixel(red, 120, 100), interleaved[0]);
  EXPECT_EQ(Pixel(green, 120, 100), interleaved[1]);
  EXPECT_EQ(Pixel(red, 129, 289), interleaved[size_t((9 * width + 189) * 2)]);
  EXPECT_EQ(Pixel(red, 119, 100), 0) << "nothing written outside the band";
  EXPECT_EQ(Pixel(red, 120, 290), 0);

  std::vector<uint8_t> back(interleaved.size(), 0xEE);
  ASSERT_EQ(cs().ReadChannelRect(red, &band, back.data(), width * 2, 2), 0);
  ASSERT_EQ(cs().ReadChannelRect(green, &band, back.data() + 1, width * 2, 2), 0);
  EXPECT_EQ(back, interleaved);

  // Rectangles reaching outside the channel are refused and change nothing.
  const Rect32 tooWide{0, 250, 1, 301};
  EXPECT_EQ(cs().WriteChannelRect(red, &tooWide, interleaved.data(), 51, 1), lm::kImageBadArgument);
  EXPECT_EQ(cs().ReadChannelRect(red, &tooWide, back.data(), 51, 1), lm::kImageBadArgument);
  EXPECT_EQ(Pixel(red, 0, 250), 0);
  const Rect32 inverted{5, 5, 4, 6};
  EXPECT_EQ(cs().ReadChannelRect(red, &inverted, back.data(), 1, 1), lm::kImageBadArgument);
}

// Three planes read into one interleaved buffer: each read puts its samples
// every third byte and leaves the bytes of the other planes as they were,
// for runs shorter and longer than a tile, starting inside one, and ending
// at the buffer's last byte (the sanitizer sees any byte touched past it).
TEST_F(ChannelTest, ThreePlanesInterleaveWithoutTouchingTheOthers) {
  const int32_t rows = 3, columns = 300;
  Channel* planes[3] = {New(rows, columns), New(rows, columns), New(rows, columns)};
  std::vector<uint8_t> source(size_t(rows * columns * 3));
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 13 + i / 7 + 1);
  const Rect32 all{0, 0, rows, columns};
  for (int p = 0; p < 3; ++p) ASSERT_EQ(cs().WriteChannelRect(planes[p], &all, source.data() + p, columns * 3, 3), 0);
  for (const int32_t left : {0, 5, 120}) {
    for (const int32_t width : {1, 2, 15, 16, 17, 18, 33, 127, 128, 129, 180}) {
      SCOPED_TRACE("left " + std::to_string(left) + ", width " + std::to_string(width));
      const Rect32 rect{0, left, rows, left + width};
      std::vector<uint8_t> read(size_t(rows * width * 3), 0xEE);
      for (int p = 0; p < 3; ++p) {
        ASSERT_EQ(cs().ReadChannelRect(planes[p], &rect, read.data() + p, width * 3, 3), 0);
        for (int32_t r = 0; r < rows; ++r)
          for (int32_t x = 0; x < width; ++x)
            for (int q = 0; q < 3; ++q) {
              const uint8_t expected = q <= p ? source[size_t((r * columns + left + x) * 3 + q)] : uint8_t(0xEE);
              ASSERT_EQ(read[size_t((r * width + x) * 3 + q)], expected) << "row " << r << " x " << x << " plane " << q;
            }
      }
    }
  }
}

TEST_F(ChannelTest, WritesCoveringWholeTilesKeepEveryStepAndTheTilesAround) {
  // Whole-tile writes skip filling the new buffer and the common steps have
  // their own copies: every step must still land each byte where it belongs.
  for (int32_t step : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(step);
    Channel* channel = New(130, 300);
    ASSERT_EQ(cs().FillChannel(channel, 9), 0);
    std::vector<uint8_t> cells(size_t(300 * 130 * step));
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = uint8_t(i * 13 + i / 300);
    // Tile 1 whole, the left part of tile 2, nothing of the rows below.
    const Rect32 part{0, 0, 128, 200};
    ASSERT_EQ(cs().WriteChannelRect(channel, &part, cells.data(), 300 * step, step), 0);
    EXPECT_EQ(Pixel(channel, 0, 200), 9) << "the rest of a partly written tile keeps its fill";
    EXPECT_EQ(Pixel(channel, 128, 0), 9);
    EXPECT_EQ(Pixel(channel, 127, 199), cells[size_t((127 * 300 + 199) * step)]);

    // Read whole before the rest is written: the tiles still without storage
    // read as their fill beside the written ones, at every step, and the
    // bytes between the steps are left alone.
    const Rect32 all{0, 0, 130, 300};
    std::vector<uint8_t> mixed(cells.size(), 0xEE);
    ASSERT_EQ(cs().ReadChannelRect(channel, &all, mixed.data(), 300 * step, step), 0);
    for (int32_t r = 0; r < 130; ++r) {
      for (int32_t c = 0; c < 300; ++c) {
        const size_t i = size_t((r * 300 + c) * step);
        ASSERT_EQ(mixed[i], r < 128 && c < 200 ? cells[i] : 9) << "row " << r << " column " << c;
        for (int32_t k = 1; k < step; ++k) ASSERT_EQ(mixed[i + size_t(k)], 0xEE);
      }
    }

    ASSERT_EQ(cs().WriteChannelRect(channel, &all, cells.data(), 300 * step, step), 0);
    std::vector<uint8_t> back(cells.size(), 0xEE), expected(cells.size(), 0xEE);
    for (size_t i = 0; i < cells.size(); i += size_t(step)) expected[i] = cells[i];
    ASSERT_EQ(cs().ReadChannelRect(channel, &all, back.data(), 300 * step, step), 0);
    EXPECT_EQ(back, expected);

    // The right-hand tile is 44 pixels wide; a lock hands out whole rows,
    // and the bytes past the channel's edge read as 0, not as leftovers.
    lm::TileData data{};
    ASSERT_EQ(cs().LockTile(channel, 3, lm::kTileRead, &data), 0);
    bool edgeClear = true;
    for (int32_t r = 0; r < 128; ++r)
      for (int32_t c = 44; c < 128; ++c) edgeClear = edgeClear && data.data[r * data.rowBytes + c] == 0;
    EXPECT_TRUE(edgeClear);
    EXPECT_EQ(data.data[0], cells[size_t(256 * step)]);
    ASSERT_EQ(cs().UnlockTile(channel, 3), 0);
  }
}

TEST_F(ChannelTest, PrepareTileTellsEmptyUniformAndVaryingTiles) {
  Channel* channel = New(130, 300);
  EXPECT_EQ(cs().PrepareTile(channel, 1, 1), lm::kTileEmpty);
  EXPECT_EQ(cs().PrepareTile(channel, 7, 1), lm::kImageBadArgument);

  // Reading a tile, even through a lock, leaves it empty.
  lm::TileData tile{};
  ASSERT_EQ(cs().LockTile(channel, 1, lm::kTileRead, &tile), 0);
  EXPECT_EQ(tile.rowBytes, 128);
  EXPECT_EQ(tile.data[0], 0);
  EXPECT_EQ(cs().UnlockTile(channel, 1), 0);
  EXPECT_EQ(cs().PrepareTile(channel, 1, 1), lm::kTileEmpty);
  EXPECT_EQ(cs().UnlockTile(channel, 1), lm::kImageBadArgument) << "not locked";

  ASSERT_EQ(cs().FillChannel(channel, 200), 0);
  for (int32_t t = 1; t <= 6; ++t) EXPECT_EQ(cs().PrepareTile(channel, t, 1), 200);
  EXPECT_EQ(Pixel(channel, 129, 299), 200);

  // A write lock keeps what is written; the edge tile's pixels outside the
  // channel do not count.
  ASSERT_EQ(cs().LockTile(channel, 6, lm::kTileReadWrite, &tile), 0);
  EXPECT_EQ(tile.data[0], 200);
  tile.data[1 * tile.rowBytes + 43] = 7;   // pixel (129, 299)
  tile.data[5 * tile.rowBytes + 100] = 9;  // outside: row 133
  ASSERT_EQ(cs().UnlockTile(channel, 6), 0);
  EXPECT_EQ(Pixel(channel, 129, 299), 7);
  EXPECT_LT(cs().PrepareTile(channel, 6, 1), -1);
  EXPECT_EQ(cs().PrepareTile(channel, 5, 1), 200);

  ASSERT_EQ(cs().LockTile(channel, 3, lm::kTileWrite, &tile), 0);
  tile.data[5 * tile.rowBytes + 100] = 9;  // outside: column 356
  ASSERT_EQ(cs().UnlockTile(channel, 3), 0);
  EXPECT_EQ(cs().PrepareTile(channel, 3, 1), 200);

  ASSERT_EQ(cs().FillTile(channel, 6, 17), 0);
  EXPECT_EQ(cs().PrepareTile(channel, 6, 1), 17);
  ASSERT_EQ(cs().FillTile(channel, 6, -1), 0);
  EXPECT_EQ(cs().PrepareTile(channel, 6, 1), lm::kTileEmpty);
  EXPECT_EQ(Pixel(channel, 129, 299), 0);
  ASSERT_EQ(cs().FillChannel(channel, -1), 0);
  EXPECT_EQ(cs().PrepareTile(channel, 1, 1), lm::kTileEmpty);
}

TEST_F(ChannelTest, LockedTilesKeepTheirBufferAndBlockDisposal) {
  Channel* channel = New(10, 10);
  lm::TileData tile{};
  ASSERT_EQ(cs().LockTile(channel, 1, lm::kTileReadWrite, &tile), 0);
  ASSERT_EQ(cs().FillTile(channel, 1, 33), 0);
  EXPECT_EQ(tile.data[0], 33) << "the holder sees the fill in its buffer";
  EXPECT_EQ(cs().DisposeChannel(channel), lm::kImageTileLocked);
  ASSERT_EQ(cs().UnlockTile(channel, 1), 0);
  EXPECT_EQ(cs().PrepareTile(channel, 1, 1), 33);
  EXPECT_EQ(cs().DisposeChannel(channel), 0);
  EXPECT_EQ(cs().DisposeChannel(channel), lm::kImageBadArgument) << "gone";
  EXPECT_EQ(cs().GetTileCount(channel), 0);
}

TEST_F(ChannelTest, OneBitChannelsKeepPackedRows) {
  Channel* bits = New(3, 200, 1);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(cs().GetChannelDepth(bits), 1);
  // Columns 120..139 of row 1 from a buffer whose rows start 3 bits early.
  const Rect32 area{1, 120, 2, 140};
  const uint8_t row[4] = {0b00010110, 0b11110000, 0b10101010, 0b11111111};
  ASSERT_EQ(cs().WriteBitmapRect(bits, &area, row, 4, 3), 0);

  uint8_t out[3] = {};
  ASSERT_EQ(cs().GetChannelArea(bits, &area, out, 3, 0), 0);
  // Bits 3..22 of the source, now from bit 0.
  EXPECT_EQ(out[0], 0b10110111);
  EXPECT_EQ(out[1], 0b10000101);
  EXPECT_EQ(out[2] & 0xF0, 0b01010000);

  // The pixels straddle tiles 1 and 2; tile 2 (columns 128..199) varies.
  EXPECT_LT(cs().PrepareTile(bits, 1, 1), -1);
  EXPECT_EQ(cs().LockTile(bits, 2, lm::kTileRead, nullptr), lm::kImageBadArgument);
  lm::TileData tile{};
  ASSERT_EQ(cs().LockTile(bits, 2, lm::kTileRead, &tile), 0);
  EXPECT_EQ(tile.rowBytes, 16);
  // Column 128 is source bit 11: 1; columns 128..135 are bits 11..18.
  EXPECT_EQ(tile.data[16], 0b10000101);
  ASSERT_EQ(cs().UnlockTile(bits, 2), 0);

  // 8-bit operations refuse 1-bit channels and the reverse.
  uint8_t byte = 0;
  EXPECT_EQ(cs().ReadChannelRect(bits, &area, &byte, 1, 1), lm::kImageBadDepth);
  Channel* bytes = New(3, 200);
  EXPECT_EQ(cs().GetChannelArea(bytes, &area, out, 3, 0), lm::kImageBadDepth);

  // Packed bytes a step apart; fills and tile states are packed bytes.
  const uint8_t spaced[4] = {0xFF, 0x00, 0x0F, 0x00};
  const Rect32 sixteen{0, 0, 1, 16};
  ASSERT_EQ(cs().WriteBits(bits, &sixteen, spaced, 4, 2), 0);
  ASSERT_EQ(cs().GetChannelArea(bits, &sixteen, out, 3, 0), 0);
  EXPECT_EQ(out[0], 0xFF);
  EXPECT_EQ(out[1], 0x0F);
  ASSERT_EQ(cs().FillChannel(bits, 0xFF), 0);
  EXPECT_EQ(cs().PrepareTile(bits, 2, 1), 0xFF);
  const Rect32 one{2, 199, 3, 200};
  ASSERT_EQ(cs().GetChannelArea(bits, &one, out, 1, 0), 0);
  EXPECT_EQ(out[0] & 0x80, 0x80);
  EXPECT_EQ(cs().NewChannel(3, 3, 4, &bits), lm::kImageBadArgument) << "only 8 and 1 bits";
  EXPECT_EQ(bits, nullptr);
}

TEST_F(ChannelTest, ReducedRectangleAveragesBlocks) {
  Channel* channel = New(4, 5);
  std::vector<uint8_t> pixels(20);
  std::iota(pixels.begin(), pixels.end(), uint8_t(0));
  const Rect32 all{0, 0, 4, 5};
  ASSERT_EQ(cs().WriteChannelRect(channel, &all, pixels.data(), 5, 1), 0);
  uint8_t out[2][3] = {};
  ASSERT_EQ(cs().ReadReducedRect(channel, &all, out, 3, 1, -1, 2 << 16), 0);
  // Blocks of 2 x 2, the last column one pixel wide.
  EXPECT_EQ(out[0][0], 3);   // 0 1 5 6
  EXPECT_EQ(out[0][1], 5);   // 2 3 7 8
  EXPECT_EQ(out[0][2], 7);   // 4 9 -> 6.5
  EXPECT_EQ(out[1][2], 17);  // 14 19 -> 16.5
  uint8_t same[20] = {};
  ASSERT_EQ(cs().ReadReducedRect(channel, &all, same, 5, 1, -1, 1 << 16), 0);
  EXPECT_EQ(std::vector<uint8_t>(same, same + 20), pixels);
  EXPECT_EQ(cs().ReadReducedRect(channel, &all, same, 5, 1, -1, 1 << 15), lm::kImageBadArgument);
}

TEST_F(ChannelTest, CopiesBetweenChannels) {
  Channel* a = New(130, 300);
  Channel* b = New(130, 300);
  std::vector<uint8_t> ramp(size_t(130 * 300));
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i % 251);
  const Rect32 all{0, 0, 130, 300};
  ASSERT_EQ(cs().WriteChannelRect(a, &all, ramp.data(), 300, 1), 0);

  // Overlapping copy within one channel, down and to the right.
  const Rect32 from{0, 0, 100, 200}, to{5, 7, 105, 207};
  ASSERT_EQ(cs().CopyRect(a, &from, a, &to), 0);
  EXPECT_EQ(Pixel(a, 5 + 99, 7 + 199), ramp[99 * 300 + 199]);
  EXPECT_EQ(Pixel(a, 5, 7), ramp[0]);
  EXPECT_EQ(Pixel(a, 5 + 50, 7 + 60), ramp[50 * 300 + 60]);
  const Rect32 smaller{0, 0, 10, 10};
  EXPECT_EQ(cs().CopyRect(a, &from, b, &smaller), lm::kImageBadArgument);

  ASSERT_EQ(cs().CopyArea(&smaller, a, b), 0);
  EXPECT_EQ(Pixel(b, 9, 9), Pixel(a, 9, 9));
  EXPECT_EQ(Pixel(b, 10, 10), 0);

  // Tiles: copy one, commit the written ones, hand all over.
  Channel* edit = New(130, 300);
  ASSERT_EQ(cs().CopyTile(a, edit, 5, 0), 0);
  EXPECT_EQ(Pixel(edit, 128, 128), Pixel(a, 128, 128));
  EXPECT_EQ(cs().PrepareTile(edit, 4, 1), lm::kTileEmpty);
  ASSERT_EQ(cs().FillTile(edit, 1, 99), 0);
  ASSERT_EQ(cs().CommitChannel(b, edit), 0);
  EXPECT_EQ(cs().PrepareTile(b, 1, 1), 99);
  EXPECT_EQ(Pixel(b, 128, 128), Pixel(a, 128, 128));
  EXPECT_EQ(cs().PrepareTile(b, 4, 1), lm::kTileEmpty) << "empty edit tiles leave the base alone";

  Channel* fresh = New(130, 300);
  ASSERT_EQ(cs().TransferChannel(edit, fresh), 0);
  EXPECT_EQ(cs().PrepareTile(fresh, 1, 1), 99);
  for (int32_t t = 1; t <= 6; ++t) EXPECT_EQ(cs().PrepareTile(edit, t, 1), lm::kTileEmpty);
  Channel* other = New(130, 301);
  EXPECT_EQ(cs().TransferChannel(fresh, other), lm::kImageBadArgument);
}

}  // namespace

// A copy shares its tiles' buffers until one side writes: every way of
// writing a tile gives the writer a buffer of its own, and the other side
// keeps its pixels. A locked tile is copied at once, because its holder
// may still write through the lock.
TEST_F(ChannelTest, ACopyKeepsItsPixelsWhicheverSideWritesAfterwards) {
  const struct {
    const char* name;
    void (*write)(Channel& c);
    bool copyWrites;  // the copy is written instead of the original
  } cases[] = {
      {"Set", [](Channel& c) { c.Set(130, 140, 9); }, false},
      {"WriteSegment",
       [](Channel& c) {
         const uint8_t row[3] = {9, 9, 9};
         c.WriteSegment(130, 139, 142, row, 1);
       },
       false},
      {"WritableRunAt",
       [](Channel& c) {
         int32_t end = 0;
         c.WritableRunAt(130, 140, &end)[0] = 9;
       },
       false},
      {"a whole-tile WriteRect",
       [](Channel& c) {
         const std::vector<uint8_t> tile(128 * 128, 9);
         c.WriteRect({128, 128, 256, 256}, tile.data(), 128, 1);
       },
       false},
      {"ClaimTileForOverwrite", [](Channel& c) { c.ClaimTileForOverwrite(c.TileAt(130, 140)); }, false},
      {"a write lock", [](Channel& c) { c.Lock(c.TileAt(130, 140), lm::kTileWrite).data[2 * 128 + 12] = 9; }, false},
      {"Set on the copy", [](Channel& c) { c.Set(130, 140, 9); }, true},
  };
  for (const auto& c : cases) {
    Channel* original = New(300, 300);
    for (int32_t r = 0; r < 300; ++r)
      for (int32_t x = 0; x < 300; ++x) original->Set(r, x, uint8_t((r * 7 + x) % 251));
    Channel* copy = New(300, 300);
    for (int32_t t = 1; t <= original->TileCount(); ++t) copy->CopyTileFrom(*original, t);
    const int32_t tile = original->TileAt(130, 140);
    EXPECT_TRUE(original->SharesTile(tile)) << c.name;
    Channel& written = c.copyWrites ? *copy : *original;
    Channel& kept = c.copyWrites ? *original : *copy;
    c.write(written);
    EXPECT_FALSE(written.SharesTile(tile)) << c.name;
    EXPECT_EQ(kept.Get(130, 140), uint8_t((130 * 7 + 140) % 251)) << c.name;
    EXPECT_EQ(kept.Get(128, 128), uint8_t((128 * 7 + 128) % 251)) << c.name;
    const std::string name = c.name;
    if (name != "ClaimTileForOverwrite") {
      EXPECT_EQ(written.Get(130, 140), 9) << c.name;
    }
    if (name == "WritableRunAt" || name == "Set") {
      EXPECT_EQ(written.Get(131, 141), uint8_t((131 * 7 + 141) % 251)) << "the rest of the tile copied: " << c.name;
    }
    EXPECT_EQ(written.Get(10, 10), kept.Get(10, 10)) << c.name;
    EXPECT_TRUE(written.SharesTile(1)) << "the tiles not written stay shared: " << c.name;
    if (name == "a write lock") written.Unlock(tile);
    cs().DisposeChannel(original);
    cs().DisposeChannel(copy);
  }
  // A copy taken while a tile is locked does not share it.
  Channel* locked = New(128, 128);
  locked->Set(0, 0, 1);
  const lm::TileData held = locked->Lock(1, lm::kTileWrite);
  Channel* copy = New(128, 128);
  copy->CopyTileFrom(*locked, 1);
  held.data[0] = 2;
  EXPECT_EQ(copy->Get(0, 0), 1);
  EXPECT_EQ(locked->Get(0, 0), 2);
  locked->Unlock(1);
  cs().DisposeChannel(locked);
  cs().DisposeChannel(copy);
}

TEST_F(ChannelTest, BuffersOfDisposedChannelsShowNoneOfTheirPixelsInNewTiles) {
  // A channel's tile buffers, once it is gone, are handed to the next
  // tiles that need one: whatever they held must not show through.
  constexpr int32_t kSide = 3 * 128;
  Channel* old = New(kSide, kSide);
  const std::vector<uint8_t> full(size_t(kSide) * kSide, 0xA5);
  const Rect32 all{0, 0, kSide, kSide};
  ASSERT_EQ(cs().WriteChannelRect(old, &all, full.data(), kSide, 1), 0);
  ASSERT_EQ(cs().DisposeChannel(old), 0);
  Channel* fresh = New(kSide, kSide);
  // One pixel set in one tile, a uniform tile locked, an empty tile locked,
  // and a segment written across a tile boundary.
  fresh->Set(5, 6, 1);
  fresh->FillTile(2, 40);
  const lm::TileData uniform = fresh->Lock(2, lm::kTileWrite);
  const lm::TileData empty = fresh->Lock(3, lm::kTileWrite);
  ASSERT_NE(uniform.data, nullptr);
  ASSERT_NE(empty.data, nullptr);
  const uint8_t row[4] = {7, 7, 7, 7};
  fresh->WriteSegment(200, 126, 130, row, 1);
  int64_t wrong = 0;
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const int32_t tile = fresh->TileAt(y, x);
      const uint8_t expected = y == 5 && x == 6 ? 1 : y == 200 && x >= 126 && x < 130 ? 7 : tile == 2 ? 40 : 0;
      wrong += fresh->Get(y, x) != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
  for (int32_t i = 0; i < 128 * 128; ++i) {
    wrong += static_cast<const uint8_t*>(uniform.data)[i] != 40;
    wrong += static_cast<const uint8_t*>(empty.data)[i] != 0;
  }
  EXPECT_EQ(wrong, 0) << "the locked buffers";
  fresh->Unlock(2);
  fresh->Unlock(3);
  cs().DisposeChannel(fresh);
}

// The library's inner picture: one decoded image as DIB rows, top row first,
// and the codec table that reads and writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "imaging/imaging.h"

namespace imaging::detail {

struct ByteView {
  const uint8_t* data = nullptr;
  size_t size = 0;
  ByteView Sub(size_t offset) const { return offset <= size ? ByteView{data + offset, size - offset} : ByteView{}; }
};

// Decoded sizes are checked against these before anything is allocated.
inline constexpr int32_t kMostSide = 65535;
inline constexpr uint64_t kMostPixelBytes = uint64_t(512) << 20;
// Files (or the part from an offset) larger than this are not read.
inline constexpr uint64_t kMostFileBytes = uint64_t(1) << 30;

// Bytes that a resize leaves as they are: decoders fill pixels by decoding
// into them, and a zero fill first would only cost a pass over the image.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  using std::allocator<T>::allocator;
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... A>
  void construct(U* p, A&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
  }
};
using PixelBytes = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

struct Raster {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitCount = 0;  // 1, 2, 4, 8, 24 (B, G, R) or 32 (C, M, Y, K)
  std::vector<RGBQUAD> palette;
  PixelBytes pixels;
  // The image's own transparency, one byte a pixel (0 clear), top row first;
  // empty when the file stores none.
  PixelBytes alpha;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;

  size_t Stride() const { return size_t(platform::DibStride(width, bitCount)); }
  uint8_t* Row(int32_t y) { return pixels.data() + size_t(y) * Stride(); }
  const uint8_t* Row(int32_t y) const { return pixels.data() + size_t(y) * Stride(); }
  // Zeroes rows `y` to the last: what a decoder stopped before reaching.
  void ZeroRowsFrom(int32_t y);
};

enum class Fill { kZeroed, kByDecoder };

// Checks a size taken from a file and allocates the pixels. Answers 0 or a
// recorded error (kErrCorrupt, kErrTooLarge, kErrNoMemory). kByDecoder zeroes
// only the padding at the end of each row: the decoder writes every pixel of
// every row, or zeroes the rows it did not reach (ZeroRowsFrom).
int32_t Allocate(Raster* raster, int64_t width, int64_t height, int32_t bitCount, Fill fill = Fill::kZeroed);
// A size check without allocating, for inspection and strip buffers.
int32_t CheckSize(int64_t width, int64_t height, int32_t bitCount);
// The same check, and the size kept in a raster that gets no pixels: the
// header of a picture whose rows are handed on one by one (RowSink).
int32_t SizeOnly(Raster* raster, int64_t width, int64_t height, int32_t bitCount);
// Palette of `1 << bits` evenly spaced greys (bits 1 to 8).
std::vector<RGBQUAD> GreyRamp(int bits);
bool IsGreyRamp(const std::vector<RGBQUAD>& palette);  // 256 entries, entry i = (i, i, i)
// Pixels per metre from dots per inch or per centimetre.
int32_t PerMetreFromInch(double dpi);
// Samples of 16 bits to 8, rounded.
inline uint8_t Narrow16(uint32_t v) { return uint8_t((v * 255 + 32767) / 65535); }
// Stores an index of `bits` bits at pixel x of a packed row.
void PutIndex(uint8_t* row, int32_t x, int bits, uint32_t index);
uint32_t GetIndex(const uint8_t* row, int32_t x, int bits);

// The picture turned upright from a stored orientation (TIFF and Exif
// numbering, 2 to 8; 1 leaves it): each stored pixel goes where the
// orientation says its row and column lie. 0 or a recorded error.
int32_t Reorient(int orientation, Raster* raster);
// The Exif orientation (1 to 8) of a TIFF-ordered Exif block; 1 when it has none.
int ExifOrientation(ByteView exif);

struct Description {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  int32_t compression = 0;
  uint32_t imageCount = 1;
  uint32_t tilesAcross = 0;
  uint32_t tilesDown = 0;
  bool endsEarly = false;  // the file ends before its last image
  // False where the image surely stores no transparency (its describer knows
  // it without decoding), so that nothing is decoded to look for one.
  bool mayHaveAlpha = true;
};

// Where an encoder that writes as it goes puts its bytes.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False when the bytes could not be taken (the encoder then stops).
  virtual bool Put(const uint8_t* data, size_t size) = 0;
  // Overwrites bytes already put, `offset` bytes from the first; false where
  // the sink cannot go back (an encoder that must then holds its file).
  virtual bool PutAt(uint64_t, const uint8_t*, size_t) { return false; }
};

// A sink that appends what it takes to a vector held in memory.
class AppendSink : public ByteSink {
 public:
  explicit AppendSink(std::vector<uint8_t>* out) : out_(out) {}
  bool Put(const uint8_t* data, size_t size) override {
    out_->insert(out_->end(), data, data + size);
    return true;
  }

 private:
  std::vector<uint8_t>* out_;
};

// Where an encoder that asks for rows as it writes takes them: row `y` (top
// row first; the encoder asks in its file's order) into `out`, one stride of
// zeroes that the source fills. A nonzero answer stops the encoder, which
// answers it.
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual int32_t Fill(int32_t y, uint8_t* out) = 0;
};

// Where a decoder that hands rows on as it makes them puts them: the
// picture's header first (a raster without pixels: size, bit count,
// palette, resolution), then every row, top row first, in a buffer the
// receiver may change. A nonzero answer stops the decoder, which answers it.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual int32_t Begin(const Raster& header) = 0;
  virtual int32_t Row(uint8_t* row, int32_t y) = 0;
};
// A decoded raster through a sink: its header, then its rows.
int32_t DeliverRows(Raster& raster, RowSink& sink);

// One format. Functions answer 0 or a recorded error code. `describe` and
// `decode` take the image number from 1; `decode` takes the tile from 1, 0 for
// the whole image. A null `decode` or `encode` means the format cannot be read
// or written here.
struct Codec {
  int32_t format;
  int32_t (*describe)(ByteView data, uint32_t image, Description* out);
  int32_t (*decode)(ByteView data, uint32_t image, uint32_t tile, Raster* out);
  int32_t (*encode)(const Raster& raster, uint32_t compression, std::vector<uint8_t>* out);
  // Writes the file as it encodes, without holding all of it; null where
  // only `encode` is offered. Checks the raster before the first byte.
  int32_t (*write)(const Raster& raster, uint32_t compression, ByteSink& sink);
  // Decodes as `decode` does, handing each row on as it is made instead of
  // holding the picture (layouts that need the whole picture are decoded
  // whole first); null where only `decode` is offered. Errors found after
  // rows were handed on are answered after them.
  int32_t (*stream)(ByteView data, uint32_t image, uint32_t tile, RowSink& sink);
  // Writes as `write` does, taking each row from `rows` when the file needs
  // it instead of from a held picture (`header` is a raster without pixels);
  // null where not offered. Checks the header before the first byte.
  int32_t (*writeRows)(const Raster& header, uint32_t compression, RowSource& rows, ByteSink& sink);
};

int32_t DetectFormat(ByteView data);
const Codec* FindCodec(int32_t format);

// The bytes of a file from `offset` to its end, without moving the handle:
// mapped read-only, so that a question about the header touches only the
// header, or read into memory where the file cannot be mapped.
class FileView {
 public:
  FileView() = default;
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;
  // 0 or a recorded error (kErrFileRead, kErrTruncated, kErrTooLarge, kErrNoMemory).
  int32_t Open(FileHandle file, uint32_t offset);
  ByteView bytes() const { return view_; }
  // Drops the bytes (the view becomes empty).
  void Release();
  // Lets the system take back the mapped pages read so far; the bytes stay
  // readable (pages read again come back from the file).
  void ReleaseResident() const;

 private:
  void* map_ = nullptr;
  size_t mapSize_ = 0;
  std::vector<uint8_t> copy_;
  ByteView view_;
};
// Decodes image `image` (tile `tile`) of whatever format `data` holds.
int32_t DecodeAny(ByteView data, uint32_t image, uint32_t tile, Raster* out, int32_t* format);

// The codecs.
int32_t DescribeBmp(ByteView, uint32_t, Description*);
int32_t DecodeBmp(ByteView, uint32_t, uint32_t, Raster*);
int32_t StreamBmp(ByteView, uint32_t, uint32_t, RowSink&);
int32_t EncodeBmp(const Raster&, uint32_t, std::vector<uint8_t>*);
int32_t WriteBmp(const Raster&, uint32_t, ByteSink&);
int32_t WriteBmpRows(const Raster& header, uint32_t, RowSource&, ByteSink&);
// A DIB (header, palette, pixels) as found inside BMP and icon files; an icon's
// DIB has twice its height (the mask rows follow) and answers the upper half.
int32_t DecodeDib(ByteView dib, ByteView file, size_t pixelOffset, bool icon, Raster* out);
int32_t DescribeDib(ByteView dib, bool icon, Description* out);
int32_t DescribeIcon(ByteView, uint32_t, Description*);
int32_t DecodeIcon(ByteView, uint32_t, uint32_t, Raster*);
int32_t DescribePcx(ByteView, uint32_t, Description*);
int32_t DecodePcx(ByteView, uint32_t, uint32_t, Raster*);
int32_t EncodePcx(const Raster&, uint32_t, std::vector<uint8_t>*);
int32_t DescribeDcx(ByteView, uint32_t, Description*);
int32_t DecodeDcx(ByteView, uint32_t, uint32_t, Raster*);
int32_t EncodeDcx(const Raster&, uint32_t, std::vector<uint8_t>*);
int32_t DescribeTga(ByteView, uint32_t, Description*);
int32_t DecodeTga(ByteView, uint32_t, uint32_t, Raster*);
int32_t EncodeTga(const Raster&, uint32_t, std::vector<uint8_t>*);
bool LooksLikeTga(ByteView);
int32_t DescribePng(ByteView, uint32_t, Description*);
int32_t DecodePng(ByteView, uint32_t, uint32_t, Raster*);
int32_t StreamPng(ByteView, uint32_t, uint32_t, RowSink&);
int32_t EncodePng(const Raster&, uint32_t, std::vector<uint8_t>*);
int32_t WritePng(const Raster&, uint32_t, ByteSink&);
int32_t WritePngRows(const Raster&, uint32_t, RowSource&, ByteSink&);
int32_t DescribeJpeg(ByteView, uint32_t, Description*);
int32_t DecodeJpeg(ByteView, uint32_t, uint32_t, Raster*);
int32_t StreamJpeg(ByteView, uint32_t, uint32_t, RowSink&);
int32_t EncodeJpeg(const Raster&, uint32_t, std::vector<uint8_t>*);
// Where a GIF's header ends and where each frame's blocks (its extensions
// and its image) begin and end; `complete` is false when the blocks break off
// before the trailer (the frames before are whole). False when `d` is no GIF.
struct GifFrameIndex {
  size_t headerEnd = 0;
  std::vector<size_t> begin, end;
  bool complete = true;
};
bool IndexGifFrames(ByteView d, GifFrameIndex* out);
// A GIF of the header (up to `headerEnd`) and the blocks [begin, end) of one frame.
std::vector<uint8_t> GifOfOneFrame(ByteView d, size_t headerEnd, size_t begin, size_t end);
int32_t DescribeGif(ByteView, uint32_t, Description*);
int32_t DecodeGif(ByteView, uint32_t, uint32_t, Raster*);
int32_t EncodeGif(const Raster&, uint32_t, std::vector<uint8_t>*);
int32_t DescribeTiff(ByteView, uint32_t, Description*);
int32_t DecodeTiff(ByteView, uint32_t, uint32_t, Raster*);
int32_t StreamTiff(ByteView, uint32_t, uint32_t, RowSink&);
int32_t EncodeTiff(const Raster&, uint32_t, std::vector<uint8_t>*);
int32_t WriteTiff(const Raster&, uint32_t, ByteSink&);
int32_t WriteTiffRows(const Raster&, uint32_t, RowSource&, ByteSink&);

}  // namespace imaging::detail

// PNG through libpng: palettes and greys up to 8 bits keep their depth, 16-bit
// samples are rounded to 8; the alpha (of an alpha channel or of tRNS) is kept
// apart from the colours, in the raster's transparency.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <utility>

#include "error_list_internal.h"
#include "png_pixels.h"
#include "raster.h"
#include "sdk/byte_order.h"

namespace imaging::detail {
namespace {

struct PngReader {
  ByteView data;
  size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
  if (r->data.size - r->at < count) png_error(png, "truncated");
  std::memcpy(out, r->data.data + r->at, count);
  r->at += count;
}

void Quiet(png_structp, png_const_charp) {}
void Fatal(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct ReadSession {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadSession() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

// Where the rows of a read go: into `whole`, or one by one to `sink` (the
// header then kept in `whole` without pixels). An interlaced image's later
// passes add to what is there, so it is read whole even for a sink.
struct Rows {
  explicit Rows(Raster* w, RowSink* s = nullptr) : whole(w), sink(s) {}
  Raster* whole;
  RowSink* sink;
  PixelBytes line;
};

int32_t Read(ByteView d, Rows* rows, Description* description) {
  ReadSession s;
  PngReader reader{d, 0};
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fatal, Quiet);
  if (s.png == nullptr) return IMAGING_FAIL(kErrNoMemory);
  s.info = png_create_info_struct(s.png);
  if (s.info == nullptr) return IMAGING_FAIL(kErrNoMemory);
  // Locals changed after setjmp are volatile or set before it.
  volatile bool allocated = false;
  volatile png_uint_32 rowsDone = 0;  // of a plain (not interlaced) image
  if (setjmp(png_jmpbuf(s.png))) {
    if (!allocated) return IMAGING_FAIL(kErrCorrupt);
    if (!rows->whole->pixels.empty()) rows->whole->ZeroRowsFrom(int32_t(rowsDone));
    return IMAGING_FAIL(kErrTruncated);
  }
  png_set_user_limits(s.png, kMostSide, kMostSide);
  png_set_read_fn(s.png, &reader, ReadBytes);
  png_read_info(s.png, s.info);
  const png_uint_32 width = png_get_image_width(s.png, s.info), height = png_get_image_height(s.png, s.info);
  const int colour = png_get_color_type(s.png, s.info);
  const int depth = png_get_bit_depth(s.png, s.info);
  int bits = 24;
  if (colour == PNG_COLOR_TYPE_PALETTE || (colour == PNG_COLOR_TYPE_GRAY && depth <= 8)) bits = depth;
  if (colour == PNG_COLOR_TYPE_GRAY_ALPHA || (colour == PNG_COLOR_TYPE_GRAY && depth == 16)) bits = 8;
  if (description != nullptr) {
    *description = Description{int32_t(width), int32_t(height), bits, 0};
    description->mayHaveAlpha =
        (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    return CheckSize(width, height, bits);
  }
  // Passes after the first of an interlaced image add to what is there.
  const bool interlaced = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
  Raster* out = rows->whole;
  RowSink* const sink = interlaced ? nullptr : rows->sink;
  if (sink != nullptr) {
    if (const int32_t e = SizeOnly(out, width, height, bits)) return e;
    try {
      rows->line.resize(out->Stride());
    } catch (const std::bad_alloc&) {
      return IMAGING_FAIL(kErrNoMemory);
    }
  } else if (const int32_t e = Allocate(out, width, height, bits, interlaced ? Fill::kZeroed : Fill::kByDecoder)) {
    return e;
  }
  allocated = true;
  png_uint_32 xppm = 0, yppm = 0;
  int unit = 0;
  if (png_get_pHYs(s.png, s.info, &xppm, &yppm, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
    out->xPelsPerMeter = int32_t(xppm & 0x7FFFFFFF);
    out->yPelsPerMeter = int32_t(yppm & 0x7FFFFFFF);
  }
  if (colour == PNG_COLOR_TYPE_PALETTE) {
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(s.png, s.info, &entries, &count);
    out->palette.assign(size_t(1) << bits, RGBQUAD{0, 0, 0, 0});
    for (int i = 0; i < count && size_t(i) < out->palette.size(); ++i)
      out->palette[size_t(i)] = RGBQUAD{entries[i].blue, entries[i].green, entries[i].red, 0};
  } else if (bits <= 8) {
    out->palette = GreyRamp(bits);
  }
  if (depth == 16) png_set_scale_16(s.png);
  if (colour & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(s.png);
  if (colour == PNG_COLOR_TYPE_RGB || colour == PNG_COLOR_TYPE_RGB_ALPHA) png_set_bgr(s.png);
  const int passes = png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  if (sink != nullptr) {
    if (const int32_t e = sink->Begin(*out)) return e;
    // The padding at each row's end is not the decoder's to write.
    std::fill(rows->line.begin(), rows->line.end(), uint8_t(0));
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(s.png, rows->line.data(), nullptr);
      rowsDone = y + 1;
      if (const int32_t e = sink->Row(rows->line.data(), int32_t(y))) return e;
    }
    return 0;
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(s.png, out->Row(int32_t(y)), nullptr);
      if (!interlaced) rowsDone = y + 1;
    }
  }
  return rows->sink != nullptr ? DeliverRows(*out, *rows->sink) : 0;
}

// Where libpng's bytes go: a sink that refuses them stops the writing.
struct PngOutput {
  ByteSink& sink;
  bool refused = false;
};
void WriteBytes(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  if (!out->sink.Put(data, count)) {
    out->refused = true;
    png_error(png, "the file did not take the bytes");
  }
}
void Flush(png_structp) {}

// The alpha of a picture that has one, read through libpng's whole-image
// reading as grey and alpha (which turns tRNS into alpha too).
int32_t ReadAlpha(ByteView d, Raster* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, d.data, d.size) == 0) return 0;
  if ((image.format & PNG_FORMAT_FLAG_ALPHA) == 0 || int32_t(image.width) != out->width ||
      int32_t(image.height) != out->height) {
    png_image_free(&image);
    return 0;
  }
  image.format = PNG_FORMAT_GA;
  PixelBytes both;
  try {
    both.resize(size_t(PNG_IMAGE_SIZE(image)));
    out->alpha.resize(size_t(out->width) * size_t(out->height));
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    return IMAGING_FAIL(kErrNoMemory);
  }
  if (png_image_finish_read(&image, nullptr, both.data(), 0, nullptr) == 0) {
    out->alpha.clear();
    return 0;
  }
  for (size_t i = 0; i < out->alpha.size(); ++i) out->alpha[i] = both[2 * i + 1];
  return 0;
}

// The orientation an eXIf chunk before the pixels gives; 1 without one.
int PngOrientation(ByteView d) {
  for (size_t at = 8; at + 12 <= d.size;) {
    const size_t length = lm::LoadBE32(d.data + at);
    if (length > d.size - at - 12 || std::memcmp(d.data + at + 4, "IDAT", 4) == 0) break;
    if (std::memcmp(d.data + at + 4, "eXIf", 4) == 0) return ExifOrientation(ByteView{d.data + at + 8, length});
    at += 12 + length;
  }
  return 1;
}

}  // namespace

int32_t DescribePng(ByteView d, uint32_t image, Description* out) {
  if (image != 1) return IMAGING_FAIL(kErrImageNotFound);
  Rows rows(nullptr);
  if (const int32_t e = Read(d, &rows, out)) return e;
  if (PngOrientation(d) >= 5) std::swap(out->width, out->height);
  return 0;
}

int32_t DecodePng(ByteView d, uint32_t image, uint32_t tile, Raster* out) {
  if (image != 1 || tile > 1) return IMAGING_FAIL(kErrImageNotFound);
  Rows rows(out);
  if (const int32_t e = Read(d, &rows, nullptr)) return e;
  if (const int32_t e = ReadAlpha(d, out)) return e;
  // Pictures are delivered upright, turned by their Exif orientation.
  const int orientation = PngOrientation(d);
  return orientation != 1 ? Reorient(orientation, out) : 0;
}

int32_t StreamPng(ByteView d, uint32_t image, uint32_t tile, RowSink& sink) {
  if (image != 1 || tile > 1) return IMAGING_FAIL(kErrImageNotFound);
  if (PngOrientation(d) != 1) {
    Raster whole;
    if (const int32_t e = DecodePng(d, image, tile, &whole)) return e;
    return DeliverRows(whole, sink);
  }
  Raster header;
  Rows rows(&header, &sink);
  return Read(d, &rows, nullptr);
}

int32_t EncodePng(const Raster& r, uint32_t compression, std::vector<uint8_t>* out) {
  const bool withAlpha = r.bitCount == 24 && r.alpha.size() == size_t(r.width) * size_t(r.height);
  if (PngPixelsByBands(r, withAlpha)) out->reserve(out->size() + 4096 + PngPixelsRoom(r, withAlpha));
  AppendSink append(out);
  return WritePng(r, compression, append);
}

namespace {

// The file of `r`, its rows taken from `rows` as they are written when it is
// given (`r` is then a header without pixels) and from `r` when not.
// The pixels after the header libpng wrote, by the project's own coder. Kept
// out of line: inlined into the function that holds libpng's jump point, the
// buffers it makes would lie between the jump and its target.
[[gnu::noinline]] int32_t WritePixelsAfterHeader(const Raster& r, bool withAlpha, RowSource* rows, ByteSink& sink) {
  try {
    int32_t sourceError = 0;
    if (!WritePngPixels(r, withAlpha, sink, -1, rows, &sourceError)) return IMAGING_FAIL(kErrFileWrite);
    return sourceError;
  } catch (const std::bad_alloc&) {
    return IMAGING_FAIL(kErrNoMemory);
  }
}

// The buffers a save through libpng uses, made before its jump point: a jump
// back to it from libpng's error handler passes over whatever is made after.
struct PngBuffers {
  std::vector<uint8_t> sourced;  // a row from the row source
  std::vector<uint8_t> joined;   // a row of colours and alpha interleaved
  std::vector<png_color> entries;
};

// The save itself, with libpng's jump point; everything with a destructor
// lives in the caller's frame.
[[gnu::noinline]] int32_t WritePngWithLibpng(const Raster& r, RowSource* rows, ByteSink& sink, PngOutput& output,
                                             PngBuffers& buffers, int colour, bool withAlpha) {
  std::vector<uint8_t>& sourced = buffers.sourced;
  std::vector<uint8_t>& joined = buffers.joined;
  std::vector<png_color>& entries = buffers.entries;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fatal, Quiet);
  if (png == nullptr) return IMAGING_FAIL(kErrNoMemory);
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return IMAGING_FAIL(output.refused ? kErrFileWrite : kErrNoMemory);
  }
  png_set_write_fn(png, &output, WriteBytes, Flush);
  png_set_IHDR(png, info, png_uint_32(r.width), png_uint_32(r.height), r.bitCount == 24 ? 8 : r.bitCount, colour,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, entries.data(), int(entries.size()));
  if (r.xPelsPerMeter > 0 && r.yPelsPerMeter > 0)
    png_set_pHYs(png, info, png_uint_32(r.xPelsPerMeter), png_uint_32(r.yPelsPerMeter), PNG_RESOLUTION_METER);
  png_write_info(png, info);
  if (PngPixelsByBands(r, withAlpha)) {
    png_destroy_write_struct(&png, &info);
    return WritePixelsAfterHeader(r, withAlpha, rows, sink);
  }
  if (r.bitCount == 24) png_set_bgr(png);
  for (int32_t y = 0; y < r.height; ++y) {
    if (rows != nullptr) {
      std::fill(sourced.begin(), sourced.end(), uint8_t(0));
      if (const int32_t e = rows->Fill(y, sourced.data())) {
        png_destroy_write_struct(&png, &info);
        return e;
      }
    }
    if (!withAlpha) {
      png_write_row(png, rows != nullptr ? sourced.data() : const_cast<png_bytep>(r.Row(y)));
      continue;
    }
    const uint8_t* colours = r.Row(y);
    const uint8_t* alpha = r.alpha.data() + size_t(y) * size_t(r.width);
    for (int32_t x = 0; x < r.width; ++x) {
      std::memcpy(&joined[4 * size_t(x)], colours + 3 * size_t(x), 3);
      joined[4 * size_t(x) + 3] = alpha[x];
    }
    png_write_row(png, joined.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return 0;
}

int32_t WritePngFrom(const Raster& r, RowSource* rows, ByteSink& sink) {
  const bool grey = r.bitCount == 8 && IsGreyRamp(r.palette);
  const bool withAlpha = r.bitCount == 24 && r.alpha.size() == size_t(r.width) * size_t(r.height);
  const int colour = withAlpha          ? PNG_COLOR_TYPE_RGB_ALPHA
                     : r.bitCount == 24 ? PNG_COLOR_TYPE_RGB
                     : grey             ? PNG_COLOR_TYPE_GRAY
                                        : PNG_COLOR_TYPE_PALETTE;
  PngOutput output{sink};
  PngBuffers buffers;
  buffers.sourced.resize(rows != nullptr ? r.Stride() : 0);
  buffers.joined.resize(withAlpha ? size_t(r.width) * 4 : 0);
  if (colour == PNG_COLOR_TYPE_PALETTE) {
    for (const RGBQUAD& q : r.palette) buffers.entries.push_back(png_color{q.rgbRed, q.rgbGreen, q.rgbBlue});
  }
  return WritePngWithLibpng(r, rows, sink, output, buffers, colour, withAlpha);
}

}  // namespace

int32_t WritePng(const Raster& r, uint32_t, ByteSink& sink) { return WritePngFrom(r, nullptr, sink); }

int32_t WritePngRows(const Raster& header, uint32_t, RowSource& rows, ByteSink& sink) {
  return WritePngFrom(header, &rows, sink);
}

}  // namespace imaging::detail

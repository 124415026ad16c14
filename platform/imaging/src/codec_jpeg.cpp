// JPEG through libjpeg: grey as 8-bit greys, colour as blue, green, red, and
// CMYK (or YCCK) as C, M, Y, K with 255 = full ink.
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "error_list_internal.h"
#include "raster.h"
#include "sdk/byte_order.h"

// After our headers: libjpeg defines TRUE and FALSE as macros.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace imaging::detail {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  bool endedEarly;
};

void Fatal(j_common_ptr info) { longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
// libjpeg pads a file that ends early and only warns; that counts as truncated.
void Quiet(j_common_ptr info, int level) {
  auto* e = reinterpret_cast<ErrorManager*>(info->err);
  if (level < 0 && e->base.msg_code == JWRN_JPEG_EOF) e->endedEarly = true;
}

struct Decompressor {
  jpeg_decompress_struct info{};
  ErrorManager error{};
  Decompressor() {
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = Fatal;
    error.base.emit_message = Quiet;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
};

// Reads the header (`description`), the whole picture (`out`), or its rows
// one by one to `sink`, with the header kept in `out` without pixels.
int32_t Read(ByteView d, Raster* out, Description* description, RowSink* sink = nullptr) {
  Decompressor j;
  volatile bool started = false;
  if (setjmp(j.error.jump)) {
    if (!started) return IMAGING_FAIL(kErrCorrupt);
    if (sink == nullptr) out->ZeroRowsFrom(int32_t(j.info.output_scanline));
    return IMAGING_FAIL(kErrTruncated);
  }
  jpeg_create_decompress(&j.info);
  jpeg_mem_src(&j.info, d.data, static_cast<unsigned long>(d.size));
  jpeg_read_header(&j.info, TRUE);
  const bool cmyk = j.info.jpeg_color_space == JCS_CMYK || j.info.jpeg_color_space == JCS_YCCK;
  const bool grey = j.info.num_components == 1;
  const int bits = cmyk ? 32 : grey ? 8 : 24;
  if (description != nullptr) {
    *description = Description{int32_t(j.info.image_width), int32_t(j.info.image_height), bits, 0};
    return CheckSize(j.info.image_width, j.info.image_height, bits);
  }
  if (const int32_t e = sink != nullptr
                            ? SizeOnly(out, j.info.image_width, j.info.image_height, bits)
                            : Allocate(out, j.info.image_width, j.info.image_height, bits, Fill::kByDecoder))
    return e;
  if (grey) out->palette = GreyRamp(8);
  if (j.info.saw_JFIF_marker && j.info.X_density > 0 && j.info.Y_density > 0) {
    if (j.info.density_unit == 1) {
      out->xPelsPerMeter = PerMetreFromInch(j.info.X_density);
      out->yPelsPerMeter = PerMetreFromInch(j.info.Y_density);
    } else if (j.info.density_unit == 2) {
      out->xPelsPerMeter = j.info.X_density * 100;
      out->yPelsPerMeter = j.info.Y_density * 100;
    }
  }
  j.info.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_start_decompress(&j.info);
  started = true;
  // Files that mark themselves with an Adobe segment store CMYK inverted.
  const bool inverted = cmyk && j.info.saw_Adobe_marker;
  if (sink != nullptr) {
    if (const int32_t e = sink->Begin(*out)) return e;
    // One row of the output, padded as a DIB row (libjpeg's own memory).
    const size_t stride = out->Stride();
    JSAMPARRAY line =
        (*j.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&j.info), JPOOL_IMAGE, JDIMENSION(stride), 1);
    std::fill_n(line[0], stride, uint8_t(0));
    const size_t used = size_t(j.info.output_width) * size_t(j.info.output_components);
    while (j.info.output_scanline < j.info.output_height) {
      const auto y = int32_t(j.info.output_scanline);
      jpeg_read_scanlines(&j.info, line, 1);
      if (inverted)
        for (size_t i = 0; i < used; ++i) line[0][i] = uint8_t(255 - line[0][i]);
      if (const int32_t e = sink->Row(line[0], y)) return e;
    }
  } else {
    while (j.info.output_scanline < j.info.output_height) {
      JSAMPROW row = out->Row(int32_t(j.info.output_scanline));
      jpeg_read_scanlines(&j.info, &row, 1);
    }
    if (inverted)
      for (uint8_t& v : out->pixels) v = uint8_t(255 - v);
  }
  jpeg_finish_decompress(&j.info);
  return j.error.endedEarly ? IMAGING_FAIL(kErrTruncated) : 0;
}

struct Compressor {
  jpeg_compress_struct info{};
  ErrorManager error{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  Compressor() {
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = Fatal;
    error.base.emit_message = Quiet;
  }
  ~Compressor() {
    jpeg_destroy_compress(&info);
    std::free(buffer);
  }
};

// The orientation an Exif APP1 segment gives (1 without one); the segments
// before the first scan are walked as they are stored.
int JpegOrientation(ByteView d) {
  size_t at = 2;
  while (at + 4 <= d.size && d.data[at] == 0xFF) {
    const uint8_t marker = d.data[at + 1];
    if (marker == 0xDA || marker == 0xD9) break;
    const size_t length = lm::LoadBE16(d.data + at + 2);
    if (length < 2 || at + 2 + length > d.size) break;
    if (marker == 0xE1 && length >= 8 && std::memcmp(d.data + at + 4, "Exif\0\0", 6) == 0)
      return ExifOrientation(ByteView{d.data + at + 10, length - 8});
    at += 2 + length;
  }
  return 1;
}

}  // namespace

int32_t DescribeJpeg(ByteView d, uint32_t image, Description* out) {
  if (image != 1) return IMAGING_FAIL(kErrImageNotFound);
  if (const int32_t e = Read(d, nullptr, out)) return e;
  if (JpegOrientation(d) >= 5) std::swap(out->width, out->height);
  out->mayHaveAlpha = false;
  return 0;
}

// Pictures are delivered upright, turned by their Exif orientation.
int32_t DecodeJpeg(ByteView d, uint32_t image, uint32_t tile, Raster* out) {
  if (image != 1 || tile > 1) return IMAGING_FAIL(kErrImageNotFound);
  if (const int32_t e = Read(d, out, nullptr)) return e;
  const int orientation = JpegOrientation(d);
  return orientation != 1 ? Reorient(orientation, out) : 0;
}

int32_t StreamJpeg(ByteView d, uint32_t image, uint32_t tile, RowSink& sink) {
  if (image != 1 || tile > 1) return IMAGING_FAIL(kErrImageNotFound);
  if (JpegOrientation(d) != 1) {
    Raster whole;
    if (const int32_t e = DecodeJpeg(d, image, tile, &whole)) return e;
    return DeliverRows(whole, sink);
  }
  Raster header;
  return Read(d, &header, nullptr, &sink);
}

int32_t EncodeJpeg(const Raster& r, uint32_t compression, std::vector<uint8_t>* out) {
  const uint32_t quality = compression == 0 ? kJpegDefaultQuality : compression;
  if (quality > 100) return IMAGING_FAIL(kErrCompressionNotSupported);
  const bool grey = r.bitCount == 1 || (r.bitCount == 8 && IsGreyRamp(r.palette));
  Compressor j;
  if (setjmp(j.error.jump)) return IMAGING_FAIL(kErrNoMemory);
  jpeg_create_compress(&j.info);
  jpeg_mem_dest(&j.info, &j.buffer, &j.size);
  j.info.image_width = JDIMENSION(r.width);
  j.info.image_height = JDIMENSION(r.height);
  j.info.input_components = grey ? 1 : 3;
  j.info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_set_defaults(&j.info);
  jpeg_set_quality(&j.info, int(quality), TRUE);
  if (r.xPelsPerMeter > 0 && r.yPelsPerMeter > 0) {
    j.info.density_unit = 1;
    j.info.X_density = UINT16(std::lround(r.xPelsPerMeter * 0.0254));
    j.info.Y_density = UINT16(std::lround(r.yPelsPerMeter * 0.0254));
  }
  jpeg_start_compress(&j.info, TRUE);
  std::vector<uint8_t> row(size_t(r.width) * 3);
  while (j.info.next_scanline < j.info.image_height) {
    const auto y = int32_t(j.info.next_scanline);
    // Palette images are written as the colours (or greys) they show.
    for (int32_t x = 0; x < r.width && r.bitCount <= 8; ++x) {
      const RGBQUAD& q = r.palette[GetIndex(r.Row(y), x, r.bitCount)];
      if (grey) {
        row[size_t(x)] = q.rgbRed;
      } else {
        row[3 * size_t(x)] = q.rgbBlue, row[3 * size_t(x) + 1] = q.rgbGreen, row[3 * size_t(x) + 2] = q.rgbRed;
      }
    }
    JSAMPROW p = r.bitCount == 24 ? const_cast<JSAMPROW>(r.Row(y)) : row.data();
    jpeg_write_scanlines(&j.info, &p, 1);
  }
  jpeg_finish_compress(&j.info);
  out->assign(j.buffer, j.buffer + j.size);
  return 0;
}

}  // namespace imaging::detail

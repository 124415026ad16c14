// TIFF through libtiff. Bilevel, grey and palette images keep their depth (9
// to 16 bits become 8), RGB and CMYK samples are delivered directly, CIE
// L*a*b* pages are turned into sRGB (the D65 white, as ImageMagick reads
// them), and an alpha among the extra samples is kept as the picture's
// transparency (a colour premultiplied by its alpha is divided back); every
// other layout goes through libtiff's RGBA reading. Whatever libtiff or
// its JPEG codec reports while a page decodes fails the page: damaged data
// would otherwise come out as wrong pixels without a word.
#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "error_list_internal.h"
#include "raster.h"
#include "sdk/pixel_order.h"

namespace imaging::detail {
namespace {

// A TIFF in memory: read from a view, or written into a growing vector or
// straight into a sink that can go back over what it took (libtiff writes
// the pixels in order and then goes back to link the directory).
struct MemoryFile {
  ByteView in;
  std::vector<uint8_t>* out = nullptr;
  uint64_t pos = 0;
  ByteSink* sink = nullptr;
  uint64_t put = 0;   // bytes the sink has taken
  int sinkError = 0;  // errno of the write the sink refused, or -1 without one
  uint64_t Size() const { return sink != nullptr ? put : out != nullptr ? out->size() : in.size; }
};

// A write at the file's position through the sink: what lies before its end
// is overwritten, a gap after it is filled with zeros.
bool WriteToSink(MemoryFile& f, const uint8_t* data, uint64_t size) {
  static constexpr uint8_t kZeros[4096] = {};
  while (f.pos > f.put) {
    const auto n = size_t(std::min<uint64_t>(sizeof kZeros, f.pos - f.put));
    if (!f.sink->Put(kZeros, n)) return false;
    f.put += n;
  }
  const uint64_t back = std::min(size, f.put - f.pos);
  if (back > 0 && !f.sink->PutAt(f.pos, data, size_t(back))) return false;
  if (size > back && !f.sink->Put(data + back, size_t(size - back))) return false;
  f.put = std::max(f.put, f.pos + size);
  return true;
}

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  if (f->sink != nullptr) return 0;
  const uint8_t* data = f->out != nullptr ? f->out->data() : f->in.data;
  if (f->pos >= f->Size() || size <= 0) return 0;
  const auto n = tmsize_t(std::min<uint64_t>(uint64_t(size), f->Size() - f->pos));
  std::memcpy(buffer, data + f->pos, size_t(n));
  f->pos += uint64_t(n);
  return n;
}

tmsize_t WriteProc(thandle_t h, void* buffer, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  if ((f->out == nullptr && f->sink == nullptr) || size < 0) return -1;
  if (f->pos + uint64_t(size) > kMostFileBytes) return -1;
  if (f->sink != nullptr) {
    if (!WriteToSink(*f, static_cast<const uint8_t*>(buffer), uint64_t(size))) {
      f->sinkError = errno != 0 ? errno : -1;
      return -1;
    }
    f->pos += uint64_t(size);
    return size;
  }
  if (f->out->size() < f->pos + uint64_t(size)) f->out->resize(size_t(f->pos + uint64_t(size)));
  std::memcpy(f->out->data() + f->pos, buffer, size_t(size));
  f->pos += uint64_t(size);
  return size;
}

toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  const uint64_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->Size() : 0;
  f->pos = base + offset;
  return f->pos;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->Size(); }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}
// What libtiff reported: messages while the directories are read are kept
// quiet (unknown tags and the like); those while pixels decode are counted.
struct Reports {
  bool decoding = false;
  int problems = 0;
};

int ReportHandler(TIFF*, void* data, const char*, const char*, va_list) {
  auto* reports = static_cast<Reports*>(data);
  if (reports != nullptr && reports->decoding) ++reports->problems;
  return 1;
}

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr Open(MemoryFile* file, const char* mode, Reports* reports = nullptr) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, ReportHandler, reports);
  TIFFOpenOptionsSetWarningHandlerExtR(options, ReportHandler, reports);
  TIFF* t = TIFFClientOpenExt("memory", mode, file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                              UnmapProc, options);
  TIFFOpenOptionsFree(options);
  return TiffPtr(t);
}

// Why libtiff could not open the file or read a directory: a directory that
// lies past the file's end means the file was cut short.
int32_t UnreadableFile(ByteView d) {
  if (d.size < 8) return IMAGING_FAIL(kErrTruncated);
  const bool little = d.data[0] == 'I';
  const auto word = [&](size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(d.data[at + size_t(little ? i : bytes - 1 - i)]) << (8 * i);
    return v;
  };
  const bool big = word(2, 2) == 43;
  if (big && d.size < 16) return IMAGING_FAIL(kErrTruncated);
  const uint64_t first = big ? word(8, 8) : word(4, 4);
  const uint64_t countBytes = big ? 8 : 2;
  if (first > d.size || d.size - first < countBytes) return IMAGING_FAIL(kErrTruncated);
  const uint64_t entries = word(size_t(first), int(countBytes));
  const uint64_t entryBytes = big ? 20 : 12;
  if (entries > (d.size - first - countBytes) / entryBytes) return IMAGING_FAIL(kErrTruncated);
  return IMAGING_FAIL(kErrCorrupt);
}

enum class Kind { kGrey, kPalette, kRgb, kCmyk, kLab, kRgba };

struct TiffPage {
  uint32_t width = 0, height = 0;
  uint16_t bits = 1, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, compression = 1;
  bool tiled = false;
  uint32_t tileWidth = 0, tileHeight = 0;
  Kind kind = Kind::kRgba;
  int outBits = 24;
  bool premultiplied = false;                  // the first extra sample is an associated alpha
  bool alpha = false;                          // the first extra sample is an alpha of either kind
  bool floating = false;                       // 32-bit floating-point samples, 0 black to 1 white
  uint16_t orientation = ORIENTATION_TOPLEFT;  // where the stored rows lie, turned upright on decoding
};

int32_t ReadPage(TIFF* t, uint32_t image, TiffPage* p) {
  if (image == 0 || image > TIFFNumberOfDirectories(t) || !TIFFSetDirectory(t, tdir_t(image - 1)))
    return IMAGING_FAIL(kErrImageNotFound);
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &p->width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &p->height);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &p->bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &p->samples);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &p->planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &p->compression);
  uint16_t format = SAMPLEFORMAT_UINT;
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
  p->floating = format == SAMPLEFORMAT_IEEEFP && p->bits == 32;
  // Old-style JPEG is not read (its tables and strips are laid out as each
  // writer chose), nor a scheme libtiff has no codec for: refused with the
  // scheme's number, before a pixel is made.
  if (p->compression == COMPRESSION_OJPEG || !TIFFIsCODECConfigured(p->compression)) {
    ErrorRecord(__FILE_NAME__, __LINE__, kErrCompressionNotSupported, intptr_t(p->compression), 0);
    return kErrCompressionNotSupported;
  }
  TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &p->orientation);
  if (p->orientation < ORIENTATION_TOPLEFT || p->orientation > ORIENTATION_LEFTBOT)
    p->orientation = ORIENTATION_TOPLEFT;
  if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &p->photometric))
    p->photometric = p->samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  p->tiled = TIFFIsTiled(t) != 0;
  if (p->tiled) {
    TIFFGetField(t, TIFFTAG_TILEWIDTH, &p->tileWidth);
    TIFFGetField(t, TIFFTAG_TILELENGTH, &p->tileHeight);
    if (p->tileWidth == 0 || p->tileHeight == 0) return IMAGING_FAIL(kErrCorrupt);
  }
  uint16_t inkSet = INKSET_CMYK;
  TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inkSet);
  const bool contig = p->planar == PLANARCONFIG_CONTIG || p->samples == 1;
  const uint16_t b = p->bits;
  p->kind = Kind::kRgba;
  if (contig) {
    if ((p->photometric == PHOTOMETRIC_MINISBLACK || p->photometric == PHOTOMETRIC_MINISWHITE) &&
        ((p->samples == 1 && (b == 1 || b == 2 || b == 4 || (b >= 8 && b <= 16))) || b == 8 || b == 16 || p->floating))
      p->kind = Kind::kGrey;
    else if (p->photometric == PHOTOMETRIC_PALETTE && p->samples == 1 && (b == 1 || b == 2 || b == 4 || b == 8))
      p->kind = Kind::kPalette;
    else if (p->photometric == PHOTOMETRIC_RGB && p->samples >= 3 && (b == 8 || b == 16 || p->floating))
      p->kind = Kind::kRgb;
    else if (p->photometric == PHOTOMETRIC_CIELAB && p->samples >= 3 && (b == 8 || b == 16))
      p->kind = Kind::kLab;
    else if (p->photometric == PHOTOMETRIC_SEPARATED && inkSet == INKSET_CMYK && p->samples >= 4 && (b == 8 || b == 16))
      p->kind = Kind::kCmyk;
    else if (p->photometric == PHOTOMETRIC_YCBCR && p->compression == COMPRESSION_JPEG && b == 8) {
      // libtiff turns these into RGB itself.
      TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
      p->kind = Kind::kRgb;
    }
  }
  // Integer samples deeper than 16 bits (and floating-point ones of other
  // widths) are none that libtiff's RGBA reading takes either: refused with
  // their depth.
  const bool plainColours = p->photometric == PHOTOMETRIC_MINISBLACK || p->photometric == PHOTOMETRIC_MINISWHITE ||
                            p->photometric == PHOTOMETRIC_RGB;
  if (p->kind == Kind::kRgba && plainColours && b > 16) {
    ErrorRecord(__FILE_NAME__, __LINE__, kErrDepthNotSupported, intptr_t(b), 0);
    return kErrDepthNotSupported;
  }
  uint16_t extras = 0;
  uint16_t* kinds = nullptr;
  const uint16_t colours = p->kind == Kind::kGrey ? 1 : p->kind == Kind::kRgb || p->kind == Kind::kLab ? 3 : 0;
  if ((colours != 0 || p->kind == Kind::kRgba) && p->samples > std::max<uint16_t>(colours, 1) && b >= 8 &&
      TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &extras, &kinds) && extras > 0 && kinds != nullptr) {
    p->premultiplied = colours != 0 && kinds[0] == EXTRASAMPLE_ASSOCALPHA;
    p->alpha = kinds[0] == EXTRASAMPLE_ASSOCALPHA || kinds[0] == EXTRASAMPLE_UNASSALPHA;
  }
  // libtiff's RGBA reading turns the page itself; tiles are delivered as stored.
  if (p->kind == Kind::kRgba || p->tiled) p->orientation = ORIENTATION_TOPLEFT;
  p->outBits = p->kind == Kind::kGrey || p->kind == Kind::kPalette ? std::min<int>(b, 8)
               : p->kind == Kind::kCmyk                            ? 32
                                                                   : 24;
  return CheckSize(p->width, p->height, p->outBits);
}

// Sample `index` of a row as 8 bits: 16-bit samples come in the machine's
// order, other depths above 8 packed from the high bit on.
uint32_t Sample(const uint8_t* row, size_t index, int bits) {
  if (bits == 16) {
    uint16_t v;
    std::memcpy(&v, row + 2 * index, 2);
    return Narrow16(v);
  }
  if (bits == 8) return row[index];
  const uint64_t first = uint64_t(index) * uint64_t(bits);
  uint32_t v = 0;
  for (int k = 0; k < bits; ++k) {
    const uint64_t bit = first + uint64_t(k);
    v = (v << 1) | ((row[bit / 8] >> (7 - bit % 8)) & 1u);
  }
  const uint32_t most = (1u << bits) - 1;
  return (v * 255 + most / 2) / most;
}

// Sample `index` of a row of the page as 8 bits: floating-point samples (in
// the machine's order) clamped to 0..1 and scaled, not a number as 0.
uint32_t SampleOf(const TiffPage& p, const uint8_t* row, size_t index) {
  if (!p.floating) return Sample(row, index, p.bits);
  float v;
  std::memcpy(&v, row + 4 * index, 4);
  return v > 0 ? uint32_t(std::lround(std::min(v, 1.0f) * 255.0f)) : 0;
}

// A CIE L*a*b* pixel (8-bit samples: L over 0..255, a and b signed) in sRGB,
// taking the D65 white as the reference. Blue, green, red order.
void LabToBgr(uint8_t lightness, int8_t a, int8_t b, uint8_t* out) {
  const double l = lightness * 100.0 / 255.0;
  const double fy = (l + 16) / 116, fx = fy + a / 500.0, fz = fy - b / 200.0;
  constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
  const auto inverse = [&](double f) { return f * f * f > kEpsilon ? f * f * f : (116 * f - 16) / kKappa; };
  const double x = 0.95047 * inverse(fx), z = 1.08883 * inverse(fz);
  const double y = l > kKappa * kEpsilon ? fy * fy * fy : l / kKappa;
  const double linear[3] = {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                            -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                            0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
  for (int c = 0; c < 3; ++c) {
    const double v = std::clamp(linear[c], 0.0, 1.0);
    const double g = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    out[2 - c] = uint8_t(std::lround(g * 255));
  }
}

// A colour sample stored multiplied by its alpha, divided back (truncated,
// as other readers do); where nothing shows (alpha 0) the colour is black.
uint32_t Unpremultiply(uint32_t v, uint32_t alpha) {
  if (alpha == 0) return 0;
  return std::min<uint32_t>(255, v * 255 / alpha);
}

// One row of stored samples to a delivered row.
void ConvertRow(const TiffPage& p, const uint8_t* s, uint32_t width, uint8_t* d) {
  const auto colour = [&](uint32_t x, int c, int colours) {
    const uint32_t v = SampleOf(p, s, size_t(x) * p.samples + size_t(c));
    return p.premultiplied ? Unpremultiply(v, SampleOf(p, s, size_t(x) * p.samples + size_t(colours))) : v;
  };
  switch (p.kind) {
    case Kind::kGrey:
      if (p.bits < 8) {
        std::copy_n(s, (size_t(width) * p.bits + 7) / 8, d);
        return;
      }
      for (uint32_t x = 0; x < width; ++x) {
        const uint32_t v = colour(x, 0, 1);
        d[x] = uint8_t(p.photometric == PHOTOMETRIC_MINISWHITE ? 255 - v : v);
      }
      return;
    case Kind::kPalette: std::copy_n(s, (size_t(width) * p.bits + 7) / 8, d); return;
    case Kind::kRgb:
      if (p.bits == 8 && !p.premultiplied && p.samples == 3) {
        lm::SwapOuterBytes(s, d, width);
        return;
      }
      if (p.bits == 8 && !p.premultiplied) {
        for (uint32_t x = 0; x < width; ++x, s += p.samples, d += 3) d[0] = s[2], d[1] = s[1], d[2] = s[0];
        return;
      }
      for (uint32_t x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) d[3 * x + 2 - uint32_t(c)] = uint8_t(colour(x, c, 3));
      return;
    case Kind::kCmyk:
      for (uint32_t x = 0; x < width; ++x)
        for (int c = 0; c < 4; ++c) d[4 * x + uint32_t(c)] = uint8_t(SampleOf(p, s, size_t(x) * p.samples + size_t(c)));
      return;
    case Kind::kLab:
      for (uint32_t x = 0; x < width; ++x) {
        // a and b are signed: their high bytes, read as 8 bits, keep the sign.
        const auto at = [&](int c) {
          const size_t i = size_t(x) * p.samples + size_t(c);
          if (p.bits == 8) return s[i];
          uint16_t v;
          std::memcpy(&v, s + 2 * i, 2);
          return uint8_t(v >> 8);
        };
        LabToBgr(at(0), int8_t(at(1)), int8_t(at(2)), d + 3 * x);
      }
      return;
    case Kind::kRgba: return;
  }
}

// The alpha samples of one stored row, where the page has an alpha.
void AlphaRow(const TiffPage& p, const uint8_t* s, uint32_t width, uint8_t* alpha) {
  const size_t colours = p.kind == Kind::kGrey ? 1 : 3;
  for (uint32_t x = 0; x < width; ++x) alpha[x] = uint8_t(SampleOf(p, s, size_t(x) * p.samples + colours));
}

// Room for the page's alpha, one byte a pixel, when it has one.
int32_t AllocateAlpha(const TiffPage& p, uint32_t w, uint32_t h, Raster* out) {
  if (!p.alpha) return 0;
  try {
    out->alpha.assign(size_t(w) * h, 255);
  } catch (const std::bad_alloc&) {
    return IMAGING_FAIL(kErrNoMemory);
  }
  return 0;
}

void SetPalette(TIFF* t, const TiffPage& p, Raster* out) {
  if (p.kind == Kind::kGrey) {
    out->palette = GreyRamp(p.outBits);
    if (p.photometric == PHOTOMETRIC_MINISWHITE && p.bits < 8) std::reverse(out->palette.begin(), out->palette.end());
    return;
  }
  if (p.kind != Kind::kPalette) return;
  uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  const size_t n = size_t(1) << p.bits;
  out->palette.assign(n, RGBQUAD{0, 0, 0, 0});
  if (!TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue)) return;
  // Some writers store 8-bit values in the 16-bit map.
  bool wide = false;
  for (size_t i = 0; i < n; ++i) wide = wide || red[i] > 255 || green[i] > 255 || blue[i] > 255;
  const auto v = [wide](uint16_t x) { return uint8_t(wide ? x >> 8 : x); };
  for (size_t i = 0; i < n; ++i) out->palette[i] = RGBQUAD{v(blue[i]), v(green[i]), v(red[i]), 0};
}

void SetResolution(TIFF* t, Raster* out) {
  float x = 0, y = 0;
  uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (!TIFFGetField(t, TIFFTAG_XRESOLUTION, &x) || !TIFFGetField(t, TIFFTAG_YRESOLUTION, &y)) return;
  if (unit == RESUNIT_INCH) {
    out->xPelsPerMeter = PerMetreFromInch(x), out->yPelsPerMeter = PerMetreFromInch(y);
  } else if (unit == RESUNIT_CENTIMETER && x > 0 && y > 0 && x < 1e6 && y < 1e6) {
    out->xPelsPerMeter = int32_t(std::lround(x * 100)), out->yPelsPerMeter = int32_t(std::lround(y * 100));
  }
}

int32_t DecodeRgba(TIFF* t, const TiffPage& p, uint32_t tile, Raster* out) {
  const uint32_t w = tile != 0 ? p.tileWidth : p.width, h = tile != 0 ? p.tileHeight : p.height;
  if (const int32_t e = CheckSize(w, h, 32)) return e;
  std::vector<uint32_t> pixels;
  try {
    pixels.resize(size_t(w) * h);
  } catch (const std::bad_alloc&) {
    return IMAGING_FAIL(kErrNoMemory);
  }
  bool flip = false;
  if (tile != 0) {
    const uint32_t across = (p.width + p.tileWidth - 1) / p.tileWidth;
    if (!TIFFReadRGBATile(t, (tile - 1) % across * p.tileWidth, (tile - 1) / across * p.tileHeight, pixels.data()))
      return IMAGING_FAIL(kErrCorrupt);
    flip = true;  // tiles come bottom row first
  } else if (!TIFFReadRGBAImageOriented(t, w, h, pixels.data(), ORIENTATION_TOPLEFT, 0)) {
    return IMAGING_FAIL(kErrCorrupt);
  }
  if (const int32_t e = Allocate(out, w, h, 24, Fill::kByDecoder)) return e;
  if (const int32_t e = AllocateAlpha(p, w, h, out)) return e;
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* d = out->Row(int32_t(y));
    const uint32_t* s = pixels.data() + size_t(flip ? h - 1 - y : y) * w;
    for (uint32_t x = 0; x < w; ++x)
      d[3 * x] = TIFFGetB(s[x]), d[3 * x + 1] = TIFFGetG(s[x]), d[3 * x + 2] = TIFFGetR(s[x]);
    if (!p.alpha) continue;
    // libtiff hands the colours multiplied by their alpha.
    uint8_t* a = out->alpha.data() + size_t(y) * w;
    for (uint32_t x = 0; x < w; ++x) {
      a[x] = uint8_t(TIFFGetA(s[x]));
      for (int c = 0; c < 3; ++c) d[3 * x + uint32_t(c)] = uint8_t(Unpremultiply(d[3 * x + uint32_t(c)], a[x]));
    }
  }
  return 0;
}

// Every strip or tile of the page lies inside the file; a file cut short
// answers kErrTruncated before anything is decoded.
int32_t CheckStrips(TIFF* t, uint64_t fileSize) {
  const uint32_t count = TIFFNumberOfStrips(t);
  for (uint32_t i = 0; i < count; ++i) {
    int error = 0;
    const uint64_t offset = TIFFGetStrileOffsetWithErr(t, i, &error);
    const uint64_t bytes = error == 0 ? TIFFGetStrileByteCountWithErr(t, i, &error) : 0;
    if (error != 0) return IMAGING_FAIL(kErrCorrupt);
    if (offset > fileSize || bytes > fileSize - offset) return IMAGING_FAIL(kErrTruncated);
  }
  return 0;
}

int32_t DecodePixels(TIFF* t, const TiffPage& p, uint32_t tile, Raster* out) {
  const uint32_t across = p.tiled ? (p.width + p.tileWidth - 1) / p.tileWidth : 0;
  if (p.kind == Kind::kRgba) return DecodeRgba(t, p, tile, out);
  const uint32_t w = tile != 0 ? p.tileWidth : p.width, h = tile != 0 ? p.tileHeight : p.height;
  // Strips fill every row; tiles at the edges may not.
  if (const int32_t e = Allocate(out, w, h, p.outBits, p.tiled ? Fill::kZeroed : Fill::kByDecoder)) return e;
  if (const int32_t e = AllocateAlpha(p, w, h, out)) return e;
  SetPalette(t, p, out);
  if (!p.tiled) {
    std::vector<uint8_t> line(size_t(TIFFScanlineSize64(t)));
    for (uint32_t y = 0; y < h; ++y) {
      if (TIFFReadScanline(t, line.data(), y, 0) < 0) return out->ZeroRowsFrom(int32_t(y)), IMAGING_FAIL(kErrCorrupt);
      ConvertRow(p, line.data(), w, out->Row(int32_t(y)));
      if (p.alpha) AlphaRow(p, line.data(), w, out->alpha.data() + size_t(y) * w);
    }
    return 0;
  }
  const uint32_t down = (p.height + p.tileHeight - 1) / p.tileHeight;
  const auto tileRow = size_t(TIFFTileRowSize64(t));
  std::vector<uint8_t> buffer(size_t(TIFFTileSize64(t)));
  const uint32_t first = tile != 0 ? tile - 1 : 0, last = tile != 0 ? tile : across * down;
  for (uint32_t k = first; k < last; ++k) {
    const uint32_t tx = k % across * p.tileWidth, ty = k / across * p.tileHeight;
    if (TIFFReadTile(t, buffer.data(), tx, ty, 0, 0) < 0) return IMAGING_FAIL(kErrCorrupt);
    const uint32_t left = tile != 0 ? 0 : tx, top = tile != 0 ? 0 : ty;
    const uint32_t cols = std::min(p.tileWidth, w - left);
    std::vector<uint8_t> piece(size_t(platform::DibStride(int(p.tileWidth), p.outBits)));
    for (uint32_t r = 0; r < p.tileHeight && top + r < h; ++r) {
      ConvertRow(p, buffer.data() + r * tileRow, p.tileWidth, piece.data());
      if (p.alpha) {
        std::vector<uint8_t> alpha(p.tileWidth);
        AlphaRow(p, buffer.data() + r * tileRow, p.tileWidth, alpha.data());
        std::copy_n(alpha.data(), cols, out->alpha.data() + size_t(top + r) * w + left);
      }
      uint8_t* d = out->Row(int32_t(top + r));
      if (p.outBits >= 8) {
        const size_t bytes = size_t(p.outBits / 8);
        std::copy_n(piece.data(), cols * bytes, d + left * bytes);
      } else {
        for (uint32_t x = 0; x < cols; ++x)
          PutIndex(d, int32_t(left + x), p.outBits, GetIndex(piece.data(), int32_t(x), p.outBits));
      }
    }
  }
  return 0;
}

// Decodes into `out`, or hands the rows of a page in strips to `sink` one
// by one (the header then kept in `out` without pixels); tiles and the
// layouts read through RGBA are decoded whole first.
int32_t Decode(ByteView data, uint32_t image, uint32_t tile, Raster* out, RowSink* sink = nullptr) {
  MemoryFile file{data};
  Reports reports;
  TiffPtr t = Open(&file, "rm", &reports);
  if (!t) return UnreadableFile(data);
  TiffPage p;
  if (const int32_t e = ReadPage(t.get(), image, &p)) return e;
  const uint32_t across = p.tiled ? (p.width + p.tileWidth - 1) / p.tileWidth : 0;
  const uint32_t down = p.tiled ? (p.height + p.tileHeight - 1) / p.tileHeight : 0;
  if (tile != 0 && (!p.tiled || tile > across * down)) return IMAGING_FAIL(kErrImageNotFound);
  if (const int32_t e = CheckStrips(t.get(), data.size)) return e;
  reports.decoding = true;
  if (sink != nullptr && !p.tiled && p.kind != Kind::kRgba && p.orientation == ORIENTATION_TOPLEFT) {
    if (const int32_t e = SizeOnly(out, p.width, p.height, p.outBits)) return e;
    SetPalette(t.get(), p, out);
    SetResolution(t.get(), out);
    PixelBytes line, row;
    try {
      line.resize(size_t(TIFFScanlineSize64(t.get())));
      row.resize(out->Stride());
    } catch (const std::bad_alloc&) {
      return IMAGING_FAIL(kErrNoMemory);
    }
    // The padding at each row's end is not the decoder's to write.
    std::fill(row.begin(), row.end(), uint8_t(0));
    if (const int32_t e = sink->Begin(*out)) return e;
    for (uint32_t y = 0; y < p.height; ++y) {
      if (TIFFReadScanline(t.get(), line.data(), y, 0) < 0) return IMAGING_FAIL(kErrCorrupt);
      ConvertRow(p, line.data(), p.width, row.data());
      if (const int32_t e = sink->Row(row.data(), int32_t(y))) return e;
    }
    return reports.problems != 0 ? IMAGING_FAIL(kErrCorrupt) : 0;
  }
  if (const int32_t e = DecodePixels(t.get(), p, tile, out)) return e;
  // libtiff and libjpeg report damage they decode past; the pixels are then wrong.
  if (reports.problems != 0) return IMAGING_FAIL(kErrCorrupt);
  SetResolution(t.get(), out);
  if (p.orientation != ORIENTATION_TOPLEFT)
    if (const int32_t e = Reorient(p.orientation, out)) return e;
  return sink != nullptr ? DeliverRows(*out, *sink) : 0;
}

// Nonzero when the directory chain goes on past the last directory libtiff
// could read: the file ends early (or the link is damaged).
bool ChainEndsEarly(TIFF* t, uint32_t count) {
  return count > 0 && TIFFSetDirectory(t, tdir_t(count - 1)) && !TIFFLastDirectory(t);
}

}  // namespace

int32_t DescribeTiff(ByteView data, uint32_t image, Description* out) {
  MemoryFile file{data};
  TiffPtr t = Open(&file, "rm");
  if (!t) return UnreadableFile(data);
  const uint32_t count = TIFFNumberOfDirectories(t.get());
  const bool endsEarly = ChainEndsEarly(t.get(), count);
  TiffPage p;
  if (const int32_t e = ReadPage(t.get(), image, &p)) return e;
  const bool turned = p.orientation >= ORIENTATION_LEFTTOP;
  *out = Description{int32_t(turned ? p.height : p.width), int32_t(turned ? p.width : p.height), p.outBits,
                     p.compression, count};
  out->endsEarly = endsEarly;
  out->mayHaveAlpha = p.alpha;
  if (p.tiled) {
    out->tilesAcross = (p.width + p.tileWidth - 1) / p.tileWidth;
    out->tilesDown = (p.height + p.tileHeight - 1) / p.tileHeight;
  }
  return 0;
}

int32_t DecodeTiff(ByteView data, uint32_t image, uint32_t tile, Raster* out) { return Decode(data, image, tile, out); }

int32_t StreamTiff(ByteView data, uint32_t image, uint32_t tile, RowSink& sink) {
  Raster header;
  return Decode(data, image, tile, &header, &sink);
}

namespace {

// Writes the raster as a TIFF of one page into `file`, its compression
// checked before the first byte; its rows come from `source` as they are
// written when one is given (`r` is then a header without pixels), whose
// nonzero answer stops the writing.
int32_t WriteTiffFile(const Raster& r, uint32_t compression, MemoryFile* file, RowSource* source = nullptr) {
  const bool blackWhite = r.bitCount == 1 && r.palette[0].rgbRed == 0 && r.palette[0].rgbGreen == 0 &&
                          r.palette[0].rgbBlue == 0 && r.palette[1].rgbRed == 255 && r.palette[1].rgbGreen == 255 &&
                          r.palette[1].rgbBlue == 255;
  const bool whiteBlack = r.bitCount == 1 && r.palette[1].rgbRed == 0 && r.palette[1].rgbGreen == 0 &&
                          r.palette[1].rgbBlue == 0 && r.palette[0].rgbRed == 255 && r.palette[0].rgbGreen == 255 &&
                          r.palette[0].rgbBlue == 255;
  const uint16_t photometric = r.bitCount == 24                                           ? PHOTOMETRIC_RGB
                               : blackWhite || (r.bitCount == 8 && IsGreyRamp(r.palette)) ? PHOTOMETRIC_MINISBLACK
                               : whiteBlack                                               ? PHOTOMETRIC_MINISWHITE
                                                                                          : PHOTOMETRIC_PALETTE;
  uint16_t scheme = 0;
  switch (compression) {
    case kTiffNone: scheme = COMPRESSION_NONE; break;
    case kTiffPackBits: scheme = COMPRESSION_PACKBITS; break;
    case kTiffLzw: scheme = COMPRESSION_LZW; break;
    case kTiffCcittRle: scheme = COMPRESSION_CCITTRLE; break;
    case kTiffGroup3: scheme = COMPRESSION_CCITTFAX3; break;
    case kTiffGroup4: scheme = COMPRESSION_CCITTFAX4; break;
    default: return IMAGING_FAIL(kErrCompressionNotSupported);
  }
  const bool fax = compression == kTiffCcittRle || compression == kTiffGroup3 || compression == kTiffGroup4;
  if (fax && !(blackWhite || whiteBlack)) return IMAGING_FAIL(kErrCompressionNotSupported);
  // A write the sink refused is the failure, with its errno, whatever
  // libtiff made of it.
  const auto failed = [file] {
    if (file->sinkError == 0) return IMAGING_FAIL(kErrNoMemory);
    const int32_t status = IMAGING_FAIL(kErrFileWrite);
    if (file->sinkError > 0) errno = file->sinkError;
    return status;
  };
  TiffPtr t = Open(file, "w");
  if (!t) return failed();
  const uint16_t samples = r.bitCount == 24 ? 3 : 1;
  TIFFSetField(t.get(), TIFFTAG_IMAGEWIDTH, uint32_t(r.width));
  TIFFSetField(t.get(), TIFFTAG_IMAGELENGTH, uint32_t(r.height));
  TIFFSetField(t.get(), TIFFTAG_BITSPERSAMPLE, uint16_t(r.bitCount == 24 ? 8 : r.bitCount));
  TIFFSetField(t.get(), TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(t.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t.get(), TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(t.get(), TIFFTAG_COMPRESSION, scheme);
  if (r.xPelsPerMeter > 0 && r.yPelsPerMeter > 0) {
    TIFFSetField(t.get(), TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // Whole pixels per metre stand for dots per inch to about 0.01.
    const auto dpi = [](int32_t ppm) { return float(std::round(ppm * 2.54) / 100.0); };
    TIFFSetField(t.get(), TIFFTAG_XRESOLUTION, dpi(r.xPelsPerMeter));
    TIFFSetField(t.get(), TIFFTAG_YRESOLUTION, dpi(r.yPelsPerMeter));
  }
  std::vector<uint16_t> map[3];
  if (photometric == PHOTOMETRIC_PALETTE) {
    for (auto& m : map) m.resize(r.palette.size());
    for (size_t i = 0; i < r.palette.size(); ++i) {
      map[0][i] = uint16_t(r.palette[i].rgbRed * 257);
      map[1][i] = uint16_t(r.palette[i].rgbGreen * 257);
      map[2][i] = uint16_t(r.palette[i].rgbBlue * 257);
    }
    TIFFSetField(t.get(), TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
  }
  // Strips: one, of about a byte size, of a row count, or libtiff's default.
  const size_t rowBytes = (size_t(r.width) * size_t(r.bitCount) + 7) / 8;
  uint32_t rows = TIFFDefaultStripSize(t.get(), 0);
  if (SaveOption(kOptionSingleStrip) != 0)
    rows = uint32_t(r.height);
  else if (SaveOption(kOptionStripsBySize) != 0)
    rows = uint32_t(std::max<size_t>(1, size_t(std::max(0, SaveOption(kOptionStripBytes))) / rowBytes));
  else if (SaveOption(kOptionRowsPerStrip) > 0)
    rows = uint32_t(SaveOption(kOptionRowsPerStrip));
  TIFFSetField(t.get(), TIFFTAG_ROWSPERSTRIP, std::min<uint32_t>(rows, uint32_t(r.height)));
  // libtiff would hold a whole strip before writing it (a single strip is
  // the whole picture again): its bytes go out a MiB at a time instead.
  if (!TIFFWriteBufferSetup(t.get(), nullptr, tmsize_t(1) << 20)) return failed();
  std::vector<uint8_t> line(rowBytes), sourced(source != nullptr ? r.Stride() : 0);
  for (int32_t y = 0; y < r.height; ++y) {
    if (source != nullptr) {
      std::fill(sourced.begin(), sourced.end(), uint8_t(0));
      if (const int32_t e = source->Fill(y, sourced.data())) return e;
    }
    const uint8_t* s = source != nullptr ? sourced.data() : r.Row(y);
    if (r.bitCount == 24) {
      for (int32_t x = 0; x < r.width; ++x)
        line[3 * size_t(x)] = s[3 * x + 2], line[3 * size_t(x) + 1] = s[3 * x + 1], line[3 * size_t(x) + 2] = s[3 * x];
    } else {
      std::copy_n(s, rowBytes, line.data());
    }
    if (TIFFWriteScanline(t.get(), line.data(), uint32_t(y), 0) < 0) return failed();
  }
  if (!TIFFWriteDirectory(t.get())) return failed();
  t.reset();
  return file->sinkError != 0 ? failed() : 0;
}

}  // namespace

int32_t EncodeTiff(const Raster& r, uint32_t compression, std::vector<uint8_t>* out) {
  out->clear();
  MemoryFile file{ByteView{}, out};
  return WriteTiffFile(r, compression, &file);
}

int32_t WriteTiff(const Raster& r, uint32_t compression, ByteSink& sink) {
  MemoryFile file;
  file.sink = &sink;
  return WriteTiffFile(r, compression, &file);
}

int32_t WriteTiffRows(const Raster& header, uint32_t compression, RowSource& rows, ByteSink& sink) {
  MemoryFile file;
  file.sink = &sink;
  return WriteTiffFile(header, compression, &file, &rows);
}

}  // namespace imaging::detail

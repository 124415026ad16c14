// The TIFF filter: every image of the file becomes one picture whose cell
// array holds the image's samples. Bilevel, grey and palette images keep
// their depth (1, 4 or 8 bits, 2 bits widened to 8) with a colour table; RGB
// is sent as 24-bit cells, CMYK as 32-bit cells (0 = no ink); other 8-bit
// layouts go through libtiff's RGBA reading. Samples of 16 bits or more are
// not delivered (kResultTiffUnsupported), so the caller can hand the file on.
//
// Per image: BEGIN PICTURE, the device viewport mode element (metric, the
// file's resolution), VDC EXTENT (one unit per column), BEGIN PICTURE BODY,
// COLOUR TABLE, then one CELL ARRAY, or a Begin Image primitive, CELL ARRAY
// bands and an End Image primitive when the cells exceed kBandBytes; END
// PICTURE. The file is framed by BEGIN and END METAFILE.
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "catalogue.h"
#include "filterkit/gdsf.h"
#include "import_run.h"
#include "record_emitter.h"

namespace filterkit::detail {
namespace {

constexpr uint64_t kMostPixels = uint64_t(1) << 28;

struct TiffMemoryFile {
  std::span<const uint8_t> data;
  uint64_t pos = 0;
  std::string error;  // libtiff's last message
};

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size) {
  auto* file = static_cast<TiffMemoryFile*>(handle);
  if (size <= 0 || file->pos >= file->data.size()) return 0;
  const size_t n = size_t(std::min<uint64_t>(uint64_t(size), file->data.size() - file->pos));
  std::memcpy(buffer, file->data.data() + file->pos, n);
  file->pos += n;
  return tmsize_t(n);
}
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }
toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<TiffMemoryFile*>(handle);
  const uint64_t base = whence == SEEK_CUR ? file->pos : whence == SEEK_END ? file->data.size() : 0;
  file->pos = base + offset;
  return file->pos;
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<TiffMemoryFile*>(handle)->data.size(); }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}
int ErrorProc(TIFF*, void* user, const char* module, const char* format, va_list args) {
  char text[200];
  std::vsnprintf(text, sizeof text, format, args);
  static_cast<TiffMemoryFile*>(user)->error = std::string(module != nullptr ? module : "libtiff") + ": " + text;
  return 1;
}
int QuietProc(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr Open(TiffMemoryFile& file) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, ErrorProc, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(options, QuietProc, nullptr);
  TIFF* tiff = TIFFClientOpenExt("input", "rm", &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                 UnmapProc, options);
  TIFFOpenOptionsFree(options);
  return TiffPtr(tiff);
}

enum class Layout { Indexed, Rgb, Cmyk, ThroughRgba, Unsupported };

struct Tags {
  uint32_t width = 0, height = 0;
  uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
  uint16_t format = SAMPLEFORMAT_UINT, orientation = ORIENTATION_TOPLEFT, inkSet = INKSET_CMYK;
  double xdpi = 72, ydpi = 72;
  Layout layout = Layout::Unsupported;
};

Tags ReadTags(TIFF* tiff) {
  Tags tags;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &tags.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &tags.height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &tags.bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &tags.samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &tags.planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &tags.format);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &tags.orientation);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &tags.inkSet);
  if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &tags.photometric))
    tags.photometric = tags.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  float x = 0, y = 0;
  uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
  if (unit != RESUNIT_NONE && TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) && x > 0) tags.xdpi = x * perInch;
  if (unit != RESUNIT_NONE && TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) && y > 0) tags.ydpi = y * perInch;
  if (tags.orientation < ORIENTATION_TOPLEFT || tags.orientation > ORIENTATION_LEFTBOT)
    tags.orientation = ORIENTATION_TOPLEFT;

  const uint16_t b = tags.bits;
  const bool single = tags.samples == 1;
  if (tags.format != SAMPLEFORMAT_UINT || b > 8) {
    tags.layout = Layout::Unsupported;
  } else if ((tags.photometric == PHOTOMETRIC_MINISBLACK || tags.photometric == PHOTOMETRIC_MINISWHITE ||
              tags.photometric == PHOTOMETRIC_PALETTE) &&
             single && (b == 1 || b == 2 || b == 4 || b == 8)) {
    tags.layout = Layout::Indexed;
  } else if (tags.photometric == PHOTOMETRIC_RGB && tags.samples >= 3 && b == 8) {
    tags.layout = Layout::Rgb;
  } else if (tags.photometric == PHOTOMETRIC_SEPARATED && tags.inkSet == INKSET_CMYK && tags.samples >= 4 && b == 8) {
    tags.layout = Layout::Cmyk;
  } else {
    tags.layout = Layout::ThroughRgba;
  }
  return tags;
}

// One image as cells, with the orientation its rows are in.
struct Image : CellImage {
  uint16_t orientation = ORIENTATION_TOPLEFT;
};

// The samples of every plane, rows of `rowBytes` each, read by strip or tile.
bool ReadPlanes(TIFF* tiff, const Tags& tags, std::vector<std::vector<uint8_t>>& planes, size_t& rowBytes) {
  const bool separate = tags.planar == PLANARCONFIG_SEPARATE && tags.samples > 1;
  const uint32_t planeSamples = separate ? 1 : tags.samples;
  const uint64_t pixelBits = uint64_t(tags.bits) * planeSamples;
  rowBytes = size_t((uint64_t(tags.width) * pixelBits + 7) / 8);
  planes.assign(separate ? tags.samples : 1, std::vector<uint8_t>(rowBytes * tags.height));
  if (TIFFIsTiled(tiff)) {
    uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
    const tmsize_t tileSize = TIFFTileSize(tiff);
    if (tileWidth == 0 || tileHeight == 0 || tileSize <= 0) return false;
    const size_t tileRowBytes = size_t((uint64_t(tileWidth) * pixelBits + 7) / 8);
    if (tileRowBytes * tileHeight > size_t(tileSize)) return false;
    std::vector<uint8_t> tile(static_cast<size_t>(tileSize));
    for (size_t plane = 0; plane < planes.size(); ++plane)
      for (uint32_t y = 0; y < tags.height; y += tileHeight)
        for (uint32_t x = 0; x < tags.width; x += tileWidth) {
          if (TIFFReadTile(tiff, tile.data(), x, y, 0, uint16_t(plane)) < 0) return false;
          const size_t start = size_t(uint64_t(x) * pixelBits / 8);
          const size_t count = std::min(tileRowBytes, rowBytes - start);
          for (uint32_t r = 0; r < tileHeight && y + r < tags.height; ++r)
            std::memcpy(planes[plane].data() + (y + r) * rowBytes + start, tile.data() + r * tileRowBytes, count);
        }
    return true;
  }
  uint32_t rowsPerStrip = tags.height;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, tags.height);
  const tmsize_t stripSize = TIFFStripSize(tiff);
  if (stripSize <= 0) return false;
  std::vector<uint8_t> strip(static_cast<size_t>(stripSize));
  const uint32_t stripsPerPlane = (tags.height + rowsPerStrip - 1) / rowsPerStrip;
  for (size_t plane = 0; plane < planes.size(); ++plane)
    for (uint32_t s = 0; s < stripsPerPlane; ++s) {
      const tmsize_t read = TIFFReadEncodedStrip(tiff, uint32_t(plane * stripsPerPlane + s), strip.data(), -1);
      if (read < 0) return false;
      const uint32_t first = s * rowsPerStrip;
      const uint32_t count = std::min(rowsPerStrip, tags.height - first);
      std::memcpy(planes[plane].data() + first * rowBytes, strip.data(),
                  std::min(size_t(read), size_t(count) * rowBytes));
    }
  return true;
}

std::vector<std::array<uint8_t, 3>> ColourTable(TIFF* tiff, const Tags& tags, uint32_t entries) {
  std::vector<std::array<uint8_t, 3>> table(entries);
  if (tags.photometric == PHOTOMETRIC_PALETTE) {
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue)) return {};
    // As libtiff reads maps: 8-bit values when no entry reaches 256.
    bool eightBit = true;
    for (uint32_t i = 0; i < entries; ++i) eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
    const int shift = eightBit ? 0 : 8;
    for (uint32_t i = 0; i < entries; ++i)
      table[i] = {uint8_t(red[i] >> shift), uint8_t(green[i] >> shift), uint8_t(blue[i] >> shift)};
    return table;
  }
  const uint32_t range = entries - 1;
  for (uint32_t i = 0; i < entries; ++i) {
    const uint32_t level = tags.photometric == PHOTOMETRIC_MINISWHITE ? range - i : i;
    const auto grey = uint8_t(level * 255 / range);
    table[i] = {grey, grey, grey};
  }
  return table;
}

// Reads the current image; false with libtiff's (or a one-line) reason.
bool ReadImage(TIFF* tiff, const Tags& tags, Image& image, std::string& error) {
  image.columns = tags.width;
  image.rows = tags.height;
  image.orientation = tags.orientation;
  if (tags.layout == Layout::ThroughRgba) {
    std::vector<uint32_t> pixels(size_t(tags.width) * tags.height);
    if (!TIFFReadRGBAImageOriented(tiff, tags.width, tags.height, pixels.data(), ORIENTATION_TOPLEFT, 0)) return false;
    image.depth = 24;
    image.orientation = ORIENTATION_TOPLEFT;  // libtiff has turned it
    image.cells.assign(image.RowBytes() * image.rows, 0);
    for (uint32_t y = 0; y < image.rows; ++y)
      for (uint32_t x = 0; x < image.columns; ++x) {
        const uint32_t pixel = pixels[size_t(y) * tags.width + x];
        uint8_t* cell = image.cells.data() + y * image.RowBytes() + 3 * size_t(x);
        cell[0] = uint8_t(TIFFGetR(pixel));
        cell[1] = uint8_t(TIFFGetG(pixel));
        cell[2] = uint8_t(TIFFGetB(pixel));
      }
    return true;
  }
  std::vector<std::vector<uint8_t>> planes;
  size_t rowBytes = 0;
  if (!ReadPlanes(tiff, tags, planes, rowBytes)) return false;
  if (tags.layout == Layout::Indexed) {
    image.depth = tags.bits == 2 ? 8 : tags.bits;
    image.table = ColourTable(tiff, tags, 1u << tags.bits);
    if (image.table.empty()) {
      error = "the palette image has no colour map";
      return false;
    }
    image.cells.assign(image.RowBytes() * image.rows, 0);
    for (uint32_t y = 0; y < image.rows; ++y) {
      const uint8_t* in = planes[0].data() + y * rowBytes;
      uint8_t* out = image.cells.data() + y * image.RowBytes();
      if (tags.bits == 2) {
        for (uint32_t x = 0; x < image.columns; ++x) out[x] = uint8_t((in[x / 4] >> (6 - 2 * (x % 4))) & 3);
      } else {
        std::memcpy(out, in, rowBytes);
      }
    }
    return true;
  }
  const uint32_t channels = tags.layout == Layout::Cmyk ? 4 : 3;
  image.depth = 8 * channels;
  image.cells.assign(image.RowBytes() * image.rows, 0);
  for (uint32_t y = 0; y < image.rows; ++y) {
    uint8_t* out = image.cells.data() + y * image.RowBytes();
    for (uint32_t x = 0; x < image.columns; ++x)
      for (uint32_t c = 0; c < channels; ++c)
        out[channels * x + c] =
            planes.size() > 1 ? planes[c][y * rowBytes + x] : planes[0][y * rowBytes + size_t(x) * tags.samples + c];
  }
  return true;
}

// Where the cells of an image lie in the picture, and the picture's extent.
struct Frame : CellFrame {
  double width, height;
};

// One unit a column; a row is as high as the resolutions make it. The
// picture's y axis grows upwards.
Frame FrameOf(const Image& image, const Tags& tags) {
  const double along = image.columns, across = image.rows * tags.xdpi / tags.ydpi;
  const bool turned = image.orientation >= ORIENTATION_LEFTTOP;
  const double w = turned ? across : along, h = turned ? along : across;
  Frame frame{};
  frame.width = w;
  frame.height = h;
  switch (image.orientation) {
    case ORIENTATION_TOPRIGHT: frame.p = {w, h}, frame.r = {0, h}, frame.s = {w, 0}; break;
    case ORIENTATION_BOTRIGHT: frame.p = {w, 0}, frame.r = {0, 0}, frame.s = {w, h}; break;
    case ORIENTATION_BOTLEFT: frame.p = {0, 0}, frame.r = {w, 0}, frame.s = {0, h}; break;
    case ORIENTATION_LEFTTOP: frame.p = {0, h}, frame.r = {0, 0}, frame.s = {w, h}; break;
    case ORIENTATION_RIGHTTOP: frame.p = {w, h}, frame.r = {w, 0}, frame.s = {0, h}; break;
    case ORIENTATION_RIGHTBOT: frame.p = {w, 0}, frame.r = {w, h}, frame.s = {0, 0}; break;
    case ORIENTATION_LEFTBOT: frame.p = {0, 0}, frame.r = {0, h}, frame.s = {w, 0}; break;
    default: frame.p = {0, h}, frame.r = {w, h}, frame.s = {0, 0}; break;
  }
  return frame;
}

// Sends one picture.
void SendPicture(RecordEmitter& out, const Image& image, const Tags& tags, int32_t number, int32_t pictures) {
  const Frame frame = FrameOf(image, tags);
  out.BeginPicture(number, "Page " + std::to_string(number), frame.width, frame.height, 25.4 / tags.xdpi);
  const auto percent = [&](uint32_t rowsDone) {
    return int32_t(100 * (int64_t(number - 1) * image.rows + rowsDone) / (int64_t(pictures) * image.rows));
  };
  out.Image(image, frame, percent);
  out.EndPicture();
  out.Progress(percent(image.rows));
}

}  // namespace

bool IsTiff(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 &&
         (std::memcmp(bytes.data(), "II*\0", 4) == 0 || std::memcmp(bytes.data(), "MM\0*", 4) == 0 ||
          std::memcmp(bytes.data(), "II+\0", 4) == 0 || std::memcmp(bytes.data(), "MM\0+", 4) == 0);
}

bool TiffInfo(std::span<const uint8_t> bytes, FileInfo& info) {
  TiffMemoryFile file{bytes, 0, {}};
  TiffPtr tiff = Open(file);
  if (!tiff) return false;
  const Tags tags = ReadTags(tiff.get());
  info.kind = 2;
  info.kitType = kFilters[FilterNamed(kTiffFilterFile)].kitType;
  info.pictures = int32_t(TIFFNumberOfDirectories(tiff.get()));
  info.width = int32_t(tags.width);
  info.height = int32_t(tags.height);
  info.bitsPerPixel = int32_t(tags.bits) * tags.samples;
  return true;
}

int32_t ReadTiff(KitRun& run, std::span<const uint8_t> bytes) {
  TiffMemoryFile file{bytes, 0, {}};
  TiffPtr tiff = Open(file);
  if (!tiff) return run.Fail("TIFF refused: " + (file.error.empty() ? std::string("not readable") : file.error));
  // Every image must be one the filter delivers before anything is sent.
  const int32_t pictures = int32_t(TIFFNumberOfDirectories(tiff.get()));
  std::vector<Tags> images;
  for (int32_t i = 0; i < pictures; ++i) {
    if (!TIFFSetDirectory(tiff.get(), tdir_t(i))) return run.Fail("TIFF refused: " + file.error);
    Tags tags = ReadTags(tiff.get());
    if (tags.layout == Layout::Unsupported) {
      run.Log("TIFF image " + std::to_string(i + 1) + ": samples of " + std::to_string(tags.bits) +
              " bits are not delivered");
      return kResultTiffUnsupported;
    }
    if (tags.width == 0 || tags.height == 0 || uint64_t(tags.width) * tags.height > kMostPixels)
      return run.Fail("TIFF refused: image " + std::to_string(i + 1) + " has no size or is too large");
    images.push_back(tags);
  }
  if (pictures == 0) return run.Fail("TIFF refused: no image");

  RecordEmitter out(run);
  out.BeginStream("TIFF");
  for (int32_t i = 0; i < pictures; ++i) {
    Image image;
    std::string error;
    if (!TIFFSetDirectory(tiff.get(), tdir_t(i)) || !ReadImage(tiff.get(), images[size_t(i)], image, error))
      return out.Fail("TIFF refused: " + (error.empty() ? file.error : error));
    SendPicture(out, image, images[size_t(i)], i + 1, pictures);
    if (out.ended()) return *out.outcome();
  }
  out.EndStream();
  return out.outcome().value_or(kResultOk);
}

}  // namespace filterkit::detail

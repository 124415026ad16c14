// The raster filters whose formats the imaging layer decodes (BMP, GIF, JPEG,
// PNG, PCX, TGA, ICO): every image of the file becomes one picture holding
// one cell array (or bands of one), one unit a column, rows as tall as the
// file's resolutions make them. Cells keep the layer's depth: 1, 4 and 8 bits
// with the colour table, 2 bits widened to 8, 24 bits as red, green, blue,
// 32 bits as CMYK.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "catalogue.h"
#include "filterkit/import_records.h"
#include "imaging/errors.h"
#include "imaging/imaging.h"
#include "import_run.h"
#include "input.h"
#include "record_emitter.h"

namespace filterkit::detail {
namespace {

// The bytes in an unnamed memory file: the layer reads file descriptors.
class MemoryFile {
 public:
  explicit MemoryFile(std::span<const uint8_t> bytes) : fd_(::memfd_create("lumaro-raster", MFD_CLOEXEC)) {
    if (fd_ >= 0 && !WriteAll(fd_, bytes)) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~MemoryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  imaging::FileHandle handle() const { return fd_; }

 private:
  int fd_;
};

struct Decoded {
  CellImage image;
  double xdpi = 72, ydpi = 72;
  uint32_t sourceDepth = 0;
};

int32_t Begin(void* context, platform::BITMAPINFOHEADER* header, platform::RGBQUAD* palette) {
  auto* decoded = static_cast<Decoded*>(context);
  CellImage& image = decoded->image;
  if (header->biWidth <= 0 || header->biHeight <= 0) return imaging::kErrCorrupt;
  image.columns = uint32_t(header->biWidth);
  image.rows = uint32_t(header->biHeight);
  decoded->sourceDepth = header->biBitCount;
  image.depth = header->biBitCount == 2 ? 8 : header->biBitCount;
  if (image.depth != 1 && image.depth != 4 && image.depth != 8 && image.depth != 24 && image.depth != 32)
    return imaging::kErrDepthNotSupported;
  if (header->biXPelsPerMeter > 0) decoded->xdpi = header->biXPelsPerMeter * 0.0254;
  if (header->biYPelsPerMeter > 0) decoded->ydpi = header->biYPelsPerMeter * 0.0254;
  if (header->biBitCount <= 8 && palette != nullptr) {
    image.table.resize(size_t(1) << header->biBitCount);
    for (size_t i = 0; i < image.table.size(); ++i)
      image.table[i] = {palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue};
  }
  image.cells.assign(image.RowBytes() * image.rows, 0);
  return 0;
}

int32_t Row(void* context, uint8_t* row, int32_t number, int32_t) {
  auto* decoded = static_cast<Decoded*>(context);
  CellImage& image = decoded->image;
  if (number < 0 || uint32_t(number) >= image.rows) return 0;
  uint8_t* out = image.cells.data() + size_t(number) * image.RowBytes();
  switch (decoded->sourceDepth) {
    case 2:
      for (uint32_t x = 0; x < image.columns; ++x) out[x] = uint8_t((row[x / 4] >> (6 - 2 * (x % 4))) & 3);
      break;
    case 24:
      for (uint32_t x = 0; x < image.columns; ++x) {
        out[3 * x] = row[3 * x + 2];
        out[3 * x + 1] = row[3 * x + 1];
        out[3 * x + 2] = row[3 * x];
      }
      break;
    default: std::memcpy(out, row, (size_t(image.columns) * image.depth + 7) / 8); break;
  }
  return 0;
}

std::string LayerError(const char* format) {
  int32_t code = 0;
  imaging::ErrorGet(0, nullptr, 0, nullptr, &code, nullptr, nullptr);
  const char* why = code == imaging::kErrTruncated            ? "the file ends early"
                    : code == imaging::kErrTooLarge           ? "the image is too large"
                    : code == imaging::kErrFormatNotSupported ? "this kind of file is not decoded"
                    : code == imaging::kErrNoMemory           ? "out of memory"
                                                              : "the file is damaged";
  return std::string(format) + " refused: " + why;
}

}  // namespace

bool IsRasterFilter(int filter) {
  static constexpr const char* kRasterFilters[] = {"IBBMP2.FLT", "IBGIF2.FLT", "IBJPG2.FLT", "IBPNG2.FLT",
                                                   "IBPCX2.FLT", "IBTGA2.FLT", "IBICO2.FLT"};
  for (const char* file : kRasterFilters)
    if (std::strcmp(kFilters[filter].file, file) == 0) return true;
  return false;
}

int32_t ReadRaster(KitRun& run, int filter, std::span<const uint8_t> bytes) {
  const char* format = kFilters[filter].format;
  MemoryFile file(bytes);
  if (file.handle() < 0) return run.Fail(std::string(format) + ": no memory file for the decoder");
  int32_t code = 0, compression = 0;
  imaging::FileInfo info{};
  if (imaging::InspectFile(file.handle(), 0, 1, &code, &compression, &info) != 0) return run.Fail(LayerError(format));
  uint32_t count = 0;
  if (imaging::CountImages(file.handle(), 0, &count) != 0 || count == 0) return run.Fail(LayerError(format));
  // Everything is decoded before the first record goes out: a damaged image
  // sends nothing.
  std::vector<Decoded> images(count);
  for (uint32_t i = 0; i < count; ++i)
    if (imaging::LoadWithCallbacks(file.handle(), 0, i + 1, 0, &Row, &Begin, &images[i]) != 0 ||
        images[i].image.rows == 0)
      return run.Fail(LayerError(format));

  RecordEmitter out(run);
  out.BeginStream(format);
  for (uint32_t i = 0; i < count && !out.ended(); ++i) {
    const CellImage& image = images[i].image;
    const double width = image.columns, height = image.rows * images[i].xdpi / images[i].ydpi;
    out.BeginPicture(int32_t(i + 1), "Page " + std::to_string(i + 1), width, height, 25.4 / images[i].xdpi);
    out.Image(image, CellFrame{{0, height}, {width, height}, {0, 0}});
    out.EndPicture();
    out.Progress(int32_t(100 * (i + 1) / count));
  }
  out.EndStream();
  return out.outcome().value_or(kResultOk);
}

}  // namespace filterkit::detail

#include "file_preview.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "epspreviewkit/eps_preview.h"
#include "format_table.h"
#include "import_ids.h"
#include "import_tool.h"
#include "pdf_thumbnail.h"
#include "platform/gdi.h"
#include "sdk/file_messages.h"
#include "suite_table.h"

namespace lm::import {

namespace {

constexpr int32_t kCorelHeadSize = 216;
constexpr uint32_t kDispLimit = 0x4000;
constexpr uint32_t kTiffPreviewFormat = 1000;

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A file opened for reading, closed on every path.
class OpenedFile {
 public:
  explicit OpenedFile(FileSpec spec) {
    if (files() != nullptr && files()->OpenFile(spec, kOpenRead, &ref_) != 0) ref_ = 0;
  }
  ~OpenedFile() {
    if (ref_ != 0) files()->CloseFile(ref_);
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  bool ok() const { return ref_ != 0; }
  FileRef ref() const { return ref_; }
  static FileSystemSuite* files() { return Suites().fileSystem; }
  int32_t Length() const {
    int32_t length = 0;
    return files()->GetFileLength(ref_, &length) == 0 ? length : 0;
  }
  // Exactly `count` bytes at `offset`.
  bool ReadAt(int64_t offset, void* buffer, int32_t count) const {
    if (offset < 0 || offset > INT32_MAX || files()->SetFilePosition(ref_, 1, int32_t(offset), nullptr) != 0)
      return false;
    int32_t n = count;
    return files()->ReadFile(ref_, &n, buffer) == 0 && n == count;
  }

 private:
  FileRef ref_ = 0;
};

// Where the DISP chunk of a Corel file lies, or 0.
uint32_t DispOffset(const uint8_t* head) {
  const std::string_view form(reinterpret_cast<const char*>(head + 8), 4);
  if (form.substr(0, 3) == "CDR" && form[3] != 'X') return std::memcmp(head + 22, "DISP", 4) == 0 ? 22 : 0;
  if (form.substr(0, 3) == "CMX" || (form.substr(0, 2) == "CD" && form[3] == 'X')) return Le32(head + 112);
  return 0;
}

}  // namespace

int32_t PdfPreview(FileSpec spec, void* deviceContext, const int16_t rect[4]) {
  OpenedFile opened(spec);
  if (!opened.ok()) return -1;
  PdfFile file(*OpenedFile::files(), opened.ref());
  if (PdfCheckHeader(file) != kPdfOk) return -1;
  PdfDrawTarget target{deviceContext, {rect[0], rect[1], rect[2], rect[3]}};
  int32_t found = 0;
  return PdfDrawFirstThumbnail(file, target, &found) == kPdfOk && found ? 0 : 1;
}

int32_t CorelPreview(FileSpec spec, void* deviceContext, const int16_t rect[4]) {
  OpenedFile file(spec);
  if (!file.ok()) return -1;
  uint8_t head[kCorelHeadSize];
  if (!file.ReadAt(0, head, kCorelHeadSize) || std::memcmp(head, "RIFF", 4) != 0) return -1;
  const uint32_t offset = DispOffset(head);
  if (offset == 0) return 1;
  uint8_t chunk[12];
  if (!file.ReadAt(offset, chunk, 12) || std::memcmp(chunk, "DISP", 4) != 0) return 1;
  const uint32_t size = Le32(chunk + 4);
  // The chunk must fit its limit and the file before anything is allocated.
  if (size > kDispLimit || size < 40 || int64_t(offset) + 12 + size > file.Length()) return 1;
  std::vector<uint32_t> block((size + 3) / 4);  // aligned for the header
  auto* bytes = reinterpret_cast<uint8_t*>(block.data());
  if (!file.ReadAt(int64_t(offset) + 12, bytes, int32_t(size))) return 1;
  const uint32_t headerSize = Le32(bytes);
  const int32_t width = int32_t(Le32(bytes + 4));
  const int32_t height = int32_t(Le32(bytes + 8));
  const uint16_t bits = uint16_t(bytes[14] | bytes[15] << 8);
  const uint32_t compression = Le32(bytes + 16);
  uint32_t colours = Le32(bytes + 32);
  if (headerSize < 40 || headerSize > size || width <= 0 || height == 0 || height == INT32_MIN || compression != 0)
    return 1;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 1;
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  if (colours > 256) return 1;
  const int64_t rows = height < 0 ? -int64_t(height) : height;
  const int64_t rowStep = (int64_t(width) * bits + 31) / 32 * 4;
  const int64_t pixels = int64_t(headerSize) + int64_t(colours) * 4;
  // Every row must lie in the chunk.
  if (pixels + rowStep * rows > int64_t(size)) return 1;
  const int32_t targetW = rect[3] - rect[1];
  const int32_t targetH = rect[2] - rect[0];
  const int32_t w = width < targetW ? width : targetW;
  const int32_t h = rows < targetH ? int32_t(rows) : targetH;
  const int32_t x = rect[1] + (targetW - w) / 2;
  const int32_t y = rect[0] + (targetH - h) / 2;
  platform::StretchDIBits(static_cast<platform::HDC>(deviceContext), x, y, w, h, 0, 0, width, int32_t(rows),
                          bytes + pixels, reinterpret_cast<const platform::BITMAPINFO*>(bytes),
                          platform::DIB_RGB_COLORS, platform::SRCCOPY);
  return 0;
}

int32_t EpsPreview(FilePreviewRecord& record) {
  constexpr int32_t kHeadSize = 15000;
  return epspreview::PreviewEpsFile(record, kHeadSize);
}

int32_t RasterPreview(FilePreviewRecord& record) {
  record.formatId = kTiffPreviewFormat;
  const CToolGate gate;
  if (gate.FindTool(kRasterTool) == -1) return -1;
  gate.Send(kRasterTool, TM_FILE_PREVIEW, &record);
  return record.drawn == 1 ? 0 : -1;
}

int32_t PreviewFile(FilePreviewRecord& record) {
  const int32_t row = int32_t(record.formatId) - 1;
  if (row < 0 || row >= GetFormatCount()) return -1;
  const std::string_view code = GetFormatEntry(row).code;
  int32_t answer = -1;
  if (code == "PDF") {
    answer = PdfPreview(record.fileSpec, record.deviceContext, record.rect);
  } else if (code == "CDR" || code == "CMX") {
    answer = CorelPreview(record.fileSpec, record.deviceContext, record.rect);
  } else if (code == "TIF") {
    answer = RasterPreview(record);
  } else if (code == "AI") {
    answer = EpsPreview(record);
  }
  return answer > 0 ? -1 : answer;
}

int32_t CLMIOFilterTool::OnFilePreview(int32_t, uint32_t, FilePreviewRecord* preview) {
  auto& record = *preview;
  const bool tiff = record.formatId > 0 && int32_t(record.formatId) <= GetFormatCount() &&
                    std::string_view(GetFormatEntry(int32_t(record.formatId) - 1).code) == "TIF";
  // A TIFF file's drawn byte is the raster module's.
  if (PreviewFile(record) == 0 && !tiff) record.drawn = 1;
  return 0;
}

}  // namespace lm::import

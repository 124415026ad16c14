#include "v3/file_preview.h"

#include <climits>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/gdi.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"
#include "v3/file_layout.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kInfoHeaderSize = 40;

// An open file closed on every way out.
class PreviewFile {
 public:
  explicit PreviewFile(FileSpec spec) { open_ = Services().fileSystem->OpenFile(spec, kOpenRead, &file_) == 0; }
  ~PreviewFile() {
    if (open_) Services().fileSystem->CloseFile(file_);
  }
  PreviewFile(const PreviewFile&) = delete;
  PreviewFile& operator=(const PreviewFile&) = delete;
  bool open() const { return open_; }
  bool Read(void* buffer, int32_t count) {
    int32_t got = count;
    return Services().fileSystem->ReadFile(file_, &got, buffer) == 0 && got == count;
  }
  int32_t Length() {
    int32_t length = 0;
    return Services().fileSystem->GetFileLength(file_, &length) == 0 ? length : 0;
  }

 private:
  FileRef file_ = 0;
  bool open_ = false;
};

// width x (target / stored): the factor of a stored size of 0 taken as 1.
int32_t Scaled(int32_t size, int32_t target, int32_t stored) {
  const double factor = stored != 0 ? double(target) / double(stored) : 1.0;
  return int32_t(size * (factor != 0 ? factor : 1.0));
}

}  // namespace

PreviewPlace PlacePreview(const int16_t rect[4], int32_t width, int32_t height) {
  const int32_t top = rect[0], left = rect[1];
  const int32_t H = rect[2] - rect[0], W = rect[3] - rect[1];
  PreviewPlace p{};
  if (height < width) {
    p.width = W;
    p.height = Scaled(height, W, width);
  } else {
    p.height = H;
    p.width = Scaled(width, H, height);
  }
  p.x = left + W / 2 - p.width / 2;
  p.y = top + H / 2 - p.height / 2;
  if (p.y < top) p.y = top + 2;
  if (H < p.height) p.height = H - 2;
  return p;
}

bool ParsePreviewBitmap(const uint8_t* block, uint32_t size, PreviewBitmap* out) {
  if (size < kInfoHeaderSize || LoadLE32(block) < kInfoHeaderSize || LoadLE32(block) > size) return false;
  const int32_t width = int32_t(LoadLE32(block + 4));
  const int32_t height = int32_t(LoadLE32(block + 8));
  const uint32_t planes = LoadLE16(block + 12), depth = LoadLE16(block + 14);
  const uint32_t used = LoadLE32(block + 32);
  if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1) return false;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
  // The colour table: the entries used, or every entry of a depth up to 8.
  const uint64_t colors = used != 0 ? used : (planes * depth < 9 ? uint64_t(1) << (planes * depth) : 0);
  const uint64_t table = uint64_t(LoadLE32(block)) + colors * 4;
  const uint64_t rows = uint64_t(platform::DibStride(width, int(depth))) * uint64_t(std::abs(int64_t(height)));
  if (colors > 256 || table + rows > size) return false;
  *out = {block, block + table, width, std::abs(height)};
  return true;
}

void DrawFilePreview(FilePreviewRecord& record) {
  record.drawn = 0;
  PreviewFile file(record.fileSpec);
  if (!file.open()) return;
  uint8_t bytes[kFileHeaderSize];
  if (!file.Read(bytes, sizeof bytes)) return;
  const FileHeader header = ParseFileHeader(bytes);
  if (CheckFileHeader(header) != HeaderCheck::kAccepted || !header.windows || header.version < 106) return;
  uint8_t stored[4];
  if (!file.Read(stored, sizeof stored)) return;
  const uint32_t length = LoadLE32(stored);
  // A length beyond the file is damage, not a picture to read.
  if (length == 0 || uint64_t(length) > uint64_t(file.Length()) - (kFileHeaderSize + 4)) return;
  std::vector<uint8_t> block;
  try {
    block.resize(length);
  } catch (const std::bad_alloc&) {
    return;
  }
  PreviewBitmap bitmap{};
  if (!file.Read(block.data(), int32_t(length)) || !ParsePreviewBitmap(block.data(), length, &bitmap)) return;
  const PreviewPlace at = PlacePreview(record.rect, bitmap.width, bitmap.height);
  const int drawn = platform::StretchDIBits(static_cast<platform::HDC>(record.deviceContext), at.x, at.y, at.width,
                                            at.height, 0, 0, bitmap.width, bitmap.height, bitmap.bits,
                                            static_cast<const platform::BITMAPINFO*>(bitmap.info),
                                            platform::DIB_RGB_COLORS, platform::SRCCOPY);
  record.drawn = drawn > 0 ? 1 : 0;
}

}  // namespace lm::legacydoc

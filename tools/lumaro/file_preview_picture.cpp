#include "file_preview_picture.h"

#include <cstring>
#include <vector>

#include "host/files.h"
#include "host/host.h"
#include "platform/gdi.h"
#include "png_rows.h"
#include "sdk/procs/files_types.h"

namespace lumaro {
namespace {

// A white 32-bit memory picture; gone with its owner.
class PreviewCanvas {
 public:
  PreviewCanvas(int32_t width, int32_t height) : width_(width), height_(height) {
    dc_ = platform::CreateCompatibleDC(nullptr);
    platform::BITMAPINFO info{};
    info.bmiHeader = {40, width, height, 1, 32, platform::BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = platform::CreateDIBSection(dc_, &info, platform::DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) return;
    old_ = platform::SelectObject(dc_, bitmap_);
    platform::RECT all{0, 0, width, height};
    platform::FillRect(dc_, &all, platform::GetStockObject(platform::WHITE_BRUSH));
  }
  ~PreviewCanvas() {
    if (bitmap_ != nullptr) {
      platform::SelectObject(dc_, old_);
      platform::DeleteObject(bitmap_);
    }
    platform::DeleteDC(dc_);
  }
  PreviewCanvas(const PreviewCanvas&) = delete;
  PreviewCanvas& operator=(const PreviewCanvas&) = delete;
  bool ready() const { return bitmap_ != nullptr; }
  platform::HDC dc() const { return dc_; }
  // The rows top first, 8-bit RGB (the device hands them bottom first).
  bool Write(PngRowWriter& png) const {
    std::vector<uint8_t> bgra(size_t(width_) * size_t(height_) * 4);
    platform::BITMAPINFO ask{};
    ask.bmiHeader = {40, width_, height_, 1, 32, platform::BI_RGB, 0, 0, 0, 0, 0};
    if (platform::GetDIBits(dc_, bitmap_, 0, unsigned(height_), bgra.data(), &ask, platform::DIB_RGB_COLORS) != height_)
      return false;
    std::vector<uint8_t> row(size_t(width_) * 3);
    for (int32_t y = 0; y < height_; ++y) {
      const uint8_t* from = bgra.data() + size_t(height_ - 1 - y) * size_t(width_) * 4;
      for (int32_t x = 0; x < width_; ++x) {
        row[size_t(x) * 3] = from[x * 4 + 2];
        row[size_t(x) * 3 + 1] = from[x * 4 + 1];
        row[size_t(x) * 3 + 2] = from[x * 4];
      }
      if (!png.WriteRow(row.data())) return false;
    }
    return true;
  }

 private:
  int32_t width_, height_;
  platform::HDC dc_ = nullptr;
  platform::HBITMAP bitmap_ = nullptr;
  platform::HGDIOBJ old_ = nullptr;
};

}  // namespace

std::string RenderFilePreview(lm::host::Host& host, const std::filesystem::path& file, int32_t width, int32_t height,
                              const std::filesystem::path& out) {
  PreviewCanvas canvas(width, height);
  if (!canvas.ready())
    return "not enough memory for a preview of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  lm::FilePreviewRecord record{};
  record.deviceContext = canvas.dc();
  record.rect[2] = int16_t(height);
  record.rect[3] = int16_t(width);
  host.files().PreviewFile(file.string(), record);
  if (record.drawn == 0) return file.string() + ": no preview";
  PngRowWriter png;
  if (!png.Open(out, width, height) || !canvas.Write(png) || !png.Finish()) return out.string() + ": " + png.Problem();
  return {};
}

}  // namespace lumaro

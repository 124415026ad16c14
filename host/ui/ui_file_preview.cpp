// The open dialog's preview area: a white 32-bit memory picture the file's
// owner draws into through TM_FILE_PREVIEW (Files::PreviewFile), or, for a
// document file of the host's own form, the host with its page
// (DrawFilePreview).
#include <cstring>

#include "host/document_file.h"
#include "host/file_preview_picture.h"
#include "host/files.h"
#include "host/host.h"
#include "platform/gdi.h"
#include "sdk/procs/files_types.h"

namespace lm::host {
namespace {

// The area's picture; gone with its owner.
class PreviewArea {
 public:
  PreviewArea(int32_t width, int32_t height) {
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
  ~PreviewArea() {
    if (bitmap_ != nullptr) {
      platform::SelectObject(dc_, old_);
      platform::DeleteObject(bitmap_);
    }
    platform::DeleteDC(dc_);
  }
  PreviewArea(const PreviewArea&) = delete;
  PreviewArea& operator=(const PreviewArea&) = delete;
  bool ready() const { return bitmap_ != nullptr; }
  platform::HDC dc() const { return dc_; }
  platform::HBITMAP bitmap() const { return bitmap_; }

 private:
  platform::HDC dc_ = nullptr;
  platform::HBITMAP bitmap_ = nullptr;
  platform::HGDIOBJ old_ = nullptr;
};

template <size_t N>
std::string Field(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

ShownPreview PreviewInDialogArea(Host& host, const std::string& path, int32_t width, int32_t height,
                                 const std::string& picture, std::string* problem) {
  ShownPreview shown;
  shown.path = path;
  if (problem != nullptr) problem->clear();
  PreviewArea area(width, height);
  if (!area.ready()) {
    if (problem != nullptr)
      *problem =
          "not enough memory for a preview of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return shown;
  }
  FilePreviewRecord record{};
  record.deviceContext = area.dc();
  record.rect[2] = int16_t(height);
  record.rect[3] = int16_t(width);
  if (IsHostDocumentFile(path)) {
    const FixedRect rect{0, 0, height << 16, width << 16};
    shown.drawn = host.procs().DrawFilePreview(path.c_str(), &rect, area.dc()) != 0;
  } else {
    host.files().PreviewFile(path, record);
    shown.drawn = record.drawn != 0;
  }
  shown.title = Field(record.title);
  shown.creator = Field(record.creator);
  shown.creatorPart2 = Field(record.creatorPart2);
  if (!picture.empty() && !platform::SaveBitmapPng(area.bitmap(), picture.c_str()) && problem != nullptr)
    *problem = picture + ": cannot write the preview's picture";
  return shown;
}

}  // namespace lm::host

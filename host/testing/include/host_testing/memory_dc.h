#pragma once
// A white device context of its own bitmap, for tests that draw into one.
#include "platform/gdi.h"
#include "platform/windows.h"

namespace lm::testing {

class MemoryDC {
 public:
  MemoryDC(int width, int height) {
    using namespace ::platform;
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, width, height};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc_, &all, white);
    DeleteObject(white);
  }
  ~MemoryDC() {
    using namespace ::platform;
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  ::platform::HDC get() const { return dc_; }

 private:
  ::platform::HDC dc_ = nullptr;
  ::platform::HBITMAP bitmap_ = nullptr;
  ::platform::HGDIOBJ old_ = nullptr;
};

}  // namespace lm::testing

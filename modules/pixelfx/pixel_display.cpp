#include "pixel_display.h"

#include <vector>

#include "platform/gdi.h"
#include "sdk/image_records.h"
#include "sdk/services/image_mode_service.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

void DisplayPixelMap(void* dc, const PixelMapView& map, int32_t top, int32_t left) {
  if (map.rows <= 0 || map.columns <= 0) return;
  // A top-down 24-bit DIB, rows padded to four bytes, blue first.
  const int32_t stride = (map.columns * 3 + 3) & ~3;
  std::vector<uint8_t> bits(size_t(stride) * size_t(map.rows));
  std::vector<uint8_t> rgb(size_t(map.columns) * 3);
  for (int32_t r = 0; r < map.rows; ++r) {
    const uint8_t* row = map.pixels + ptrdiff_t(r) * map.rowBytes;
    if (map.imageMode == kModeGray) {
      for (int32_t c = 0; c < map.columns; ++c)
        rgb[size_t(3 * c)] = rgb[size_t(3 * c + 1)] = rgb[size_t(3 * c + 2)] = row[c];
    } else if (map.imageMode == kModeLab) {
      Services().imageMode->ConvertPixels(1, map.columns, row, map.columns * 3, 3, 1, rgb.data(), map.columns * 3, 3,
                                          1);
    } else {
      std::copy(row, row + 3 * map.columns, rgb.begin());
    }
    uint8_t* out = bits.data() + ptrdiff_t(r) * stride;
    for (int32_t c = 0; c < map.columns; ++c) {
      out[3 * c] = rgb[size_t(3 * c + 2)];
      out[3 * c + 1] = rgb[size_t(3 * c + 1)];
      out[3 * c + 2] = rgb[size_t(3 * c)];
    }
  }
  platform::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = map.columns;
  info.bmiHeader.biHeight = -map.rows;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  platform::SetDIBitsToDevice(static_cast<platform::HDC>(dc), left, top, platform::DWORD(map.columns),
                              platform::DWORD(map.rows), 0, 0, 0, platform::UINT(map.rows), bits.data(), &info,
                              platform::DIB_RGB_COLORS);
}

}  // namespace lm::pixelfx

#include "palettekit/bitmaps.h"

#include <cstring>
#include <vector>

#include "platform/resources.h"
#include "platform/windows.h"
#include "shell/module_globals.h"

namespace lm::palettekit {
namespace {

using namespace platform;

// 32-bit top-down pixels of a bitmap: 0x00RRGGBB.
BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

uint32_t Pixel(COLORREF colour) {
  return uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
}

// The greyed form, made on the pixels: the face colour is the mask.
void Grey(HDC dc, HBITMAP bitmap, int width, int height) {
  BITMAPINFO info = TopDown32(width, height);
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  if (GetDIBits(dc, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS) == 0) return;
  const uint32_t face = Pixel(GetSysColor(COLOR_BTNFACE)), highlight = Pixel(GetSysColor(COLOR_BTNHIGHLIGHT));
  std::vector<uint32_t> greyed(pixels.size(), face);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF;
      if (p == face) continue;
      if (x + 1 < width && y + 1 < height) greyed[size_t(y + 1) * size_t(width) + size_t(x + 1)] = highlight;
    }
  }
  for (size_t i = 0; i < pixels.size(); ++i) {
    if ((pixels[i] & 0xFFFFFF) != face) greyed[i] = pixels[i];
  }
  SetDIBits(dc, bitmap, 0, UINT(height), greyed.data(), &info, DIB_RGB_COLORS);
}

}  // namespace

HBITMAP LoadBitmapResource(InstanceHandle module, uint32_t bitmapId, bool disabled) {
  HRSRC resource = FindResourceA(module, bitmapId, kBitmapResourceType);
  const uint32_t size = SizeofResource(module, resource);
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
  if (bytes == nullptr || size < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes, sizeof header);
  const uint32_t colours = header.biBitCount < 9 ? 1u << header.biBitCount : 0;
  const int width = header.biWidth, height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  const size_t paletteEnd = sizeof header + colours * sizeof(RGBQUAD);
  if (width <= 0 || height <= 0 || header.biBitCount == 0 ||
      size < paletteEnd + size_t(DibStride(width, header.biBitCount)) * size_t(height))
    return nullptr;
  // The header and palette as one aligned block.
  std::vector<uint8_t> info(paletteEnd);
  std::memcpy(info.data(), bytes, paletteEnd);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  if (bitmap != nullptr) {
    HGDIOBJ previous = SelectObject(dc, bitmap);
    StretchDIBits(dc, 0, 0, width, height, 0, 0, width, height, bytes + paletteEnd,
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    SelectObject(dc, previous);
    if (disabled) Grey(dc, bitmap, width, height);
  }
  DeleteDC(dc);
  return bitmap;
}

HIMAGELIST LoadImageStrip(InstanceHandle module, uint32_t bitmapId, int width, int height) {
  const HBITMAP strip = LoadBitmapResource(module, bitmapId, false);
  if (strip == nullptr) return nullptr;
  BITMAP info{};
  GetObjectA(strip, sizeof info, &info);
  const HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32, info.bmWidth / width, 0);
  if (list != nullptr) ImageList_Add(list, strip, nullptr);
  DeleteObject(strip);
  return list;
}

bool DrawBitmapResourceInRect(HDC dc, const RECT* rect, InstanceHandle module, uint32_t bitmapId, DWORD rop) {
  if (dc == nullptr || rect == nullptr) return false;
  HBITMAP bitmap = LoadBitmapResource(module, bitmapId, false);
  if (bitmap == nullptr) return false;
  BITMAP shape{};
  GetObjectA(bitmap, sizeof shape, &shape);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  StretchBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, source, 0, 0, shape.bmWidth,
             shape.bmHeight, rop);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
  return true;
}

void DrawBitmapState(void* dc, int32_t x, int32_t y, InstanceHandle module, int32_t picture, bool disabled) {
  HDC target = static_cast<HDC>(dc);
  constexpr DWORD kCopy = 0xCC0020;
  constexpr DWORD kInvertedCopy = 0x330008;
  constexpr DWORD kPatternedCopy = 0xAC0744;
  DWORD operation = kCopy;
  COLORREF textBefore = 0;
  HBITMAP pattern = nullptr;
  HBRUSH brush = nullptr;
  HGDIOBJ brushBefore = nullptr;
  const DWORD grey = disabled ? GetSysColor(COLOR_GRAYTEXT) : 0;
  if (disabled && grey != 0) {
    textBefore = SetTextColor(target, grey);
    operation = kInvertedCopy;
  } else if (disabled) {
    static constexpr uint16_t kRows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    pattern = CreateBitmap(8, 8, 1, 1, kRows);
    brush = CreatePatternBrush(pattern);
    brushBefore = SelectObject(target, HGDIOBJ(brush));
    operation = kPatternedCopy;
  }
  // The host keeps no pictures of its own: without a module nothing is drawn.
  if (module != nullptr) {
    const COLORREF background = SetBkColor(target, GetSysColor(COLOR_WINDOW));
    const int mode = SetBkMode(target, OPAQUE);
    Host().DrawBitmapResourceAt(dc, x, y, module, picture, operation);
    SetBkMode(target, mode);
    SetBkColor(target, background);
  }
  if (brush != nullptr) {
    SelectObject(target, brushBefore);
    DeleteObject(HGDIOBJ(brush));
    DeleteObject(HGDIOBJ(pattern));
  } else if (disabled) {
    SetTextColor(target, textBefore);
  }
}

std::vector<uint8_t> GrayPackedBitmap(const std::vector<uint8_t>& gray, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || gray.size() < size_t(width) * size_t(height)) return {};
  const int32_t stride = (width * 3 + 3) / 4 * 4;
  platform::BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // positive: rows bottom-up
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = platform::BI_RGB;
  header.biSizeImage = platform::DWORD(stride * height);
  std::vector<uint8_t> bytes(sizeof header + size_t(stride) * size_t(height), 0);
  std::memcpy(bytes.data(), &header, sizeof header);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = bytes.data() + sizeof header + size_t(stride) * size_t(height - 1 - y);
    for (int32_t x = 0; x < width; ++x) std::memset(row + 3 * x, gray[size_t(y) * size_t(width) + size_t(x)], 3);
  }
  return bytes;
}

}  // namespace lm::palettekit

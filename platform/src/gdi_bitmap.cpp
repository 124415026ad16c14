// Bitmap pixels in every DIB depth, DIB headers, and the bitmap calls.
#include <algorithm>
#include <cstring>

#include "gdi_internal.h"
#include "platform/gdi_bitmap_bits.h"
#include "sdk/byte_order.h"
#include "sdk/module_resources.h"

namespace platform::detail {

uint32_t Bitmap::Get(int x, int y) const {
  const uint8_t* row = Row(y);
  switch (bpp) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (x & 1) ? row[x >> 1] & 0xFu : row[x >> 1] >> 4;
    case 8: return row[x];
    case 16: return uint32_t(row[2 * x] | (row[2 * x + 1] << 8)) & 0x7FFFu;
    case 24: return uint32_t(row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16));
    default: return uint32_t(row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16));
  }
}

void Bitmap::Set(int x, int y, uint32_t v) {
  uint8_t* row = Row(y);
  v &= ValueMask();
  switch (bpp) {
    case 1: {
      const uint8_t bit = uint8_t(0x80 >> (x & 7));
      row[x >> 3] = v ? uint8_t(row[x >> 3] | bit) : uint8_t(row[x >> 3] & ~bit);
      break;
    }
    case 4: row[x >> 1] = (x & 1) ? uint8_t((row[x >> 1] & 0xF0) | v) : uint8_t((row[x >> 1] & 0x0F) | (v << 4)); break;
    case 8: row[x] = uint8_t(v); break;
    case 16:
      row[2 * x] = uint8_t(v);
      row[2 * x + 1] = uint8_t(v >> 8);
      break;
    case 24:
      row[3 * x] = uint8_t(v);
      row[3 * x + 1] = uint8_t(v >> 8);
      row[3 * x + 2] = uint8_t(v >> 16);
      break;
    default:
      row[4 * x] = uint8_t(v);
      row[4 * x + 1] = uint8_t(v >> 8);
      row[4 * x + 2] = uint8_t(v >> 16);
      row[4 * x + 3] = 0;
      break;
  }
}

bool CopiesAsBytes(const Bitmap& from, const Bitmap& to) {
  if (from.bpp >= 24 && to.bpp >= 24) return true;
  return from.bpp == 8 && to.bpp == 8 && from.palette.size() == to.palette.size() &&
         std::equal(from.palette.begin(), from.palette.end(), to.palette.begin(),
                    [](const RGBQUAD& a, const RGBQUAD& b) {
                      return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
                    });
}

void CopyPixelRun(const Bitmap& from, int sx, int sy, Bitmap& to, int dx, int dy, int count) {
  const size_t inStep = size_t(from.bpp) / 8, outStep = size_t(to.bpp) / 8;
  const uint8_t* in = from.Row(sy) + size_t(sx) * inStep;
  uint8_t* out = to.Row(dy) + size_t(dx) * outStep;
  if (inStep == outStep && inStep != 4) {
    std::memmove(out, in, size_t(count) * inStep);
    return;
  }
  // 32-bit pixels keep their fourth byte 0, as every write of one does.
  if (outStep == 4 && inStep == 4) {
    std::memmove(out, in, size_t(count) * 4);
    for (int i = 0; i < count; ++i) out[4 * i + 3] = 0;
  } else if (outStep == 4) {
    for (int i = 0; i < count; ++i) {
      lm::StoreLE32(out + 4 * i, uint32_t(in[3 * i]) | uint32_t(in[3 * i + 1]) << 8 | uint32_t(in[3 * i + 2]) << 16);
    }
  } else {
    for (int i = 0; i < count; ++i) {
      out[3 * i] = in[4 * i], out[3 * i + 1] = in[4 * i + 1], out[3 * i + 2] = in[4 * i + 2];
    }
  }
}

bool FillPixelRun(Bitmap& to, int x, int y, int count, uint32_t value) {
  uint8_t* out = to.Row(y);
  switch (to.bpp) {
    case 8: std::memset(out + x, int(value), size_t(count)); return true;
    case 16:
      for (int i = x; i < x + count; ++i) lm::StoreLE16(out + 2 * i, uint16_t(value));
      return true;
    case 24:
      for (int i = x; i < x + count; ++i) {
        out[3 * i] = uint8_t(value), out[3 * i + 1] = uint8_t(value >> 8), out[3 * i + 2] = uint8_t(value >> 16);
      }
      return true;
    case 32:
      for (int i = x; i < x + count; ++i) lm::StoreLE32(out + 4 * i, value & 0xFFFFFFu);
      return true;
    default: return false;
  }
}

uint32_t Bitmap::FromColor(COLORREF c) const {
  const uint32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  if (bpp >= 24) return (r << 16) | (g << 8) | b;
  if (bpp == 16) return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
  // The nearest palette entry; the first of equals.
  uint32_t best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < palette.size() && i <= ValueMask(); ++i) {
    const long dr = long(palette[i].rgbRed) - long(r), dg = long(palette[i].rgbGreen) - long(g),
               db = long(palette[i].rgbBlue) - long(b);
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = uint32_t(i);
    }
  }
  return best;
}

COLORREF Bitmap::ToColor(uint32_t v) const {
  if (bpp >= 24) return RGB(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
  if (bpp == 16) {
    auto expand = [](uint32_t five) { return int((five << 3) | (five >> 2)); };
    return RGB(expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31));
  }
  if (v >= palette.size()) return 0;
  return RGB(palette[v].rgbRed, palette[v].rgbGreen, palette[v].rgbBlue);
}

std::vector<RGBQUAD> DefaultPalette(int bpp) {
  std::vector<RGBQUAD> palette;
  if (bpp == 1) return {{0, 0, 0, 0}, {255, 255, 255, 0}};
  if (bpp == 4) {
    static constexpr uint8_t kVga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                            {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (const auto& c : kVga) palette.push_back({c[2], c[1], c[0], 0});
    return palette;
  }
  if (bpp == 8) {
    for (int i = 0; i < 256; ++i) palette.push_back({uint8_t(i), uint8_t(i), uint8_t(i), 0});
  }
  return palette;
}

namespace {

constexpr int64_t kMostPixelBytes = int64_t(1) << 30;

bool ValidDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

}  // namespace

std::unique_ptr<Bitmap> MakeBitmap(int width, int height, int bpp, bool bottomUp, int rowAlign) {
  if (width <= 0 || height <= 0 || !ValidDepth(bpp)) return nullptr;
  const int64_t bitsPerRow = int64_t(width) * bpp;
  const int64_t alignBits = int64_t(rowAlign) * 8;
  const int64_t stride = (bitsPerRow + alignBits - 1) / alignBits * rowAlign;
  if (stride * height > kMostPixelBytes) return nullptr;
  auto b = std::make_unique<Bitmap>();
  b->width = width;
  b->height = height;
  b->bpp = bpp;
  b->stride = int(stride);
  b->bottomUp = bottomUp;
  b->owned.assign(size_t(stride * height), 0);
  b->data = b->owned.data();
  b->palette = DefaultPalette(bpp);
  return b;
}

std::optional<Bitmap> ViewDib(const BITMAPINFO* info, UINT usage, const void* bits) {
  if (info == nullptr || usage != DIB_RGB_COLORS) return std::nullopt;
  Bitmap view;
  const auto* raw = reinterpret_cast<const uint8_t*>(info);
  const DWORD headerSize = info->bmiHeader.biSize;
  size_t colors = 0;
  size_t entrySize = 4;
  if (headerSize == sizeof(BITMAPCOREHEADER)) {
    const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(info);
    view.width = core->bcWidth;
    view.height = core->bcHeight;
    view.bpp = core->bcBitCount;
    view.bottomUp = true;
    entrySize = 3;
    colors = view.bpp <= 8 ? size_t(1) << view.bpp : 0;
  } else if (headerSize >= sizeof(BITMAPINFOHEADER)) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biCompression != BI_RGB || h.biHeight == INT32_MIN) return std::nullopt;
    view.width = h.biWidth;
    view.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    view.bpp = h.biBitCount;
    view.bottomUp = h.biHeight > 0;
    if (view.bpp <= 8)
      colors = h.biClrUsed != 0 ? std::min<size_t>(h.biClrUsed, size_t(1) << view.bpp) : size_t(1) << view.bpp;
  } else {
    return std::nullopt;
  }
  if (view.width <= 0 || view.height <= 0 || !ValidDepth(view.bpp)) return std::nullopt;
  const int64_t stride = (int64_t(view.width) * view.bpp + 31) / 32 * 4;
  if (stride * view.height > kMostPixelBytes) return std::nullopt;
  view.stride = int(stride);
  const uint8_t* table = raw + headerSize;
  for (size_t i = 0; i < colors; ++i) {
    const uint8_t* e = table + i * entrySize;
    view.palette.push_back({e[0], e[1], e[2], 0});
  }
  view.data = const_cast<uint8_t*>(static_cast<const uint8_t*>(bits));
  return view;
}

}  // namespace platform::detail

// Colour tables, bits and bitmap resources (platform/gdi_bitmap_bits.h).
namespace platform {

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
  detail::DC* d = detail::FindDC(dc);
  if (d == nullptr || colors == nullptr) return 0;
  const detail::Bitmap* b = detail::Target(*d);
  if (b == nullptr || b->bpp > 8 || start >= b->palette.size()) return 0;
  const UINT copied = std::min<UINT>(count, UINT(b->palette.size()) - start);
  std::copy_n(b->palette.begin() + start, copied, colors);
  return copied;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, LPVOID bits) {
  detail::GdiObject* o = detail::FindObject(bitmap);
  if (o == nullptr || o->kind != OBJ_BITMAP || o->bitmap == nullptr || bits == nullptr || count <= 0) return 0;
  const detail::Bitmap& b = *o->bitmap;
  const size_t total = std::min(size_t(count), size_t(b.stride) * size_t(b.height));
  auto* out = static_cast<uint8_t*>(bits);
  for (size_t done = 0, y = 0; done < total; ++y) {
    const size_t take = std::min(size_t(b.stride), total - done);
    std::memcpy(out + done, b.Row(int(y)), take);
    done += take;
  }
  return LONG(total);
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  if (instance == nullptr || !IS_INTRESOURCE(name)) return nullptr;
  const uint32_t id = uint32_t(reinterpret_cast<uintptr_t>(name));
  for (const lm::BlobResource& blob : instance->blobs) {
    if (blob.id != id || std::strcmp(blob.type, kBitmapResourceType) != 0) continue;
    if (blob.size < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, blob.data, sizeof header);
    if (header.biSize != sizeof header || header.biWidth <= 0 || header.biHeight == 0 || header.biCompression != 0)
      return nullptr;
    const size_t colors = header.biBitCount <= 8
                              ? (header.biClrUsed != 0 ? size_t(header.biClrUsed) : size_t(1) << header.biBitCount)
                              : 0;
    const size_t rows = size_t(header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight);
    const size_t pixels = size_t(DibStride(header.biWidth, header.biBitCount)) * rows;
    const size_t offset = sizeof header + 4 * colors;
    if (colors > 256 || blob.size < offset + pixels) return nullptr;
    void* bits = nullptr;
    const HBITMAP bitmap =
        CreateDIBSection(nullptr, static_cast<const BITMAPINFO*>(blob.data), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) std::memcpy(bits, static_cast<const uint8_t*>(blob.data) + offset, pixels);
    return bitmap;
  }
  return nullptr;
}

}  // namespace platform

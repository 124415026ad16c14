// Images held by the library as packed DIBs, and their drawing.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

#include "error_list_internal.h"
#include "images_internal.h"
#include "platform/files.h"
#include "raster.h"

namespace imaging {
namespace detail {
namespace {

struct Image {
  std::vector<uint8_t> dib;
  platform::RECT draw{};
  bool drawSet = false;
};

struct Store {
  std::mutex lock;
  std::map<ImageHandle, Image> images;
  ImageHandle next = 1;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Runs `f` on the image under the store's lock; a bad handle is recorded.
template <typename F>
int32_t WithImage(ImageHandle handle, F f) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.lock);
  const auto it = s.images.find(handle);
  if (it == s.images.end()) return IMAGING_FAIL(kErrBadHandle);
  return f(it->second);
}

const BITMAPINFOHEADER& Header(const Image& image) {
  return *reinterpret_cast<const BITMAPINFOHEADER*>(image.dib.data());
}

}  // namespace

int32_t MakeDib(const Raster& source, std::vector<uint8_t>* dib) {
  // Drawing takes 1, 4, 8 and 24 bits: 2-bit images widen to 4, CMYK turns RGB.
  const int bits = source.bitCount == 2 ? 4 : source.bitCount == 32 ? 24 : source.bitCount;
  const size_t colours = bits <= 8 ? size_t(1) << bits : 0;
  const auto stride = size_t(platform::DibStride(source.width, bits));
  try {
    dib->assign(sizeof(BITMAPINFOHEADER) + 4 * colours + stride * size_t(source.height), 0);
  } catch (const std::bad_alloc&) {
    return IMAGING_FAIL(kErrNoMemory);
  }
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = source.width;
  h.biHeight = source.height;
  h.biPlanes = 1;
  h.biBitCount = uint16_t(bits);
  h.biXPelsPerMeter = source.xPelsPerMeter;
  h.biYPelsPerMeter = source.yPelsPerMeter;
  h.biClrUsed = uint32_t(colours);
  std::memcpy(dib->data(), &h, sizeof h);
  auto* palette = reinterpret_cast<RGBQUAD*>(dib->data() + sizeof h);
  for (size_t i = 0; i < colours && i < source.palette.size(); ++i) palette[i] = source.palette[i];
  uint8_t* pixels = dib->data() + sizeof h + 4 * colours;
  for (int32_t y = 0; y < source.height; ++y) {
    const uint8_t* s = source.Row(y);
    uint8_t* d = pixels + size_t(source.height - 1 - y) * stride;
    if (bits == source.bitCount) {
      std::memcpy(d, s, std::min(stride, source.Stride()));
    } else if (source.bitCount == 2) {
      for (int32_t x = 0; x < source.width; ++x) PutIndex(d, x, 4, GetIndex(s, x, 2));
    } else {
      for (int32_t x = 0; x < source.width; ++x) {
        const uint8_t* p = s + 4 * x;
        const auto ink = [&](int c) { return uint8_t((255 - p[c]) * (255 - p[3]) / 255); };
        d[3 * x] = ink(2), d[3 * x + 1] = ink(1), d[3 * x + 2] = ink(0);
      }
    }
  }
  return 0;
}

ImageHandle AddImage(std::vector<uint8_t> dib) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.lock);
  const ImageHandle handle = s.next++;
  s.images[handle].dib = std::move(dib);
  return handle;
}

}  // namespace detail

namespace {

int32_t LoadBytes(detail::ByteView data, uint32_t imageNumber, ImageHandle* image) {
  detail::Raster raster;
  if (detail::DecodeAny(data, imageNumber, 0, &raster, nullptr) != 0) return detail::Finish();
  std::vector<uint8_t> dib;
  if (detail::MakeDib(raster, &dib) != 0) return detail::Finish();
  *image = detail::AddImage(std::move(dib));
  return detail::Finish();
}

}  // namespace

int32_t LoadFile(const char* path, ImageHandle* image) {
  ErrorClear();
  if (image != nullptr) *image = 0;
  if (path == nullptr || image == nullptr) return IMAGING_FAIL(kErrBadArgument), detail::Finish();
  std::string host = platform::HostPathFor(path);
  if (host.empty()) host = path;
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IMAGING_FAIL(kErrFileRead), detail::Finish();
  detail::FileView bytes;
  const int32_t e = bytes.Open(fd, 0);
  ::close(fd);  // a mapping outlives its descriptor
  if (e != 0) return detail::Finish();
  return LoadBytes(bytes.bytes(), 1, image);
}

int32_t LoadFromMemory(const void* data, uint32_t size, uint32_t imageNumber, uint32_t reserved, ImageHandle* image) {
  ErrorClear();
  if (image != nullptr) *image = 0;
  if (data == nullptr || size == 0 || reserved != 0 || image == nullptr)
    return IMAGING_FAIL(kErrBadArgument), detail::Finish();
  return LoadBytes(detail::ByteView{static_cast<const uint8_t*>(data), size}, imageNumber == 0 ? 1 : imageNumber,
                   image);
}

int32_t DeleteImage(ImageHandle image) {
  ErrorClear();
  detail::Store& s = detail::TheStore();
  std::lock_guard<std::mutex> hold(s.lock);
  if (s.images.erase(image) == 0) IMAGING_FAIL(kErrBadHandle);
  return detail::Finish();
}

int32_t GetImageDib(ImageHandle image, const BITMAPINFOHEADER** dib) {
  ErrorClear();
  if (dib != nullptr) *dib = nullptr;
  detail::WithImage(image, [&](detail::Image& i) {
    if (dib != nullptr) *dib = &detail::Header(i);
    return 0;
  });
  return detail::Finish();
}

int32_t GetImageDibSize(ImageHandle image, uint32_t* size) {
  ErrorClear();
  if (size != nullptr) *size = 0;
  detail::WithImage(image, [&](detail::Image& i) {
    if (size != nullptr) *size = uint32_t(i.dib.size());
    return 0;
  });
  return detail::Finish();
}

int32_t ConvertToPlainDib(ImageHandle image) {
  ErrorClear();
  detail::WithImage(image, [](detail::Image& i) {
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(i.dib.data());
    if (h->biCompression == kPackedDib) h->biCompression = platform::BI_RGB;
    return 0;
  });
  return detail::Finish();
}

int32_t CreateDeviceBitmap(ImageHandle image, int32_t width, int32_t height, platform::HBITMAP* bitmap,
                           int32_t reserved) {
  ErrorClear();
  if (bitmap != nullptr) *bitmap = nullptr;
  if (detail::WithImage(image, [](detail::Image&) { return 0; }) != 0) return detail::Finish();
  if (bitmap == nullptr || reserved != 0) return IMAGING_FAIL(kErrBadArgument), detail::Finish();
  if (detail::CheckSize(width, height, 24) != 0) return detail::Finish();
  platform::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  const platform::HBITMAP made =
      platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits, nullptr, 0);
  if (made == nullptr || bits == nullptr) return IMAGING_FAIL(kErrNoMemory), detail::Finish();
  std::memset(bits, 0xFF, size_t(platform::DibStride(width, 24)) * size_t(height));
  *bitmap = made;
  return detail::Finish();
}

int32_t GetImageRect(ImageHandle image, platform::RECT* rect) {
  ErrorClear();
  detail::WithImage(image, [&](detail::Image& i) {
    if (rect == nullptr) return IMAGING_FAIL(kErrBadArgument);
    const BITMAPINFOHEADER& h = detail::Header(i);
    *rect = platform::RECT{0, 0, h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight};
    return 0;
  });
  return detail::Finish();
}

int32_t SetDrawRect(ImageHandle image, const platform::RECT* rect) {
  ErrorClear();
  detail::WithImage(image, [&](detail::Image& i) {
    if (rect == nullptr) return IMAGING_FAIL(kErrBadArgument);
    i.draw = *rect;
    i.drawSet = true;
    return 0;
  });
  return detail::Finish();
}

int32_t DrawImage(ImageHandle image, platform::HDC dc) {
  ErrorClear();
  detail::WithImage(image, [&](detail::Image& i) {
    const BITMAPINFOHEADER& h = detail::Header(i);
    const size_t colours = h.biBitCount <= 8 ? size_t(1) << h.biBitCount : 0;
    // A packed image draws as the plain one it stands for.
    std::vector<uint8_t> info(i.dib.begin(), i.dib.begin() + std::ptrdiff_t(sizeof h + 4 * colours));
    reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biCompression = platform::BI_RGB;
    const platform::RECT r = i.drawSet ? i.draw : platform::RECT{0, 0, h.biWidth, h.biHeight};
    const int drawn = platform::StretchDIBits(
        dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, h.biWidth, h.biHeight, i.dib.data() + info.size(),
        reinterpret_cast<const platform::BITMAPINFO*>(info.data()), platform::DIB_RGB_COLORS, platform::SRCCOPY);
    return drawn == 0 ? IMAGING_FAIL(kErrBadArgument) : 0;
  });
  return detail::Finish();
}

}  // namespace imaging

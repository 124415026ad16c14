#include "palettekit/image_channels.h"

#include <algorithm>
#include <vector>

#include "palettekit/shapes.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

namespace lm::palettekit {
namespace {

constexpr int32_t kBadArgument = -50;

int32_t PlanesOf(int32_t mode) {
  switch (mode) {
    case kModeBitmap:
    case kModeGray: return 1;
    case kModeRGB:
    case kModeLab: return 3;
    case kModeCMYK: return 4;
    default: return 0;
  }
}

// The byte offsets of the map's pixels relative to its base: the lowest and
// one past the highest a copy of `planes` planes touches.
bool MapFits(const PixelMap& map, int32_t planes, bool baseAtBounds, size_t bytes) {
  const int64_t height = int64_t(map.bounds.bottom) - map.bounds.top;
  const int64_t width = int64_t(map.bounds.right) - map.bounds.left;
  if (height <= 0 || width <= 0 || map.baseAddr == nullptr) return false;
  const int64_t top = baseAtBounds ? 0 : map.bounds.top, left = baseAtBounds ? 0 : map.bounds.left;
  int64_t low = 0, high = 0;
  auto reach = [&](int64_t offset) {
    low = std::min(low, offset);
    high = std::max(high, offset);
  };
  const bool bits = map.imageMode == kModeBitmap;
  const int64_t lastColumn = bits ? (left + width - 1) / 8 : left + width - 1;
  const int64_t firstColumn = bits ? left / 8 : left;
  for (int64_t p = 0; p < planes; ++p) {
    for (int64_t row : {top, top + height - 1}) {
      for (int64_t column : {firstColumn, lastColumn}) {
        reach(p * map.planeBytes + row * map.rowBytes + column * (bits ? 1 : map.colBytes));
      }
    }
  }
  return low >= 0 && high < int64_t(bytes);
}

// One plane of the map, width x height bytes, gathered from `base`.
void GatherPlane(const PixelMap& map, const uint8_t* base, bool baseAtBounds, uint8_t* out) {
  const int32_t height = map.bounds.bottom - map.bounds.top, width = map.bounds.right - map.bounds.left;
  const int64_t top = baseAtBounds ? 0 : map.bounds.top, left = baseAtBounds ? 0 : map.bounds.left;
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t c = 0; c < width; ++c) {
      out[size_t(r) * size_t(width) + size_t(c)] = base[(top + r) * map.rowBytes + (left + c) * map.colBytes];
    }
  }
}

}  // namespace

int32_t CopyChannelRect(Channel* channel, int32_t top, int32_t left, int32_t bottom, int32_t right, uint8_t* buffer,
                        ChannelCopy direction) {
  ChannelService& channels = *Services().channel;
  const int32_t width = right - left;
  for (int32_t column = left; column < right;) {
    const int32_t columnEnd = std::min(right, (column / kTileSize + 1) * kTileSize);
    for (int32_t row = top; row < bottom;) {
      const int32_t rowEnd = std::min(bottom, (row / kTileSize + 1) * kTileSize);
      const Rect32 at{row, column, row + 1, column + 1};
      const int32_t tile = channels.FindTile(channel, &at);
      if (tile == 0) return kBadArgument;
      Rect32 tileRect{};
      if (int32_t e = channels.GetTileRect(channel, tile, &tileRect)) return e;
      TileData data{};
      if (int32_t e =
              channels.LockTile(channel, tile, direction == ChannelCopy::kOut ? kTileRead : kTileReadWrite, &data))
        return e;
      for (int32_t r = row; r < rowEnd; ++r) {
        uint8_t* inTile = data.data + size_t(r - tileRect.top) * size_t(data.rowBytes) + size_t(column - tileRect.left);
        uint8_t* inBuffer = buffer + size_t(r - top) * size_t(width) + size_t(column - left);
        if (direction == ChannelCopy::kOut) {
          std::copy(inTile, inTile + (columnEnd - column), inBuffer);
        } else {
          std::copy(inBuffer, inBuffer + (columnEnd - column), inTile);
        }
      }
      channels.UnlockTile(channel, tile);
      row = rowEnd;
    }
    column = columnEnd;
  }
  return 0;
}

int32_t ImageDocFromPixelMap(const PixelMap& image, size_t imageBytes, const PixelMap* mask, size_t maskBytes,
                             ImageDoc** out, bool withMask, bool baseAtBounds) {
  *out = nullptr;
  // Every check comes before the document is made, so none is left behind.
  const int32_t planes = PlanesOf(image.imageMode);
  if (planes == 0) return 1;
  if (!MapFits(image, planes, baseAtBounds, imageBytes)) return kBadArgument;
  PixelMap maskMap = image;
  if (withMask) {
    if (mask == nullptr) return kBadArgument;
    maskMap.imageMode = kModeGray;
    maskMap.baseAddr = mask->baseAddr;
    if (!MapFits(maskMap, 1, false, maskBytes)) return kBadArgument;
  }
  const int32_t height = image.bounds.bottom - image.bounds.top, width = image.bounds.right - image.bounds.left;
  ImageDocService& images = *Services().imageDoc;
  ImageDoc* document = nullptr;
  if (int32_t e = images.NewImageDocEx(int16_t(image.imageMode), height, width, withMask ? 1 : 0, &document)) return e;
  images.SetHorizontalResolution(document, 72 << 16);
  images.SetVerticalResolution(document, 72 << 16);
  ChannelService& channels = *Services().channel;
  std::vector<uint8_t> buffer(size_t(width) * size_t(height));
  int32_t status = 0;
  const auto* base = static_cast<const uint8_t*>(image.baseAddr);
  if (image.imageMode == kModeBitmap) {
    Channel* channel = nullptr;
    status = images.GetImageChannel(document, 0, &channel);
    const Rect32 area = baseAtBounds ? Rect32{0, 0, height, width} : image.bounds;
    if (status == 0)
      status = channels.WriteBits(channel, &area, base, image.rowBytes, baseAtBounds ? 1 : image.colBytes);
  } else {
    for (int32_t p = 0; p < planes && status == 0; ++p) {
      GatherPlane(image, base + ptrdiff_t(p) * image.planeBytes, baseAtBounds, buffer.data());
      Channel* channel = nullptr;
      status = images.GetImageChannel(document, int16_t(p), &channel);
      if (status == 0) status = CopyChannelRect(channel, 0, 0, height, width, buffer.data(), ChannelCopy::kIn);
    }
  }
  if (status == 0 && withMask) {
    GatherPlane(maskMap, static_cast<const uint8_t*>(mask->baseAddr), false, buffer.data());
    Channel* channel = nullptr;
    status = images.GetImageChannel(document, int16_t(planes), &channel);
    if (status == 0) status = CopyChannelRect(channel, 0, 0, height, width, buffer.data(), ChannelCopy::kIn);
  }
  if (status != 0) {
    images.DisposeImageDoc(document);
    return status;
  }
  *out = document;
  return 0;
}

int32_t PixelMapFromImageDoc(PixelMap* out, const ImageDoc* document) {
  ImageDocService& images = *Services().imageDoc;
  int16_t mode = 0;
  int32_t height = 0, width = 0;
  if (int32_t e = images.GetImageMode(document, &mode)) return e;
  if (int32_t e = images.GetImageHeight(document, &height)) return e;
  if (int32_t e = images.GetImageWidth(document, &width)) return e;
  if (document->channelCount < 3 || document->depth != 8) return kBadArgument;
  const uint64_t bytes = uint64_t(width) * uint64_t(height) * 3;
  if (bytes == 0 || bytes > UINT32_MAX) return kBadArgument;
  MemBlock block = nullptr;
  if (int16_t e = ModuleHostProcs->NewMemBlock(&block, uint32_t(bytes))) return e;
  *out = PixelMap{};
  out->imageMode = mode;
  out->bounds = {0, 0, height, width};
  out->colBytes = 3;
  out->rowBytes = width * 3;
  out->planeBytes = 1;
  out->baseAddr = block;
  std::vector<uint8_t> buffer(size_t(width) * size_t(height));
  auto* base = static_cast<uint8_t*>(block);
  int32_t status = 0;
  for (int16_t p = 0; p < 3 && status == 0; ++p) {
    Channel* channel = nullptr;
    status = images.GetImageChannel(document, p, &channel);
    if (status == 0) status = CopyChannelRect(channel, 0, 0, height, width, buffer.data(), ChannelCopy::kOut);
    for (size_t i = 0; status == 0 && i < buffer.size(); ++i) base[i * 3 + size_t(p)] = buffer[i];
  }
  return status;
}

int32_t GetImageDocPixelRGB(const ImageDoc* document, int32_t x, int32_t y, uint8_t* red, uint8_t* green,
                            uint8_t* blue) {
  if (red == nullptr || green == nullptr || blue == nullptr) return kBadArgument;
  *red = *green = *blue = 0;
  ImageDocService& images = *Services().imageDoc;
  int32_t height = 0, width = 0;
  if (int32_t e = images.GetImageHeight(document, &height)) return e;
  if (int32_t e = images.GetImageWidth(document, &width)) return e;
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  const int16_t mode = document->mode;
  const int16_t planes = mode == kModeRGB ? 3 : 1;
  if ((mode != kModeGray && mode != kModeIndexed && mode != kModeRGB) || document->channelCount < planes) return -1;
  // One pixel is read, not the whole channel.
  uint8_t samples[3] = {};
  for (int16_t p = 0; p < planes; ++p) {
    Channel* channel = nullptr;
    if (int32_t e = images.GetImageChannel(document, p, &channel)) return e;
    if (int32_t e = CopyChannelRect(channel, y, x, y + 1, x + 1, &samples[p], ChannelCopy::kOut)) return e;
  }
  if (mode == kModeIndexed) {
    const uint8_t* table = document->colorTable;
    if (table == nullptr) return -1;
    *red = table[samples[0]], *green = table[256 + samples[0]], *blue = table[512 + samples[0]];
  } else if (mode == kModeRGB) {
    *red = samples[0], *green = samples[1], *blue = samples[2];
  } else {
    *red = *green = *blue = samples[0];
  }
  return 0;
}

void GetOffscreenPixel(Offscreen* offscreen, int32_t x, int32_t y, uint8_t out[3]) {
  out[0] = out[1] = out[2] = 0;
  const HostProcs& host = *ModuleHostProcs;
  OffscreenPixMap* map = host.GetOffscreenPixMap(offscreen);
  if (map == nullptr || x < 0 || y < 0 || x >= host.GetPixMapWidth(map) || y >= host.GetPixMapHeight(map)) return;
  const uint8_t* pixel = host.GetPixMapBaseAddress(map) + ptrdiff_t(y) * host.GetPixMapRowBytes(map) +
                         ptrdiff_t(x) * (host.GetPixMapDepth(map) / 8);
  std::copy(pixel, pixel + 3, out);
}

void Rgb8ToRgb16(const uint8_t in[3], uint16_t out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = uint16_t(in[i] * 257);
}

int32_t FillTransparentWithCheckerboard(ImageDoc* image, const uint8_t* coloursA, const uint8_t* coloursB) {
  const int16_t colours = ModuleHostProcs->GetModeChannelCount(image->mode);
  if (image->channelCount != colours + 1) return 0;
  ImageDocService& images = *Services().imageDoc;
  ChannelService& channels = *Services().channel;
  Channel* alpha = nullptr;
  if (int32_t e = images.GetImageChannel(image, colours, &alpha)) return e;
  for (int16_t i = 0; i < colours; ++i) {
    Channel* channel = nullptr;
    if (int32_t e = images.GetImageChannel(image, i, &channel)) return e;
    const int32_t tiles = channels.GetTileCount(alpha);
    for (int32_t t = 1; t <= tiles; ++t) {
      TileData mask{}, data{};
      if (int32_t e = channels.LockTile(alpha, t, kTileRead, &mask)) return e;
      if (int32_t e = channels.LockTile(channel, t, kTileReadWrite, &data)) {
        channels.UnlockTile(alpha, t);
        return e;
      }
      Rect32 rect{};
      channels.GetTileRect(alpha, t, &rect);
      // The checkerboard walks both tiles with one row length.
      if (mask.rowBytes != data.rowBytes) {
        channels.UnlockTile(channel, t);
        channels.UnlockTile(alpha, t);
        return kBadArgument;
      }
      FillCheckerboard({rect.top, rect.left, rect.bottom, rect.right}, data.data, mask.data, data.rowBytes, coloursA[i],
                       coloursB[i]);
      channels.UnlockTile(channel, t);
      channels.UnlockTile(alpha, t);
    }
  }
  return 0;
}

}  // namespace lm::palettekit

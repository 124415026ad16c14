// Offscreen buffers, their pixel maps and the host palette.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "host/host.h"
#include "host/image_offscreen.h"
#include "host/images.h"
#include "platform/gdi.h"

namespace lm::host {
namespace {

bool gFailNewOffscreen = false;

// The host's 256 colours: the 6 x 6 x 6 cube of steps of 51 (red slowest),
// then 40 greys between black and white that the cube lacks.
std::array<uint8_t, 1024> HostPalette() {
  std::array<uint8_t, 1024> quads{};
  for (int i = 0; i < 256; ++i) {
    uint8_t r, g, b;
    if (i < 216) {
      r = uint8_t(i / 36 * 51), g = uint8_t(i / 6 % 6 * 51), b = uint8_t(i % 6 * 51);
    } else {
      r = g = b = uint8_t(std::lround((i - 215) * 255.0 / 41.0));
    }
    quads[size_t(i) * 4] = b, quads[size_t(i) * 4 + 1] = g, quads[size_t(i) * 4 + 2] = r, quads[size_t(i) * 4 + 3] = 0;
  }
  return quads;
}

int32_t HostNewOffscreen(const FixedRect* bounds, Offscreen** out, int32_t flags, int32_t depth) {
  if (!out) return kImageBadArgument;
  *out = nullptr;
  if (gFailNewOffscreen) return kResultOutOfMemory;
  if (depth == 0) depth = 32;
  if (!bounds || (depth != 1 && depth != 8 && depth != 16 && depth != 24 && depth != 32)) return kImageBadArgument;
  // Outwards to whole pixels.
  const Rect32 r{bounds->top >> 16, bounds->left >> 16, int32_t((int64_t(bounds->bottom) + 0xFFFF) >> 16),
                 int32_t((int64_t(bounds->right) + 0xFFFF) >> 16)};
  if (r.bottom <= r.top || r.right <= r.left) return kImageBadArgument;
  auto offscreen = std::unique_ptr<Offscreen>(new (std::nothrow) Offscreen());
  if (!offscreen) return kResultOutOfMemory;
  OffscreenPixMap& map = offscreen->map;
  map.bounds = r;
  map.depth = depth;
  map.rowBytes = int32_t((int64_t(r.right - r.left) * depth + 31) / 32 * 4);
  map.palette = HostPalette();
  try {
    map.pixels.assign(size_t(map.rowBytes) * size_t(r.bottom - r.top), 0);
  } catch (const std::bad_alloc&) {
    return kResultOutOfMemory;
  }
  offscreen->flags = flags;
  *out = CurrentImages().AddOffscreen(std::move(offscreen));
  return 0;
}

void HostDisposeOffscreen(Offscreen* offscreen) {
  if (offscreen && CurrentImages().FindOffscreen(offscreen)) CurrentImages().DisposeOffscreen(offscreen);
}

OffscreenPixMap* HostGetOffscreenPixMap(Offscreen* offscreen) {
  Offscreen* found = offscreen ? CurrentImages().FindOffscreen(offscreen) : nullptr;
  return found ? &found->map : nullptr;
}

int32_t HostGetPixMapWidth(const OffscreenPixMap* m) { return m ? m->bounds.right - m->bounds.left : 0; }
int32_t HostGetPixMapHeight(const OffscreenPixMap* m) { return m ? m->bounds.bottom - m->bounds.top : 0; }
int32_t HostGetPixMapRowBytes(const OffscreenPixMap* m) { return m ? m->rowBytes : 0; }
int32_t HostGetPixMapDepth(const OffscreenPixMap* m) { return m ? m->depth : 0; }
uint8_t* HostGetPixMapBaseAddress(OffscreenPixMap* m) { return m && !m->pixels.empty() ? m->pixels.data() : nullptr; }

void HostGetPixMapBounds(const OffscreenPixMap* m, Rect32* out) {
  if (out) *out = m ? m->bounds : Rect32{};
}

void HostSetPixMapPalette(OffscreenPixMap* m, const uint8_t* quads, int32_t count) {
  if (!m || !quads || count <= 0) return;
  std::memcpy(m->palette.data(), quads, size_t(std::min(count, 256)) * 4);
}

int32_t HostGetHostPalette(uint8_t* quads, int32_t count) {
  if (!quads || count <= 0) return 0;
  const int32_t n = std::min(count, 256);
  const std::array<uint8_t, 1024> palette = HostPalette();
  std::memcpy(quads, palette.data(), size_t(n) * 4);
  return n;
}

int32_t HostInvertPixMapOnDC(void* dc, const OffscreenPixMap* map, const Rect32* source, const Rect32* destination) {
  const auto context = static_cast<platform::HDC>(dc);
  if (context == nullptr || map == nullptr || source == nullptr || destination == nullptr || map->depth != 1)
    return kImageBadArgument;
  const int32_t rows = source->bottom - source->top, columns = source->right - source->left;
  if (rows != destination->bottom - destination->top || columns != destination->right - destination->left ||
      source->top < 0 || source->left < 0 || source->bottom > HostGetPixMapHeight(map) ||
      source->right > HostGetPixMapWidth(map)) {
    return kImageBadArgument;
  }
  if (platform::GetDeviceCaps(context, platform::HORZRES) <= 0) return kImageBadArgument;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* row = map->pixels.data() + size_t(source->top + y) * size_t(map->rowBytes);
    for (int32_t x = 0; x < columns; ++x) {
      const int32_t bit = source->left + x;
      if (((row[bit >> 3] >> (7 - (bit & 7))) & 1) == 0) continue;
      const int px = destination->left + x, py = destination->top + y;
      const platform::COLORREF below = platform::GetPixel(context, px, py);
      if (below != platform::CLR_INVALID) platform::SetPixel(context, px, py, below ^ 0xFFFFFFu);
    }
  }
  return 0;
}

}  // namespace

void FailNewOffscreen(bool fail) { gFailNewOffscreen = fail; }

void InstallOffscreenProcs(HostProcs& procs) {
  procs.InvertPixMapOnDC = HostInvertPixMapOnDC;
  procs.NewOffscreen = HostNewOffscreen;
  procs.DisposeOffscreen = HostDisposeOffscreen;
  procs.GetOffscreenPixMap = HostGetOffscreenPixMap;
  procs.GetPixMapWidth = HostGetPixMapWidth;
  procs.GetPixMapHeight = HostGetPixMapHeight;
  procs.GetPixMapRowBytes = HostGetPixMapRowBytes;
  procs.GetPixMapDepth = HostGetPixMapDepth;
  procs.GetPixMapBaseAddress = HostGetPixMapBaseAddress;
  procs.GetPixMapBounds = HostGetPixMapBounds;
  procs.SetPixMapPalette = HostSetPixMapPalette;
  procs.GetHostPalette = HostGetHostPalette;
}

}  // namespace lm::host

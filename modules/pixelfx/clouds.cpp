// Clouds: the filter area filled with a fractal cloud field (midpoint
// displacement on a square grid, stretched over the area), each plane
// coloured through a ramp from the foreground colour (dark values) to the
// background colour (light ones). The field depends only on the seed and
// the area's size; the seed is recorded, so a replay draws the same clouds.
#include <algorithm>
#include <cstring>
#include <vector>

#include "filter_base.h"
#include "module_random.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/fourcc.h"
#include "sdk/records.h"
#include "sdk/services/action_service.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kCloudsPiplId = 16200;
constexpr int32_t kCloudsVersion = 0x110100;
constexpr uint32_t kSeedKey = 35251;
constexpr int32_t kRoughness = 3;
constexpr int32_t kCloudsTile = 128;

struct CloudsRecord {
  uint32_t seed;       // the seed a descriptor brought, kept with the settings
  uint8_t showDialog;  // set by the Parameters step (the run asked for by the user), cleared before saving
  uint8_t unused[3];
};
static_assert(sizeof(CloudsRecord) == 8);

// The seed the generator starts from: a new one for each run the user asks
// for, the last one for a repeat.
uint32_t gCloudsSeed = 1;

// A bell-shaped value in 0..m-1: the mean of six draws.
int32_t Bell(int32_t m) {
  int32_t sum = 0;
  for (int i = 0; i < 6; ++i) sum += NextRandom() % m;
  return sum / 6;
}

int32_t ClampLevel(int32_t v) { return std::clamp(v, 0, 255); }

// The cloud field of h x w values (h and w at least 3) in `field`, row bytes rb.
void CloudField(int32_t h, int32_t w, uint8_t* field, int32_t rb) {
  auto at = [&](int32_t r, int32_t c) -> uint8_t& { return field[int64_t(r) * rb + c]; };
  const int32_t base = Bell(64 * kRoughness + 1) - 64 * kRoughness / 2 + 160;
  for (int32_t r = 0; r < h; ++r) std::memset(&at(r, 0), 255, size_t(w));
  uint32_t s = 3;
  while (s < uint32_t(std::min(h - 1, w - 1))) s = 2 * s - 1;
  s = std::max<uint32_t>(3, s / 2 + 1);
  const auto n = int32_t(s - 1);
  for (const auto& [r, c] : {std::pair{0, 0}, std::pair{0, n}, std::pair{n, 0}, std::pair{n, n}})
    at(r, c) = uint8_t(ClampLevel(base + Bell(2 * kRoughness + 1) - kRoughness));
  for (auto size = int32_t(s); size >= 3; size = size / 2 + 1) {
    const int32_t step = size - 1, half = step / 2, amplitude = kRoughness * step;
    auto noise = [&] { return Bell(amplitude + 1) - amplitude / 2; };
    for (int32_t r = 0; r < n; r += step) {
      for (int32_t c = 0; c < n; c += step) {
        const int32_t sum = at(r, c) + at(r, c + step) + at(r + step, c) + at(r + step, c + step);
        at(r + half, c + half) = uint8_t(ClampLevel(sum / 4 + noise()));
      }
    }
    for (int32_t r = 0; r < n; r += step) {
      for (int32_t c = 0; c < n; c += step) {
        const int32_t a = at(r, c), b = at(r, c + step), c2 = at(r + step, c), d = at(r + step, c + step);
        const int32_t m = at(r + half, c + half);
        const int32_t left = c == 0 ? 0 : at(r + half, c - half);
        const int32_t leftSum = m + a + c2 + left;
        at(r + half, c) = uint8_t(ClampLevel(leftSum / (c == 0 ? 3 : 4) + noise()));
        if (c + step >= n) at(r + half, c + step) = uint8_t(ClampLevel((m + b + d) / 3 + noise()));
        const int32_t top = r == 0 ? 0 : at(r - half, c + half);
        const int32_t topSum = m + a + b + top;
        at(r, c + half) = uint8_t(ClampLevel(topSum / (r == 0 ? 3 : 4) + noise()));
        if (r + step >= n) at(r + step, c + half) = uint8_t(ClampLevel((m + c2 + d) / 3 + noise()));
      }
    }
  }
  // The grid spread over the area in place: every source lies at or before
  // its destination in the walk, and is read before it is overwritten.
  const auto un = uint32_t(n);
  const bool wide = n < w - n, tall = !wide && n < h - n;
  if (wide || tall) {
    const uint32_t divisor = uint32_t(wide ? w - 1 : h - 1);
    int32_t lo = 255, hi = 0;
    for (int32_t x = w - 1; x >= 0; --x) {
      for (int32_t y = h - 1; y >= 0; --y) {
        const uint8_t v = at(int32_t(un * uint32_t(y) / divisor), int32_t(un * uint32_t(x) / divisor));
        at(y, x) = v;
        lo = std::min<int32_t>(lo, v);
        hi = std::max<int32_t>(hi, v);
      }
    }
    for (int32_t x = w - 1; x >= 0; --x) {
      for (int32_t y = h - 1; y >= 0; --y) {
        at(y, x) = hi == lo ? 0 : uint8_t(ClampLevel(int32_t(double(at(y, x) - lo) / (hi - lo) * 255.0)));
      }
    }
    return;
  }
  for (int32_t x = w - 1; x >= 0; --x) {
    for (int32_t y = h - 1; y >= 0; --y) {
      const int32_t v = at(int32_t(un * uint32_t(y) / uint32_t(h - 1)), int32_t(un * uint32_t(x) / uint32_t(w - 1)));
      at(y, x) = uint8_t(ClampLevel(v + Bell(3) - 1));
    }
  }
}

// The field of the filter rectangle into plane 0 of the output. An area
// less than 3 pixels high or wide is drawn on a 3 x 3 grid, of which the
// part inside the area is kept.
void RenderField(FilterRecord& record) {
  const int32_t h = Area(record.filterRect) == 0 ? 0 : record.filterRect.bottom - record.filterRect.top;
  const int32_t w = h == 0 ? 0 : record.filterRect.right - record.filterRect.left;
  if (h == 0 || record.outData == nullptr) return;
  auto* out = static_cast<uint8_t*>(record.outData);
  if (h >= 3 && w >= 3) {
    CloudField(h, w, out, record.outRowBytes);
    return;
  }
  const int32_t fh = std::max(h, 3), fw = std::max(w, 3);
  std::vector<uint8_t> field(size_t(fh) * size_t(fw));
  CloudField(fh, fw, field.data(), fw);
  pixelkit::CopyPixelRows(h, w, field.data(), fw, 1, out, record.outRowBytes, 1);
}

// The paint colour as the four bytes of a pixel; the RGB colour also into
// `wide` when given.
void PaintColourBytes(const ColorRecord* color, uint8_t bytes[4], RGBColor16* wide) {
  switch (Host().GetColorModel(color)) {
    case kColorModelRGB: {
      RGBColor16 rgb{};
      Host().GetColorRGB(color, &rgb);
      bytes[0] = uint8_t(rgb.red >> 8);
      bytes[1] = uint8_t(rgb.green >> 8);
      bytes[2] = uint8_t(rgb.blue >> 8);
      if (wide != nullptr) *wide = rgb;
      return;
    }
    case kColorModelCMYK: {
      CMYKColor16 cmyk{};
      Host().GetColorCMYK(color, &cmyk);
      const uint16_t ink[4] = {cmyk.cyan, cmyk.magenta, cmyk.yellow, cmyk.black};
      for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(255 - (ink[i] >> 8));
      return;
    }
    case kColorModelLab: Host().ColorToPlaneBytes(color, kColorModelLab, bytes); return;
    case kColorModelGray: bytes[0] = uint8_t(Host().GetColorGray(color) >> 8); return;
    default: return;
  }
}

// The current fill colour becomes the background, the pen colour the
// foreground; an image of more than four planes keeps the rest of its colours.
void TakePaintColours(FilterRecord& record) {
  uint8_t fill[4] = {255, 255, 255, 255}, pen[4] = {0, 0, 0, 0};
  if (Host().GetCurrentFillKind() == 1)
    PaintColourBytes(static_cast<const ColorRecord*>(Host().GetCurrentFillColor()), fill, &record.background);
  if (Host().GetCurrentPenKind() == 1)
    PaintColourBytes(static_cast<const ColorRecord*>(Host().GetCurrentPenColor()), pen, &record.foreground);
  for (int p = 0; p < std::min<int>(record.planes, 4); ++p) {
    record.backColor[p] = fill[p];
    record.foreColor[p] = pen[p];
  }
}

int16_t ReadSeed(FilterRecord& record) {
  FilterDescriptorParameters* d = record.descriptorParameters;
  FilterDescriptorToken* token = d->readProcs->Open(d->descriptor, nullptr);
  if (token == nullptr) return 0;
  uint32_t key = 0, type = 0;
  int32_t flags = 0;
  int16_t status = 0;
  if (d->readProcs->GetKey(token, &key, &type, &flags) && type == kTypeInteger &&
      (key == kSeedKey || key == FourCC("csed"))) {
    int32_t seed = 0;
    status = d->readProcs->GetInteger(token, &seed);
    if (status == 0) {
      gCloudsSeed = uint32_t(seed);
      if (record.parameters != nullptr) static_cast<CloudsRecord*>(record.parameters)->seed = uint32_t(seed);
    }
  }
  const int16_t closed = d->readProcs->Close(token);
  return status != 0 ? status : closed;
}

int16_t WriteSeed(FilterRecord& record) {
  static constexpr DescriptorKey kSeedItem[] = {{kSeedKey, FourCC("csed")}};
  return WriteDescriptorFields(record, std::span(kSeedItem), int32_t(gCloudsSeed));
}

// Asks for the planes lo..hi of `tile` (no input); advanceState's status.
int16_t DeliverTilePlanes(FilterRecord& record, const Rect16& tile, int16_t plane) {
  record.outRect = tile;
  record.outLoPlane = record.outHiPlane = plane;
  record.inRect = {};
  return record.advanceState();
}

// The field coloured tile by tile: each plane through its table, the
// transparency made opaque.
int16_t ColourTiles(FilterRecord& record, uint8_t* buffer, const uint8_t (&tables)[4][256]) {
  const Rect16 f = record.filterRect;
  const int32_t colours = record.planes - (record.outTransparencyMask != 0 ? 1 : 0);
  for (int32_t top = f.top; top < f.bottom; top = (top / kCloudsTile + 1) * kCloudsTile) {
    const int32_t bottom = std::min<int32_t>(f.bottom, (top / kCloudsTile + 1) * kCloudsTile);
    for (int32_t left = f.left; left < f.right; left = (left / kCloudsTile + 1) * kCloudsTile) {
      const int32_t right = std::min<int32_t>(f.right, (left / kCloudsTile + 1) * kCloudsTile);
      const Rect16 tile{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
      const int32_t rows = bottom - top, columns = right - left;
      if (const int16_t status = DeliverTilePlanes(record, tile, 0); status != 0) return status;
      if (record.outData == nullptr) continue;
      pixelkit::CopyPixelRows(rows, columns, static_cast<const uint8_t*>(record.outData), record.outRowBytes, 1, buffer,
                              columns, 1);
      for (int16_t p = 1; p < colours && p < 4; ++p) {
        if (const int16_t status = DeliverTilePlanes(record, tile, p); status != 0) return status;
        pixelkit::MapBytesThroughTable(rows, columns, buffer, columns, static_cast<uint8_t*>(record.outData),
                                       record.outRowBytes, tables[p]);
      }
      if (const int16_t status = DeliverTilePlanes(record, tile, 0); status != 0) return status;
      pixelkit::MapBytesThroughTable(rows, columns, buffer, columns, static_cast<uint8_t*>(record.outData),
                                     record.outRowBytes, tables[0]);
      if (record.outTransparencyMask != 0) {
        record.inLoPlane = record.inHiPlane = record.outLayerPlanes;
        if (const int16_t status = DeliverTilePlanes(record, tile, record.outLayerPlanes); status != 0) return status;
        if (record.outData != nullptr)
          Services().pixelOps->FillPixels(rows, columns, static_cast<uint8_t*>(record.outData), record.outRowBytes, 1,
                                          255);
      }
    }
  }
  return 0;
}

int16_t DrawClouds(FilterRecord& record, uint8_t* buffer) {
  record.outRect = record.filterRect;
  record.outLoPlane = record.outHiPlane = 0;
  record.inRect = {};
  if (const int16_t status = record.advanceState(); status != 0) return status;
  uint8_t tables[4][256];
  for (int p = 0; p < 4; ++p) pixelkit::FillLinearRamp(256, record.foreColor[p], record.backColor[p], tables[p]);
  SeedRandom(gCloudsSeed);
  RenderField(record);
  return ColourTiles(record, buffer, tables);
}

struct Clouds {
  static constexpr int32_t kPiplId = kCloudsPiplId;
  static constexpr int32_t kAboutString = 18026;
  static constexpr bool kAnswersQuery = true;
  using Settings = CloudsRecord;
  // A run the user asks for takes a new seed; with a scripting road the
  // record is made and loaded, and marked for saving.
  static int16_t Parameters(FilterRecord& record) {
    if (record.descriptorParameters == nullptr) {
      gCloudsSeed = Host().GetTickCount();
      return 0;
    }
    int16_t status = 0;
    if (record.parameters == nullptr) {
      bool made = false;
      status = EnsureSettingsBlock(record, sizeof(CloudsRecord), &made);
    }
    if (record.parameters != nullptr) {
      auto& s = *static_cast<CloudsRecord*>(record.parameters);
      LoadFilterSettings(kCloudsPiplId, kCloudsVersion, &s, sizeof s);
      s.showDialog = 1;
    }
    gCloudsSeed = Host().GetTickCount();
    return status;
  }
  static int16_t Start(FilterRecord& record);
};

int16_t Clouds::Start(FilterRecord& record) {
  int16_t status = 0;
  if (record.descriptorParameters != nullptr) {
    status = ReadSeed(record);
    if (status == 0) TakePaintColours(record);
  }
  MemBlock buffer = nullptr;
  if (status == 0) status = Host().NewMemBlock(&buffer, kCloudsTile * kCloudsTile);
  if (buffer != nullptr) {
    const int32_t token = Host().BeginLongOperation();
    status = DrawClouds(record, static_cast<uint8_t*>(buffer));
    Host().FreeMemBlock(buffer);
    Host().EndLongOperation(token);
  }
  record.outRect = {};
  if (auto* s = static_cast<CloudsRecord*>(record.parameters); s != nullptr && s->showDialog != 0) {
    s->showDialog = 0;
    SaveFilterSettings(kCloudsPiplId, kCloudsVersion, s, sizeof *s);
  }
  if (status == 0 && record.descriptorParameters != nullptr) status = WriteSeed(record);
  return status;
}

const bool kCloudsListed = ListFilter<Clouds>();

}  // namespace
}  // namespace lm::pixelfx

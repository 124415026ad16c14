#include "objects/paint_objects.h"

#include <algorithm>
#include <cstring>

#include "import/import_state.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kBitmapBlockHead = 52;  // bits offset, four words, the info header
constexpr uint32_t kPaletteEntries = 256;

bool DefaultColors(const ObjectRecord& r) {
  return r.foreColor.red == 0 && r.foreColor.green == 0 && r.foreColor.blue == 0 && r.backColor.red == 0xFFFF &&
         r.backColor.green == 0xFFFF && r.backColor.blue == 0xFFFF;
}

// A palette of white with `count` entries set by `entry` (i -> red, green, blue).
template <typename Entry>
std::vector<uint8_t> Palette(uint32_t count, Entry entry) {
  std::vector<uint8_t> p(3 * kPaletteEntries, 0xFF);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t rgb[3];
    entry(i, rgb);
    for (int c = 0; c < 3; ++c) p[c * kPaletteEntries + i] = rgb[c];
  }
  return p;
}

// One-bit rows: as they are with black on white, else one index a pixel
// with the record's two colours.
void OneBit(const ObjectRecord& r, StoredBitmap* out, const uint8_t* const* rows) {
  const uint32_t packed = (uint32_t(out->width) + 7) / 8;
  if (DefaultColors(r)) {
    out->mode = kModeBitmap;
    out->rowBytes = packed;
    for (int32_t y = 0; y < out->height; ++y) out->pixels.insert(out->pixels.end(), rows[y], rows[y] + packed);
    return;
  }
  out->mode = kModeIndexed;
  out->rowBytes = uint32_t(out->width);
  for (int32_t y = 0; y < out->height; ++y)
    for (int32_t x = 0; x < out->width; ++x) out->pixels.push_back((rows[y][x / 8] >> (7 - x % 8)) & 1);
  const bool ownBack = r.mode == 0 || r.mode == 8;
  out->palette = Palette(2, [&](uint32_t i, uint8_t* rgb) {
    const RGBColor16 white{0xFFFF, 0xFFFF, 0xFFFF};
    const RGBColor16& c = i == 1 ? r.foreColor : ownBack ? r.backColor : white;
    rgb[0] = uint8_t(c.red >> 8), rgb[1] = uint8_t(c.green >> 8), rgb[2] = uint8_t(c.blue >> 8);
  });
}

}  // namespace

uint32_t RowBytes(uint32_t pixels, uint32_t bits, uint32_t alignment) {
  const uint64_t total = uint64_t(pixels) * bits;
  if (alignment == 2) return uint32_t((total + 15) / 16 * 2);
  if (alignment == 4) return uint32_t((total + 31) / 32 * 4);
  return uint32_t(total);
}

Fixed PixelsPerInch(int32_t pixels, Fixed points) {
  return points > 0 ? Fixed(int64_t(pixels) * 72 * 65536 * 65536 / points) : 0;
}

bool DecodeWindowsBitmap(const uint8_t* data, uint32_t bytes, const ObjectRecord& r, StoredBitmap* out) {
  *out = StoredBitmap{};
  if (data == nullptr || bytes < kBitmapBlockHead) return false;
  const uint32_t bitsOffset = LoadLE32(data);
  const int32_t width = int32_t(LoadLE32(data + 16)), height = int32_t(LoadLE32(data + 20));
  const uint16_t depth = LoadLE16(data + 26);
  if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) return false;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 24) return false;
  const uint64_t stride = (uint64_t(width) * depth + 31) / 32 * 4;
  const uint32_t tableEntries = depth == 4 ? 16 : depth == 8 ? 256 : 0;
  // Every row and the colour table lie in the data.
  if (uint64_t(bitsOffset) + stride * uint64_t(height) > bytes || kBitmapBlockHead + 4ull * tableEntries > bytes)
    return false;
  out->width = width;
  out->height = height;
  // The last stored row is the top one.
  std::vector<const uint8_t*> rows(static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) rows[size_t(y)] = data + bitsOffset + stride * uint64_t(height - 1 - y);
  const auto fromTable = [data](uint32_t i, uint8_t* rgb) {
    const uint32_t entry = LoadLE32(data + kBitmapBlockHead + 4 * i);
    rgb[0] = uint8_t(entry >> 16), rgb[1] = uint8_t(entry >> 8), rgb[2] = uint8_t(entry);
  };
  switch (depth) {
    case 1: OneBit(r, out, rows.data()); break;
    case 4:
      out->mode = kModeIndexed;
      out->rowBytes = uint32_t(width);
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) out->pixels.push_back((rows[size_t(y)][x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
      out->palette = Palette(16, fromTable);  // entries 16..255 white
      break;
    case 8:
      out->mode = kModeIndexed;
      out->rowBytes = uint32_t(width);
      for (int32_t y = 0; y < height; ++y)
        out->pixels.insert(out->pixels.end(), rows[size_t(y)], rows[size_t(y)] + width);
      out->palette = Palette(256, fromTable);
      break;
    default:
      out->mode = kModeRGB;
      out->rowBytes = 3 * uint32_t(width);
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
          const uint8_t* p = rows[size_t(y)] + 3 * x;
          out->pixels.insert(out->pixels.end(), {p[2], p[1], p[0]});
        }
      break;
  }
  return true;
}

bool DecodeMacintoshBitmap(const uint8_t* data, uint32_t bytes, const ObjectRecord& r, const uint8_t* colors,
                           StoredBitmap* out) {
  *out = StoredBitmap{};
  const int32_t width = int32_t(r.boundsWhole[3]) - r.boundsWhole[1];
  const int32_t height = int32_t(r.boundsWhole[2]) - r.boundsWhole[0];
  const int32_t depth = r.param1 == 0 ? 1 : r.param1;
  const uint32_t rowBytes = uint32_t(std::abs(int32_t(r.dashNumber)));
  if (data == nullptr || width <= 0 || height <= 0 || (depth != 1 && depth != 8 && depth != 32)) return false;
  if (uint64_t(rowBytes) * 8 < uint64_t(width) * uint64_t(depth) || uint64_t(rowBytes) * uint64_t(height) > bytes)
    return false;
  out->width = width;
  out->height = height;
  std::vector<const uint8_t*> rows(static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) rows[size_t(y)] = data + uint64_t(rowBytes) * uint64_t(y);
  if (depth == 1) {
    OneBit(r, out, rows.data());
  } else if (depth == 8) {
    if (colors == nullptr) return false;
    out->mode = kModeIndexed;
    out->rowBytes = uint32_t(width);
    for (int32_t y = 0; y < height; ++y)
      out->pixels.insert(out->pixels.end(), rows[size_t(y)], rows[size_t(y)] + width);
    out->palette = Palette(256, [colors](uint32_t i, uint8_t* rgb) {
      for (int c = 0; c < 3; ++c) rgb[c] = uint8_t(LoadLE16(colors + 6 * i + 2 * c) >> 8);
    });
  } else {
    out->mode = kModeRGB;
    out->rowBytes = 3 * uint32_t(width);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = rows[size_t(y)] + 4 * x;
        out->pixels.insert(out->pixels.end(), {p[1], p[2], p[3]});
      }
  }
  return true;
}

int32_t ConvertPaint(DocumentReader& reader, int32_t number, const ObjectRecord& r, ObjectRef* made) {
  *made = kNoObject;
  uint32_t bytes = 0;
  const uint8_t* data = r.dataSize > 0 ? reader.DataOf(number, &bytes) : nullptr;
  bytes = std::min(bytes, r.dataSize);
  StoredBitmap bitmap;
  const auto* colors = static_cast<const uint8_t*>(reader.ColorTable().GetPtr());
  const bool colorsWhole = colors != nullptr && reader.ColorTable().GetSize() >= int32_t(6 * kPaletteEntries);
  const bool read = reader.IsWindows() ? DecodeWindowsBitmap(data, bytes, r, &bitmap)
                                       : DecodeMacintoshBitmap(data, bytes, r, colorsWhole ? colors : nullptr, &bitmap);
  if (!read) {
    Import().unrecognisedData = true;
    return 0;
  }
  const int32_t status = MakePaintObject(bitmap, BoundsOf(r, reader.IsWindows()), made);
  if (status != 0 || *made == kNoObject) return status;
  const ObjectRef object = *made;
  if (r.mode == 1 || r.mode == 9) Host().SetObjectFillInkData(object, 0, nullptr, 0, "");
  return 0;
}

int32_t MakePaintObject(const StoredBitmap& bitmap, const FixedRect& frame, ObjectRef* made) {
  *made = kNoObject;
  ImageDocService& docs = *Services().imageDoc;
  ChannelService& channels = *Services().channel;
  ImageDoc* image = nullptr;
  int32_t status = docs.NewImageDoc(bitmap.mode, bitmap.height, bitmap.width, &image);
  const Rect32 all{0, 0, bitmap.height, bitmap.width};
  const int16_t planes = bitmap.mode == kModeRGB ? 3 : 1;
  for (int16_t i = 0; i < planes && status == 0; ++i) {
    Channel* channel = nullptr;
    status = docs.GetImageChannel(image, i, &channel);
    if (status != 0) break;
    status = bitmap.mode == kModeBitmap
                 ? channels.WriteBitmapRect(channel, &all, bitmap.pixels.data(), int32_t(bitmap.rowBytes), 0)
                 : channels.WriteChannelRect(channel, &all, bitmap.pixels.data() + i, int32_t(bitmap.rowBytes), planes);
  }
  if (status == 0 && !bitmap.palette.empty()) status = docs.SetColorTable(image, bitmap.palette.data());
  if (status == 0 && frame.right > frame.left) {
    const Fixed ppi = PixelsPerInch(bitmap.width, frame.right - frame.left);
    docs.SetHorizontalResolution(image, ppi);
    docs.SetVerticalResolution(image, ppi);
  }
  SuiteBroker* broker = nullptr;
  void* table = nullptr;
  Host().GetSuiteBroker(&broker);
  if (status == 0 && (broker == nullptr || broker->AcquireSuite(kPaintObjectSuiteName, 1, &table) != 0)) status = -1;
  if (status != 0) {
    if (image != nullptr) docs.DisposeImageDoc(image);
    return status == kResultOutOfMemory ? -108 : -1;
  }
  auto& paint = *static_cast<PaintObjectSuite*>(table);
  ObjectRef object = kNoObject;
  status = paint.NewPaintObjectFromImage(&object, &frame, image);
  broker->ReleaseSuite(kPaintObjectSuiteName, 1);
  if (status != 0) {
    docs.DisposeImageDoc(image);
    return -1;
  }
  // The suite places the object on the current layer; the walk places it itself.
  PageService& pages = *Services().page;
  ObjectPosition position{};
  if (pages.GetObjectPosition(object, &position) == 0) pages.RemoveObjectAt(&position);
  *made = object;
  return 0;
}

StoredBitmap RegistrationMarkBitmap() {
  StoredBitmap mark;
  mark.mode = kModeBitmap;
  mark.width = kRegistrationMarkWidth;
  mark.height = kRegistrationMarkHeight;
  mark.rowBytes = RowBytes(uint32_t(mark.width), 1, 2);
  mark.pixels.assign(size_t(mark.rowBytes) * size_t(mark.height), 0);
  // A filled circle, and a cross through its middle, white on the circle
  // and black beyond it.
  const int32_t cv = mark.height / 2, ch = mark.width / 2, radius = 6;
  for (int32_t y = 0; y < mark.height; ++y)
    for (int32_t x = 0; x < mark.width; ++x) {
      const bool disc = (y - cv) * (y - cv) + (x - ch) * (x - ch) <= radius * radius;
      const bool cross = y == cv || x == ch;
      if (disc != cross) mark.pixels[size_t(y) * mark.rowBytes + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
  return mark;
}

int32_t ConvertRegistrationMark(DocumentReader& reader, const ObjectRecord& r, ObjectRef* made) {
  const FixedRect bounds = BoundsOf(r, reader.IsWindows());
  const Fixed wide = bounds.right - bounds.left, high = bounds.bottom - bounds.top;
  FixedRect frame = bounds;
  // A mark stored at about its own size keeps the picture's, at its top-left corner.
  if (wide > (15 << 16) && wide <= (18 << 16) && high > (15 << 16) && high < (19 << 16))
    frame = {bounds.top, bounds.left, bounds.top + (kRegistrationMarkHeight << 16),
             bounds.left + (kRegistrationMarkWidth << 16)};
  return MakePaintObject(RegistrationMarkBitmap(), frame, made);
}

}  // namespace lm::legacydoc

// Paint objects written as kind-55 records whose data is a Windows
// device-independent bitmap: a short head, the info header, the colour
// table and the rows bottom-up. Grey and multichannel images go as 8-bit
// grey, indexed ones with their table, RGB as 24 bits, bitmaps as 1 bit;
// every other mode is converted to RGB through the host's colours first.
#include <algorithm>
#include <cstring>
#include <vector>

#include "export/export_walk.h"
#include "objects/paint_objects.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kBitmapHead = 52;

// The image's rows top-down, `stride` bytes each, and its colour table
// (blue, green, red, 0 entries); false when the host refuses a read.
bool ImageRows(const ImageDoc* image, uint32_t stride, std::vector<uint8_t>& rows, std::vector<uint8_t>& table) {
  ImageDocService& docs = *Services().imageDoc;
  ChannelService& channels = *Services().channel;
  const int32_t width = image->width, height = image->height;
  const Rect32 all{0, 0, height, width};
  rows.assign(size_t(stride) * size_t(height), 0);
  Channel* channel = nullptr;
  switch (image->mode) {
    case kModeBitmap:
      table = {0, 0, 0, 0, 255, 255, 255, 0};
      return docs.GetImageChannel(image, 0, &channel) == 0 &&
             channels.GetChannelArea(channel, &all, rows.data(), int32_t(stride), 0) == 0;
    case kModeGray:
    case kModeMultichannel:
    case kModeIndexed: {
      table.assign(1024, 0);
      std::vector<uint8_t> planes(768, 0);
      const bool indexed = image->mode == kModeIndexed;
      if (indexed && docs.GetColorTable(image, planes.data()) != 0) return false;
      for (int i = 0; i < 256; ++i) {
        table[4 * size_t(i)] = indexed ? planes[512 + size_t(i)] : uint8_t(i);
        table[4 * size_t(i) + 1] = indexed ? planes[256 + size_t(i)] : uint8_t(i);
        table[4 * size_t(i) + 2] = indexed ? planes[size_t(i)] : uint8_t(i);
      }
      return docs.GetImageChannel(image, 0, &channel) == 0 &&
             channels.ReadChannelRect(channel, &all, rows.data(), int32_t(stride), 1) == 0;
    }
    case kModeRGB:
      // Blue first: the channels in reverse order.
      for (int16_t c = 0; c < 3; ++c)
        if (docs.GetImageChannel(image, c, &channel) != 0 ||
            channels.ReadChannelRect(channel, &all, rows.data() + 2 - c, int32_t(stride), 3) != 0)
          return false;
      return true;
    default:
      // CMYK, Lab, duotone and the other modes: each pixel's colour as RGB.
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
          ColorRecord color{};
          if (docs.GetPixelColor(image, x, y, &color) != 0) return false;
          RGBColor16 rgb{};
          Host().GetColorRGB(&color, &rgb);
          uint8_t* p = rows.data() + size_t(stride) * size_t(y) + 3 * size_t(x);
          p[0] = uint8_t(rgb.blue >> 8), p[1] = uint8_t(rgb.green >> 8), p[2] = uint8_t(rgb.red >> 8);
        }
      return true;
  }
}

}  // namespace

bool ExportWalk::ExportPaint(ObjectRef object) {
  SuiteBroker* broker = nullptr;
  void* suite = nullptr;
  Host().GetSuiteBroker(&broker);
  if (broker == nullptr || broker->AcquireSuite(kPaintObjectSuiteName, 1, &suite) != 0) return false;
  ImageDoc* image = nullptr;
  const int32_t got = static_cast<PaintObjectSuite*>(suite)->GetObjectImage(object, &image);
  broker->ReleaseSuite(kPaintObjectSuiteName, 1);
  if (got != 0 || image == nullptr || image->width <= 0 || image->height <= 0) return false;
  const int16_t mode = image->mode;
  const uint16_t bits = mode == kModeBitmap                                                      ? 1
                        : mode == kModeGray || mode == kModeMultichannel || mode == kModeIndexed ? 8
                                                                                                 : 24;
  const uint32_t stride = RowBytes(uint32_t(image->width), bits, 4);
  std::vector<uint8_t> rows, table;
  // An image the host cannot read is left to the drawing, and the save says so.
  if (!ImageRows(image, stride, rows, table)) return false;
  std::vector<uint8_t> data(kBitmapHead + table.size(), 0);
  StoreLE32(data.data(), uint32_t(data.size()));
  StoreLE32(data.data() + 4, stride);
  StoreLE16(data.data() + 8, uint16_t(table.size() / 4));
  StoreLE32(data.data() + 12, 40);
  StoreLE32(data.data() + 16, uint32_t(image->width));
  StoreLE32(data.data() + 20, uint32_t(image->height));
  StoreLE16(data.data() + 24, 1);
  StoreLE16(data.data() + 26, bits);
  std::copy(table.begin(), table.end(), data.begin() + kBitmapHead);
  // The last image row first.
  for (int32_t y = image->height - 1; y >= 0; --y) {
    const auto row = rows.begin() + std::ptrdiff_t(stride) * y;
    data.insert(data.end(), row, row + std::ptrdiff_t(stride));
  }
  FixedRect bounds{};
  Host().GetObjectBounds(object, &bounds);
  const auto whole = [](Fixed v) { return int16_t(std::clamp<int32_t>(v >> 16, -32768, 32767)); };
  const int16_t rect[4] = {whole(bounds.top), whole(bounds.left), whole(bounds.bottom), whole(bounds.right)};
  ObjectRecord r = NewExportRecord(rect, kStoredPaint, layerNumber_);
  r.foreColor = {0, 0, 0};
  r.backColor = {0xFFFF, 0xFFFF, 0xFFFF};
  return AppendObjectRecord(r, data.data(), uint32_t(data.size()));
}

}  // namespace lm::legacydoc

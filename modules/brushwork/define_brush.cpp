#include "define_brush.h"

#include <algorithm>
#include <array>
#include <vector>

#include "brush_list.h"
#include "brushes_palette.h"
#include "paint_module_record.h"
#include "pixelkit/histogram.h"
#include "pixelkit/mask_bits.h"
#include "sdk/messages.h"
#include "sdk/services/brush_suite.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_mode_service.h"
#include "sdk/services/paint_session.h"
#include "sdk/services/pixel_ops_service.h"
#include "session_commands.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr char kDefinePhrase[] = "define a brush";
constexpr int16_t kModeGrayWork = 1;
// The tiles read when there is no mask to take their size from.
constexpr int32_t kDefaultTileSide = 128;

// The channels the brush is read from and the mode they are read in.
struct BrushSource {
  int16_t mode = kModeGrayWork;
  std::array<const Channel*, 4> channels{};
  int32_t count = 0;
  const uint8_t* colorTable = nullptr;  // indexed images: red, green, blue planes of 256
};

// A fully shown image is read in its own mode; one with a colour channel
// hidden is read in gray from its first shown colour channel, Lab from its
// lightness, an image showing no colour channel from its first shown
// further channel.
BrushSource ChooseChannels(const PESessionSuite& session, const ImageDoc* image, const ImageRecord& record) {
  BrushSource source;
  const int32_t count = std::min<int32_t>(session.CountChannels(image), kMaxImageChannels);
  for (int32_t i = 0; i < count && source.count < 4; ++i) {
    if (record.channels[i].shown == 0) {
      if (source.count > 0) break;
      continue;
    }
    Channel* channel = session.GetChannel(image, i);
    if (i >= record.colorChannels) {
      if (source.count == 0) source.channels[size_t(source.count++)] = channel;
      break;
    }
    source.channels[size_t(source.count++)] = channel;
    if (record.mode == kModeLab) break;
    if (source.count == record.colorChannels) {
      source.mode = record.mode;
      break;
    }
  }
  if (source.mode == kModeIndexed && image != nullptr) source.colorTable = image->colorTable;
  return source;
}

std::array<uint8_t, 256> GrayTable(const uint8_t* colorTable) {
  std::array<uint8_t, 256> gray{};
  for (int32_t i = 0; i < 256; ++i)
    gray[size_t(i)] = uint8_t((77 * colorTable[i] + 150 * colorTable[256 + i] + 28 * colorTable[512 + i]) / 255);
  return gray;
}

// The pixels of `rect` of channel k as bytes, w a row; bitmap pixels
// expanded (a set bit 0, a clear one 255).
int32_t ReadPlane(const BrushSource& source, int32_t k, const Rect32& rect, std::vector<uint8_t>& out) {
  ChannelService& channels = *Services().channel;
  const int32_t h = rect.bottom - rect.top, w = rect.right - rect.left;
  out.assign(size_t(h) * size_t(w), 0);
  if (source.mode != kModeBitmap) return channels.ReadChannelRect(source.channels[size_t(k)], &rect, out.data(), w, 1);
  const int32_t rowBytes = (w + 7) / 8;
  std::vector<uint8_t> bits(size_t(h) * size_t(rowBytes), 0);
  if (const int32_t error = channels.GetChannelArea(source.channels[0], &rect, bits.data(), rowBytes, 0); error != 0)
    return error;
  pixelkit::ExpandMaskBitsToBytes(h, w, bits.data(), rowBytes, out.data(), w, 0);
  return 0;
}

// The smallest rectangle of `area` holding ink: pixels not white (through
// the gray table of an indexed image) whose selection is not 0; a bitmap's
// set bits whatever the selection says. Empty without ink.
int32_t InkBounds(const BrushSource& source, int32_t k, const Channel* mask, const Rect32& area, Rect32* out) {
  std::vector<uint8_t> pixels, selection;
  if (const int32_t error = ReadPlane(source, k, area, pixels); error != 0) return error;
  const int32_t h = area.bottom - area.top, w = area.right - area.left;
  selection.assign(pixels.size(), 255);
  if (mask != nullptr && source.mode != kModeBitmap) {
    if (const int32_t error = Services().channel->ReadChannelRect(mask, &area, selection.data(), w, 1); error != 0)
      return error;
  }
  std::array<uint8_t, 256> table{};
  for (int32_t v = 0; v < 256; ++v) table[size_t(v)] = uint8_t(v);
  if (source.mode == kModeIndexed && source.colorTable != nullptr) {
    table = GrayTable(source.colorTable);
    // A table without white has no paper to trim away.
    if (std::find(table.begin(), table.end(), uint8_t(255)) == table.end()) {
      *out = area;
      return 0;
    }
  }
  Rect32 ink{area.bottom, area.right, area.top, area.left};
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const size_t at = size_t(y) * size_t(w) + size_t(x);
      if (table[pixels[at]] == 255 || selection[at] == 0) continue;
      ink.top = std::min(ink.top, area.top + y);
      ink.left = std::min(ink.left, area.left + x);
      ink.bottom = std::max(ink.bottom, area.top + y + 1);
      ink.right = std::max(ink.right, area.left + x + 1);
    }
  }
  *out = ink;
  return 0;
}

bool IsEmpty(const Rect32& r) { return r.top >= r.bottom || r.left >= r.right; }

// The selection's area cut to its ink (RGB and CMYK: the union over the
// colour channels); -128 after telling the user when there is none.
int32_t FindBrushArea(const BrushSource& source, const Channel* mask, Rect32* area) {
  const bool each = source.mode == kModeRGB || source.mode == kModeCMYK;
  Rect32 found{};
  bool any = false;
  for (int32_t k = 0; k < (each ? source.count : std::min<int32_t>(source.count, 1)); ++k) {
    Rect32 ink{};
    if (const int32_t error = InkBounds(source, k, mask, *area, &ink); error != 0) return error;
    if (IsEmpty(ink)) continue;
    if (!any) {
      found = ink;
      any = true;
    } else {
      found = {std::min(found.top, ink.top), std::min(found.left, ink.left), std::max(found.bottom, ink.bottom),
               std::max(found.right, ink.right)};
    }
  }
  if (!any) {
    Host().ShowErrorAlert(0, kDefinePhrase, "the area is empty");
    return kResultCancelled;
  }
  *area = found;
  return 0;
}

// One tile of the area as coverage: gray inverted, weighted by the selection.
int32_t TileCoverage(const BrushSource& source, const Channel* mask, const Rect32& tile, std::vector<uint8_t>& out) {
  const int32_t h = tile.bottom - tile.top, w = tile.right - tile.left;
  const size_t size = size_t(h) * size_t(w);
  if (source.mode == kModeRGB || source.mode == kModeCMYK) {
    const int32_t planes = source.mode == kModeRGB ? 3 : 4;
    std::vector<uint8_t> interleaved(size * size_t(planes));
    for (int32_t k = 0; k < planes; ++k) {
      if (const int32_t error = Services().channel->ReadChannelRect(source.channels[size_t(k)], &tile,
                                                                    interleaved.data() + k, planes * w, planes);
          error != 0)
        return error;
    }
    out.assign(size, 0);
    if (planes == 3) {
      pixelkit::RgbToGray(h, w, interleaved.data(), 3 * w, 3, 1, out.data(), w);
    } else {
      // CMYK converts to RGB, whose first byte is kept.
      std::vector<uint8_t> rgb(size * 3);
      if (const int32_t error =
              Services().imageMode->ConvertToMode(h, w, interleaved.data(), 4 * w, 4, kModeRGB, rgb.data(), 3 * w);
          error != 0)
        return error;
      for (size_t i = 0; i < size; ++i) out[i] = rgb[3 * i];
    }
  } else {
    if (const int32_t error = ReadPlane(source, 0, tile, out); error != 0) return error;
    if (source.mode == kModeIndexed && source.colorTable != nullptr) {
      const std::array<uint8_t, 256> table = GrayTable(source.colorTable);
      for (uint8_t& v : out) v = table[v];
    }
  }
  const PixelOpsService& ops = *Services().pixelOps;
  ops.InvertPixels(h, w, out.data(), w);
  if (mask != nullptr) {
    std::vector<uint8_t> selection(size);
    if (const int32_t error = Services().channel->ReadChannelRect(mask, &tile, selection.data(), w, 1); error != 0)
      return error;
    ops.CombineMasks(h, w, out.data(), w, selection.data(), w, out.data(), w);
  }
  return 0;
}

// The brush channel of the area, read tile by tile in the mask's tiles.
int32_t ReadBrushChannel(const BrushSource& source, const Channel* mask, const Rect32& area, Channel* brush) {
  ChannelService& channels = *Services().channel;
  int32_t tileWidth = kDefaultTileSide, tileHeight = kDefaultTileSide;
  if (mask != nullptr) channels.GetTileSize(mask, &tileWidth, &tileHeight);
  tileWidth = std::max(tileWidth, 1);
  tileHeight = std::max(tileHeight, 1);
  std::vector<uint8_t> coverage;
  for (int32_t y0 = area.top; y0 < area.bottom;) {
    const int32_t y1 = std::min(area.bottom, (y0 / tileHeight + 1) * tileHeight);
    for (int32_t x0 = area.left; x0 < area.right;) {
      const int32_t x1 = std::min(area.right, (x0 / tileWidth + 1) * tileWidth);
      const Rect32 tile{y0, x0, y1, x1};
      if (const int32_t error = TileCoverage(source, mask, tile, coverage); error != 0) return error;
      const Rect32 at{y0 - area.top, x0 - area.left, y1 - area.top, x1 - area.left};
      if (const int32_t error = channels.WriteChannelRect(brush, &at, coverage.data(), x1 - x0, 1); error != 0)
        return error;
      x0 = x1;
    }
    y0 = y1;
  }
  return 0;
}

int32_t DefineFromSession(int16_t toolId) {
  HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
  if (!session) return session.status();
  HeldSuite<BrushSuite> suite(kBrushSuiteName, 1);
  if (!suite) return suite.status();
  ImageDoc* image = GetPaintEditSession();
  if (image == nullptr || session->IsSelectionAvailable(image) == 0) return 0;
  const ImageRecord* record = Host().GetImageRecord(image);
  if (record == nullptr || record->selectionMask == nullptr) return 0;
  const Rect16& bounds = record->selectionBounds;
  Rect32 area{bounds.top, bounds.left, bounds.bottom, bounds.right};
  if (IsEmpty(area)) return 0;
  const BrushSource source = ChooseChannels(*session, image, *record);
  if (source.count == 0) return 0;
  const Channel* mask = record->selectionMask;
  if (const int32_t error = FindBrushArea(source, mask, &area); error != 0) return error;
  Channel* channel = nullptr;
  ChannelService& channels = *Services().channel;
  if (const int32_t error = channels.NewChannel(area.bottom - area.top, area.right - area.left, 8, &channel);
      error != 0)
    return error;
  int32_t error = ReadBrushChannel(source, mask, area, channel);
  Brush* brush = nullptr;
  if (error == 0) error = suite->NewSampledBrush(&brush, channel);
  if (error != 0) {
    channels.DisposeChannel(channel);
    return error;
  }
  return AppendBrushToPalette(toolId, brush, true);
}

}  // namespace

void DefineBrush(DialogWindow*, int16_t toolId) {
  if (const int32_t error = DefineFromSession(toolId); error != 0)
    Host().ShowErrorAlert(int16_t(error), kDefinePhrase, nullptr);
}

}  // namespace lm::brushwork

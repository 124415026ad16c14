// The Lasso's mask: the closed outline rendered tile by tile (hard-edged,
// anti-aliased at a sixteenth of a pixel, or feathered through a tile grown
// by the feather's reach), the pixels of one colour taken out, and the
// result combined with the selection by the shared mask frame.
#include <algorithm>
#include <memory>
#include <new>

#include "lasso_tool.h"
#include "region_mask.h"
#include "sdk/services/channel_service.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr uint8_t kInside = 255;
constexpr int32_t kSubPixelBits = 4;

bool Meets(const Rect32& a, const Rect32& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The area the mask can differ in: the outline's bounds, grown by the
// feather's reach, within the image.
Rect32 MaskArea(const LassoState& s, const ImageRecord& record) {
  const int32_t reach = s.featherRadius != 0 ? s.kernelCount : 0;
  const Rect16& b = s.outlineBounds;
  return {std::max(0, b.top - reach), std::max(0, b.left - reach), std::min(record.rows, b.bottom + reach),
          std::min(record.columns, b.right + reach)};
}

class OutlineRenderer {
 public:
  OutlineRenderer(const LassoState& s, const ImageMapPolygonRenderSuite& renderer) : s_(s), renderer_(renderer) {}

  int32_t Prepare() {
    if (s_.featherRadius != 0) {
      if (s_.kernelCount < 1 || s_.kernelCount > kMaxLassoReach) return kImageBadArgument;
      if (const int16_t status = BuildFeatherTable(s_.kernel, s_.kernelCount, &table_); status != 0) return status;
      tableBuilt_ = true;
      const int32_t side = 128 + 2 * s_.kernelCount;
      buffer_.reset(new (std::nothrow) uint8_t[size_t(side) * size_t(side)]);
      if (!buffer_) return kResultOutOfMemory;
    } else if (s_.antiAliased) {
      try {
        fine_.reserve(s_.points.size());
      } catch (const std::bad_alloc&) {
        return kResultOutOfMemory;
      }
      for (const PolygonPoint& p : s_.points) fine_.push_back({p.h * (1 << kSubPixelBits), p.v * (1 << kSubPixelBits)});
    }
    return 0;
  }
  ~OutlineRenderer() {
    if (tableBuilt_) FreeFeatherTable(&table_);
  }
  OutlineRenderer(const OutlineRenderer&) = delete;
  OutlineRenderer& operator=(const OutlineRenderer&) = delete;

  // The outline into the tile at `rect` (its pixels cleared before).
  int32_t Render(const Rect32& rect, const TileData& tile) {
    if (s_.featherRadius != 0) return Feathered(rect, tile);
    const PolygonDestination to{tile.data, tile.rowBytes, 1};
    const bool fine = s_.antiAliased;
    const std::vector<PolygonPoint>& points = fine ? fine_ : s_.points;
    const int32_t count = int32_t(points.size());
    if (fine)
      return renderer_.RenderPolygonsAntialiased(&rect, 1, &count, count, points.data(), 1, &kInside, &to, 0,
                                                 points.data() + count, kSubPixelBits, scratch_);
    return renderer_.RenderPolygons(&rect, 1, &count, count, points.data(), 1, &kInside, &to, 0, points.data() + count);
  }

 private:
  // The hard outline into the tile grown by the reach r on every side, then
  // blurred along the grown rows and along the tile's columns into the tile.
  int32_t Feathered(const Rect32& rect, const TileData& tile) {
    const int32_t r = s_.kernelCount;
    const int32_t rows = rect.bottom - rect.top, columns = rect.right - rect.left;
    const int32_t width = columns + 2 * r, height = rows + 2 * r;
    std::fill_n(buffer_.get(), size_t(width) * size_t(height), uint8_t(0));
    const Rect32 grown{rect.top - r, rect.left - r, rect.bottom + r, rect.right + r};
    const PolygonDestination to{buffer_.get(), width, 1};
    const int32_t count = int32_t(s_.points.size());
    if (const int32_t status = renderer_.RenderPolygons(&grown, 1, &count, count, s_.points.data(), 1, &kInside, &to, 0,
                                                        s_.points.data() + count);
        status != 0)
      return status;
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* line = buffer_.get() + int64_t(y) * width + r;
      FeatherLine(columns, line, 1, line, 1, &table_, r);
    }
    for (int32_t x = 0; x < columns; ++x)
      FeatherLine(rows, buffer_.get() + int64_t(r) * width + r + x, width, tile.data + x, tile.rowBytes, &table_, r);
    return 0;
  }

  const LassoState& s_;
  const ImageMapPolygonRenderSuite& renderer_;
  std::vector<PolygonPoint> fine_;
  FeatherTable table_{};
  bool tableBuilt_ = false;
  std::unique_ptr<uint8_t[]> buffer_;
  uint8_t scratch_[512];
};

// The channels a colour is compared on: the colour channels, or an 8-bit
// copy of a bitmap image's one channel (0 black, 255 white).
class ColourChannels {
 public:
  ColourChannels(const SelectionTarget& target, const ImageRecord& record) : record_(record) {
    const int32_t count = std::min<int32_t>(record.colorChannels, target.session->GetChannelCount(target.image));
    for (int32_t c = 0; c < count && c < 4; ++c) list_.push_back(target.session->GetChannel(target.image, c));
  }
  ~ColourChannels() {
    if (expanded_ != nullptr) Services().channel->DisposeChannel(expanded_);
  }
  ColourChannels(const ColourChannels&) = delete;
  ColourChannels& operator=(const ColourChannels&) = delete;

  int32_t Prepare() {
    if (record_.mode != kModeBitmap || list_.empty()) return 0;
    if (const int16_t status = ExpandBitChannelToByteChannel(list_[0], &expanded_); status != 0) return status;
    list_.assign(1, expanded_);
    return 0;
  }

  // The colour under the outline's first point, or the background colour
  // when asked for or when that point lies beside the image.
  void Colour(const LassoState& s, uint8_t out[4]) const {
    for (int c = 0; c < 4; ++c) out[c] = record_.penColor[c];
    if ((s.colourFlags & kOmitClickColour) == 0 || (s.colourFlags & kOmitBackground) != 0 || s.points.empty()) return;
    const PolygonPoint first = s.points.front();
    if (first.h < 0 || first.v < 0 || first.h >= record_.columns || first.v >= record_.rows) return;
    const Rect32 one{first.v, first.h, first.v + 1, first.h + 1};
    uint8_t sample[4] = {};
    for (size_t c = 0; c < list_.size(); ++c) {
      if (Services().channel->ReadChannelRect(list_[c], &one, &sample[c], 1, 1) != 0) return;
    }
    std::copy(sample, sample + 4, out);
  }

  // Clears the tile's mask where every channel holds the colour.
  int32_t Omit(const Rect32& rect, const TileData& tile, const uint8_t colour[4], std::vector<uint8_t>& differs) const {
    const int32_t rows = rect.bottom - rect.top, columns = rect.right - rect.left;
    differs.assign(size_t(rows) * size_t(columns), 0);
    std::vector<uint8_t> pixels(differs.size());
    for (size_t c = 0; c < list_.size(); ++c) {
      if (const int32_t status = Services().channel->ReadChannelRect(list_[c], &rect, pixels.data(), columns, 1);
          status != 0)
        return status;
      for (size_t i = 0; i < pixels.size(); ++i) differs[i] |= pixels[i] != colour[c] ? 1 : 0;
    }
    for (int32_t y = 0; y < rows; ++y) {
      uint8_t* line = tile.data + int64_t(y) * tile.rowBytes;
      for (int32_t x = 0; x < columns; ++x) {
        if (differs[size_t(y) * size_t(columns) + size_t(x)] == 0) line[x] = 0;
      }
    }
    return 0;
  }

 private:
  const ImageRecord& record_;
  std::vector<Channel*> list_;
  Channel* expanded_ = nullptr;
};

int32_t RenderLassoMask(const LassoState& s, const ImageMapPolygonRenderSuite& renderer, const ImageRecord& record,
                        Channel* mask) {
  OutlineRenderer outline(s, renderer);
  if (const int32_t status = outline.Prepare(); status != 0) return status;
  const bool omit = (s.colourFlags & kOmitColour) != 0;
  ColourChannels colours(s.target, record);
  uint8_t colour[4] = {};
  if (omit) {
    if (const int32_t status = colours.Prepare(); status != 0) return status;
    colours.Colour(s, colour);
  }
  std::vector<uint8_t> work;
  ChannelService& channels = *Services().channel;
  const Rect32 area = MaskArea(s, record);
  int32_t status = 0;
  const int32_t tiles = channels.GetTileCount(mask);
  for (int32_t t = 1; t <= tiles && status == 0; ++t) {
    Rect32 rect{};
    channels.GetTileRect(mask, t, &rect);
    if (!Meets(rect, area)) continue;
    TileData tile{};
    status = channels.LockTile(mask, t, kTileReadWrite, &tile);
    if (status != 0) break;
    status = outline.Render(rect, tile);
    if (status == 0 && omit) status = colours.Omit(rect, tile, colour, work);
    channels.UnlockTile(mask, t);
  }
  return status;
}

}  // namespace

int32_t AddLassoPoint(LassoState& state, PolygonPoint point) {
  try {
    state.points.push_back(point);
  } catch (const std::bad_alloc&) {
    return kResultOutOfMemory;
  }
  const int64_t n = int64_t(state.points.size());
  // The recorded block grows as the tool's always has: by 52 bytes a point
  // and 4096 more.
  if (n * 52 > state.capacity) state.capacity = int32_t(std::min<int64_t>(n * 52 + 4096, INT32_MAX));
  Rect16& b = state.outlineBounds;
  const auto narrow = [](int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); };
  if (n == 1) {
    b = {narrow(point.v), narrow(point.h), narrow(point.v), narrow(point.h)};
  } else {
    b.top = std::min(b.top, narrow(point.v));
    b.left = std::min(b.left, narrow(point.h));
    b.bottom = std::max(b.bottom, narrow(point.v));
    b.right = std::max(b.right, narrow(point.h));
  }
  return 0;
}

int32_t BuildLassoSelection(const LassoState& s, const ImageMapPolygonRenderSuite& renderer, PaintUndoItem** item) {
  const ImageRecord& record = *Host().GetImageRecord(s.target.image);
  const Rect16& b = s.outlineBounds;
  // An outline of no area (a click, a line) has empty bounds; so has one
  // wholly beside the image.
  Rect32 bounds{b.top, b.left, b.bottom, b.right};
  if (bounds.left < bounds.right && bounds.top < bounds.bottom) bounds = MaskArea(s, record);
  return BuildMaskSelection(
      s.target, s.mode, bounds, [&](Channel* mask) { return RenderLassoMask(s, renderer, record, mask); }, "Lasso",
      item);
}

}  // namespace lm::brushwork

#include "pane_pixels.h"

#include <algorithm>
#include <vector>

#include "image_io_suite.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "settings_lists.h"
#include "shell/module_globals.h"

namespace lm::rasterport {

void ComposePanePixels(const PreviewItem& item, const PaneView& view, const uint8_t background[3],
                       PixelBuffer& buffer) {
  buffer.Fill(background);
  const Rect32& bounds = buffer.map().bounds;
  const int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  if (w <= 0 || h <= 0 || view.zoom <= 0) return;
  const ImageDoc* image = item.PreviewImage();
  if (image == nullptr || image->width <= 0 || image->height <= 0) return;
  const double z = view.zoom;
  const struct Axis {
    int32_t start, end, first;
  } axes[2] = {
      [&] {
        const auto scaled = int32_t(image->width * z);
        const int32_t left = scaled < w ? (w - scaled) / 2 : 0;
        return Axis{left, scaled < w ? left + scaled : w, scaled < w ? 0 : int32_t(view.originH)};
      }(),
      [&] {
        const auto scaled = int32_t(image->height * z);
        const int32_t top = scaled < h ? (h - scaled) / 2 : 0;
        return Axis{top, scaled < h ? top + scaled : h, scaled < h ? 0 : int32_t(view.originV)};
      }(),
  };
  const Axis& across = axes[0];
  const Axis& down = axes[1];
  // Only the part of the preview the pane shows is read: a redraw while
  // scrolling costs the pane's pixels, not the whole preview's.
  const auto sourceOf = [z](const Axis& axis, int32_t at) { return int32_t(axis.first + (at - axis.start) / z); };
  const Rect32 shown{std::clamp(sourceOf(down, down.start), 0, image->height),
                     std::clamp(sourceOf(across, across.start), 0, image->width),
                     std::clamp(sourceOf(down, down.end - 1) + 1, 0, image->height),
                     std::clamp(sourceOf(across, across.end - 1) + 1, 0, image->width)};
  // The destination inset by a pixel on every side, when there is room.
  const int32_t inset = across.end - across.start > 1 && down.end - down.start > 1 ? 1 : 0;
  buffer.FillCheckerboard(Rect32{down.start + inset, across.start + inset, down.end - inset, across.end - inset}, 255,
                          224);
  std::vector<uint8_t> rgb;
  if (shown.bottom <= shown.top || shown.right <= shown.left || ReadImageRgb(*image, &rgb, &shown) != 0) return;
  const int32_t shownWidth = shown.right - shown.left;
  std::vector<uint32_t> clear;
  // A GIF preview with a visibility mask: its clear pixels let the squares through.
  std::vector<uint8_t> visible;
  if (item.IsGif() && image->channelCount > 3) {
    visible.resize(rgb.size() / 3);
    if (Services().channel->ReadChannelRect(image->channels[3].channel, &shown, visible.data(), shownWidth, 1) != 0)
      visible.clear();
  }
  if (item.IsGif() && item.TransparentColors() != nullptr) {
    const ColorList& list = *item.TransparentColors();
    for (uint32_t i = 0; i < list.Count(); ++i) {
      const auto& c = static_cast<const ColorDataObject&>(*list.At(i));
      clear.push_back(uint32_t(c.Red() & 0xFF) << 16 | uint32_t(c.Green() & 0xFF) << 8 | uint32_t(c.Blue() & 0xFF));
    }
  }
  for (int32_t y = down.start; y < down.end; ++y) {
    const int32_t row = sourceOf(down, y);
    for (int32_t x = across.start; x < across.end; ++x) {
      const int32_t column = sourceOf(across, x);
      if (row < shown.top || row >= shown.bottom || column < shown.left || column >= shown.right) continue;
      const size_t at = size_t(row - shown.top) * size_t(shownWidth) + size_t(column - shown.left);
      if (!visible.empty() && visible[at] == 0) continue;
      const uint8_t* c = &rgb[at * 3];
      if (!clear.empty() && std::ranges::find(clear, uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]) != clear.end())
        continue;
      for (int32_t plane = 0; plane < 3; ++plane) *buffer.PixelAt(y, x, plane) = c[plane];
    }
  }
}

}  // namespace lm::rasterport

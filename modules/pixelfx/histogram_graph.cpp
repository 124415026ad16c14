#include "histogram_graph.h"

#include <algorithm>

#include "platform/gdi.h"

namespace lm::pixelfx {

void DrawHistogramBars(void* dc, const Rect16& item, const GraphArea& area, const HistogramRecord& histogram) {
  auto* target = static_cast<platform::HDC>(dc);
  if (target == nullptr) return;
  platform::HGDIOBJ pen = platform::SelectObject(target, platform::GetStockObject(platform::BLACK_PEN));
  platform::HGDIOBJ brush = platform::SelectObject(target, platform::GetStockObject(platform::WHITE_BRUSH));
  platform::Rectangle(target, item.left - 1, item.top, item.right, item.bottom + 1);
  const uint32_t ceiling = std::max<uint32_t>(histogram.ceiling, 1);
  for (int32_t i = 0; i < area.width && area.width > 1; ++i) {
    const auto bin = uint8_t(int32_t(i * 255.0 / (area.width - 1)));
    const uint32_t n = std::min(histogram.counts[bin], ceiling);
    const auto bar = int32_t(uint64_t(uint32_t(std::max(area.height, 0))) * n / ceiling);
    platform::MoveToEx(target, area.left + i, area.base, nullptr);
    platform::LineTo(target, area.left + i, area.base - bar);
  }
  platform::SelectObject(target, brush);
  platform::SelectObject(target, pen);
}

}  // namespace lm::pixelfx

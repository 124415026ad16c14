#include "column_guides_preview.h"

#include "column_guides_dialog.h"
#include "page_pictures.h"
#include "platform/gdi.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::guides {

std::vector<int32_t> PreviewEdges(const ColumnLayout& layout, int32_t length) {
  std::vector<int32_t> edges;
  const double total = ColumnsTotal(layout);
  const int32_t n = layout.count();
  if (total <= 0 || n < 2) return edges;
  const double scale = length / total;
  double start = layout.entries[0].gutter;
  for (int32_t c = 1; c <= n; ++c) {
    const double left = 6 + start * scale;
    if (c >= 2) edges.push_back(int32_t(left));
    if (c <= n - 1) edges.push_back(int32_t(left + layout.entries[size_t(c)].width * scale));
    start += layout.entries[size_t(c)].width + layout.entries[size_t(c)].gutter;
  }
  return edges;
}

void DrawColumnPreview(const ColumnGuidesRecord& record, const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  if (dc == nullptr) return;
  const Rect16& r = draw.rect;
  const bool vertical = record.vertical != 0;
  platform::HGDIOBJ pen = platform::SelectObject(dc, platform::GetStockObject(platform::BLACK_PEN));
  platform::HGDIOBJ brush = platform::SelectObject(dc, platform::GetStockObject(platform::WHITE_BRUSH));
  platform::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  Host().DrawBitmapResourceAt(dc, r.left + 5, r.top + 5, ModuleInstance,
                              vertical ? kVerticalPagePicture : kAcrossPagePicture, platform::SRCCOPY);
  // Across, the picture stands upright and the edges cross it top to bottom;
  // stacked, it lies on its side and the edges cross it left to right: the
  // columns run along its short side either way.
  constexpr int32_t length = kPagePictureShort, across = kPagePictureLong;
  platform::SelectObject(dc, platform::GetStockObject(platform::BLACK_BRUSH));
  for (int32_t at : PreviewEdges(LayoutOf(record), length)) {
    if (vertical) {
      platform::MoveToEx(dc, r.left + 5, r.top + at, nullptr);
      platform::LineTo(dc, r.left + 5 + across, r.top + at);
    } else {
      platform::MoveToEx(dc, r.left + at, r.top + 5, nullptr);
      platform::LineTo(dc, r.left + at, r.top + 5 + across);
    }
  }
  platform::SelectObject(dc, brush);
  platform::SelectObject(dc, pen);
}

}  // namespace lm::guides

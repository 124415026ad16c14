// The document window's layout around the panes modules dock into it.
#include <algorithm>
#include <vector>

#include "host/documents.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "platform/windows.h"
#include "sdk/document_panes.h"

namespace lm::host {

const DocumentWindowLayout& Ui::LayOutDocumentWindow() {
  if (host_.documents().current() == nullptr) return documentWindow_;
  // Only the owners of open palettes have panes to dock.
  std::vector<int16_t> owners;
  for (const DialogWindow* palette : palettes_) {
    if (Live(const_cast<DialogWindow*>(palette)) == nullptr || palette->ownerTool < 0) continue;
    if (std::find(owners.begin(), owners.end(), palette->ownerTool) == owners.end())
      owners.push_back(palette->ownerTool);
  }
  int16_t side = 0;
  int16_t top = 0;
  std::vector<int16_t> docking;
  for (int16_t owner : owners) {
    int16_t rulerWidth = 0;
    int16_t paletteHeight = 0;
    PaneSizesRecord sizes{&rulerWidth, &paletteHeight};
    if (host_.tools().Send<TM_GET_PANE_SIZES>(owner, sizes) != 1) continue;
    docking.push_back(owner);
    side = std::max(side, std::clamp<int16_t>(rulerWidth, 0, 1000));
    top = std::max(top, std::clamp<int16_t>(paletteHeight, 0, 1000));
  }
  platform::RECT client{};
  platform::GetClientRect(MainWindow(), &client);
  const int scrollWidth = platform::GetSystemMetrics(platform::SM_CXVSCROLL);
  const int scrollHeight = platform::GetSystemMetrics(platform::SM_CYHSCROLL);
  // The area left for the view and the side band, the scroll bars aside.
  const int width = std::max(0, int(client.right) - scrollWidth);
  const int height = std::max(int(top), int(client.bottom) - scrollHeight);
  const auto rect = [](int t, int l, int b, int r) { return Rect16{int16_t(t), int16_t(l), int16_t(b), int16_t(r)}; };
  DocumentWindowLayout& layout = documentWindow_;
  const int viewRight = std::max(0, width - side);
  layout.view = rect(top, 0, height, viewRight);
  layout.sideBand = rect(top, viewRight, height, width);
  layout.topBand = rect(0, 0, top, width + scrollWidth);
  layout.scrollBar = rect(top, width, height, width + scrollWidth);
  layout.laidOut = true;
  for (int16_t owner : docking) {
    PaneResizeRecord resize{width, height - top};
    host_.tools().Send<TM_RESIZE_PANES>(owner, resize);
  }
  return layout;
}

}  // namespace lm::host

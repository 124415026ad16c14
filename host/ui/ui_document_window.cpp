// The document window's layout around the panes modules dock into it.
#include <algorithm>
#include <string>
#include <vector>

#include "host/documents.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host/ui.h"
#include "platform/windows.h"
#include "sdk/document_panes.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/slice_records.h"

namespace lm::host {

namespace {

// The document's own rulers run along the top and the side of its view.
constexpr int16_t kDocumentRulerThickness = 16;

}  // namespace

const DocumentWindowLayout& Ui::LayOutDocumentWindow() {
  const Document* document = host_.documents().current();
  if (document == nullptr) return documentWindow_;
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
  const int rulers = document->rulersShown ? kDocumentRulerThickness : 0;
  platform::RECT client{};
  platform::GetClientRect(MainWindow(), &client);
  const int scrollWidth = platform::GetSystemMetrics(platform::SM_CXVSCROLL);
  const int scrollHeight = platform::GetSystemMetrics(platform::SM_CYHSCROLL);
  // The area left for the view and the side band, the scroll bars aside.
  const int width = std::max(side + rulers, int(client.right) - scrollWidth);
  const int height = std::max(top + rulers, int(client.bottom) - scrollHeight);
  const auto rect = [](int t, int l, int b, int r) { return Rect16{int16_t(t), int16_t(l), int16_t(b), int16_t(r)}; };
  DocumentWindowLayout& layout = documentWindow_;
  // The top band holds the panes' band over the document's horizontal
  // ruler. The side band holds the document's vertical ruler: left of the
  // view, or, with a pane docked there, right of it beside that pane.
  const int viewTop = top + rulers;
  const int bandWidth = rulers + side;
  const int bandLeft = side != 0 ? width - bandWidth : 0;
  const int viewLeft = side != 0 ? 0 : rulers;
  const int viewRight = side != 0 ? bandLeft : width;
  layout.view = rect(viewTop, viewLeft, height, viewRight);
  layout.sideBand = rect(top, bandLeft, height, bandLeft + bandWidth);
  layout.topBand = rect(0, 0, viewTop, width + scrollWidth);
  layout.scrollBar = rect(viewTop, width, height, width + scrollWidth);
  layout.rulers = int16_t(rulers);
  layout.laidOut = true;
  for (int16_t owner : docking) {
    PaneResizeRecord resize{width, height - top};
    host_.tools().Send<TM_RESIZE_PANES>(owner, resize);
  }
  return layout;
}

int32_t Ui::ShowDocumentRulers(int32_t show) {
  Document* document = host_.documents().current();
  if (document == nullptr) return -1;
  if ((show == 0 || show == 1) && document->rulersShown != (show == 1)) {
    document->rulersShown = show == 1;
    uint8_t shown = document->rulersShown ? 1 : 0;
    host_.messages().Broadcast(TM_NOTIFY_RULERS_CHANGED, &shown);
    // A listener may have closed the document.
    document = host_.documents().current();
    if (document == nullptr) return -1;
    LayOutDocumentWindow();
  }
  return document->rulersShown ? 1 : 0;
}

std::string Ui::ShowView(double zoom, double h, double v) {
  Document* document = host_.documents().current();
  const Page* page = document != nullptr ? host_.documents().FindPage(document->currentPage) : nullptr;
  if (page == nullptr) return "no page to view";
  const double left = FixedToDouble(page->rect.left), top = FixedToDouble(page->rect.top);
  HostContext* context = host_.globals().hostContext;
  if (context == nullptr || context->drawState == nullptr) return "no view to zoom";
  DrawState& state = *context->drawState;
  // The hooks take their marks down while the view is drawn at its new place.
  const bool paused = PauseHooks(false);
  state.viewTransformed = zoom != 1.0 || h != 0 || v != 0 ? 1 : 0;
  state.viewMatrix = Matrix{{zoom, 0, 0, 0, zoom, 0, left - (left + h) * zoom, top - (top + v) * zoom, 1}};
  if (paused)
    ResumeHooks(paused);
  else
    SendHookEvent(TM_HOOK_REDRAW, nullptr);
  // The selection marks modules draw on the page (the slicer's handles)
  // are drawn again for the new view.
  SelectionMarksRecord marks{};
  marks.request = 1;
  host_.tools().SendToAll(TM_SELECTION_MARKS, &marks);
  return "";
}

std::array<double, 2> Ui::ViewSize() {
  if (documentWindow_.laidOut)
    return {double(documentWindow_.view.right - documentWindow_.view.left),
            double(documentWindow_.view.bottom - documentWindow_.view.top)};
  platform::RECT client{};
  platform::GetClientRect(MainWindow(), &client);
  return {double(client.right - client.left), double(client.bottom - client.top)};
}

int32_t Ui::ScrollViewToPoint(const FixedPoint& point) {
  Document* document = host_.documents().current();
  const Page* page = document != nullptr ? host_.documents().FindPage(document->currentPage) : nullptr;
  HostContext* context = host_.globals().hostContext;
  if (page == nullptr || context == nullptr || context->drawState == nullptr) return -1;
  const DrawState& state = *context->drawState;
  const double zoom = state.viewTransformed != 0 && state.viewMatrix.m[0] > 0 ? state.viewMatrix.m[0] : 1.0;
  const auto [width, height] = ViewSize();
  const double h = FixedToDouble(point.h) - FixedToDouble(page->rect.left) - width / (2 * zoom);
  const double v = FixedToDouble(point.v) - FixedToDouble(page->rect.top) - height / (2 * zoom);
  return ShowView(zoom, h, v).empty() ? 0 : -1;
}

std::string Ui::ChooseViewMenuItem() {
  const int32_t shown = ShowDocumentRulers(-1);
  if (shown < 0) return "the menu \"View\" has no enabled item \"Rulers\": no document is open";
  ShowDocumentRulers(shown == 1 ? 0 : 1);
  return "";
}

}  // namespace lm::host

#include "view_picture.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/documents.h"
#include "host/draw_guide_aids.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/ui.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "render_command.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/page_service.h"

namespace lumaro {
namespace {

// What the hooks drew into the view's window (the click prompt beside the
// pointer) laid over the page: the window shows the page's top left at its
// own, one pixel a point; what is still white there lets the page through.
void LayViewMarksOver(lm::host::Host& host, const lm::FixedRect& page) {
  // An image edited in place fills the window itself: it is no mark.
  if (host.procs().IsPaintEditMode() != nullptr) return;
  lm::host::RasterTarget* raster = host.drawing().raster();
  const platform::HWND view = host.ui().MainWindow();
  platform::RECT client{};
  if (raster == nullptr || !platform::GetClientRect(view, &client)) return;
  const int width = std::min<int>(client.right, int(lm::FixedToDouble(page.right - page.left)));
  const int height = std::min<int>(client.bottom, int(lm::FixedToDouble(page.bottom - page.top)));
  if (width <= 0 || height <= 0) return;
  const platform::HDC dc = platform::GetDC(view);
  const platform::HDC copy = platform::CreateCompatibleDC(dc);
  platform::BITMAPINFO info{};
  info.bmiHeader = {sizeof(platform::BITMAPINFOHEADER), width, -height, 1, 32, platform::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const platform::HBITMAP pixels = platform::CreateDIBSection(copy, &info, platform::DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<uint8_t> rgba;
  if (pixels != nullptr && bits != nullptr) {
    const platform::HGDIOBJ kept = platform::SelectObject(copy, pixels);
    platform::BitBlt(copy, 0, 0, width, height, dc, 0, 0, platform::SRCCOPY);
    const auto* bgrx = static_cast<const uint8_t*>(bits);
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    bool marked = false;
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
      const uint8_t* p = bgrx + i * 4;
      if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) continue;
      rgba[i * 4] = p[2], rgba[i * 4 + 1] = p[1], rgba[i * 4 + 2] = p[0], rgba[i * 4 + 3] = 0xFF;
      marked = true;
    }
    if (!marked) rgba.clear();
    platform::SelectObject(copy, kept);
    platform::DeleteObject(pixels);
  }
  platform::DeleteDC(copy);
  platform::ReleaseDC(view, dc);
  if (!rgba.empty()) raster->PaintImage(host.drawing().state(), rgba, width, height, page.top, page.left, 1.0);
}

}  // namespace

std::string SaveEditViewPicture(lm::host::Host& host, bool hooksPaused) {
  lm::host::CommandLineDialogs& settings = lm::host::CommandLineDialogSettings();
  const bool editing = host.ui().IsHookActive();
  if (settings.snapshotFolder.empty() || (!editing && host.documents().handlesShown().empty())) return "";
  const lm::host::Document* document = host.documents().current();
  if (document == nullptr) return "";
  const int32_t index = host.services().page->GetPageIndex(document->currentPage);
  const lm::host::Page* page = host.documents().FindPage(document->currentPage);
  if (page == nullptr) return "";
  char name[32];
  std::snprintf(name, sizeof name, "%02zu-view.png", settings.snapshots.size() + 1);
  const std::filesystem::path path = settings.snapshotFolder / name;
  // The view shows the page at the screen's resolution.
  // A running edit draws its own marks (none while the hooks are toggled
  // out: the view shows what they left); otherwise the selected plug-in
  // objects show their owners' handles.
  const std::string problem =
      RenderPageToPng(host, int(index), 72, path, [&host, document, editing, hooksPaused, rect = page->rect] {
        lm::host::DrawFlowMarkers(host, document->currentPage);
        if (!editing) {
          host.documents().DrawShownHandles();
          return;
        }
        if (!hooksPaused) host.ui().RedrawViewMarks();
        LayViewMarksOver(host, rect);
      });
  if (problem.empty()) settings.snapshots.push_back(path);
  return problem;
}

}  // namespace lumaro

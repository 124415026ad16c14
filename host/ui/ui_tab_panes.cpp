// Tab panes: a row of tabs over pages inside a panel. Each page is a window
// whose procedure is the module's; the pane shows one page at a time and
// tells the pages when their tab is chosen or left. A page's dialog template
// gives the places of the items the module turns into host controls
// (InitGridItem).
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/platform_dialogs.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_panels.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/dialog_template.h"
#include "ui_panel_procs.h"

namespace lm::host {
namespace {

using namespace platform;

constexpr const char* kPaneClass = "LumaroTabPane";
constexpr const char* kPageClass = "LumaroTabPage";
constexpr int32_t kTabsId = 1;

struct TabPage {
  HWND window = nullptr;
  TabPageRecord record{};
  int16_t ownerTool = -1;
};

struct Pane {
  HWND tabs = nullptr;
  std::vector<TabPage> pages;
  int32_t shown = -1;
  bool announced = false;  // the page shown first was told it is chosen
};

// The page being created: its first messages arrive before CreateWindowExA
// has answered its handle.
TabPage* gTabBinding = nullptr;

Pane* PaneOf(HWND pane) {
  if (pane == nullptr || !IsWindow(pane)) return nullptr;
  char name[32] = {};
  GetClassNameA(pane, name, sizeof name);
  if (std::string(name) != kPaneClass) return nullptr;
  return reinterpret_cast<Pane*>(GetWindowLongPtrA(pane, GWLP_USERDATA));
}

TabPage* PageOf(HWND page) {
  Pane* pane = PaneOf(page != nullptr ? GetParent(page) : nullptr);
  if (pane == nullptr) return nullptr;
  for (TabPage& candidate : pane->pages)
    if (candidate.window == page) return &candidate;
  return nullptr;
}

RECT PageArea(HWND pane) {
  RECT client{};
  GetClientRect(pane, &client);
  client.top = std::min<LONG>(client.bottom, kTabRowHeight);
  return client;
}

LRESULT CallPage(const TabPage& page, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Host* host = Host::Current();
  // While the host goes down the modules may be gone: a page of a panel
  // whose procedure was let go hears nothing more.
  Panels* panels = Panels::Owning(window);
  const Panel* panel = panels != nullptr ? panels->Find(window) : nullptr;
  if (host == nullptr || page.record.proc == nullptr || panel == nullptr || panel->proc == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  Tools::CallerScope scope(host->tools(), page.ownerTool);
  return page.record.proc(window, message, wParam, lParam);
}

LRESULT PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (TabPage* page = PageOf(window)) return CallPage(*page, window, message, wParam, lParam);
  if (gTabBinding != nullptr) {
    gTabBinding->window = window;
    TabPage* page = gTabBinding;
    gTabBinding = nullptr;
    return CallPage(*page, window, message, wParam, lParam);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void LayOut(HWND paneWindow, Pane& pane) {
  RECT client{};
  GetClientRect(paneWindow, &client);
  if (pane.tabs != nullptr) MoveWindow(pane.tabs, 0, 0, client.right, kTabRowHeight, TRUE);
  const RECT area = PageArea(paneWindow);
  for (const TabPage& page : pane.pages) {
    if (page.window == nullptr) continue;
    MoveWindow(page.window, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
  }
}

// The user chose tab `index`: the page shown is left, the chosen one shown.
void Show(HWND paneWindow, int32_t index) {
  Pane* pane = PaneOf(paneWindow);
  if (pane == nullptr || index < 0 || index >= int32_t(pane->pages.size()) || index == pane->shown) return;
  const int32_t old = pane->shown;
  pane->shown = index;
  pane->announced = true;
  if (old >= 0) {
    const HWND left = pane->pages[size_t(old)].window;
    SendMessageA(left, PM_PAGE_LEFT, 0, 0);
    if (IsWindow(left)) ShowWindow(left, SW_HIDE);
  }
  pane = PaneOf(paneWindow);  // the page's procedure may have closed the panel
  if (pane == nullptr || index >= int32_t(pane->pages.size())) return;
  const HWND chosen = pane->pages[size_t(index)].window;
  ShowWindow(chosen, SW_SHOW);
  SendMessageA(chosen, PM_PAGE_SELECTED, 0, 0);
}

LRESULT PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Pane* pane = PaneOf(window);
  switch (message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (pane != nullptr && header != nullptr && header->hwndFrom == pane->tabs && header->code == TCN_SELCHANGE) {
        Show(window, int32_t(SendMessageA(pane->tabs, TCM_GETCURSEL, 0, 0)));
      }
      return 0;
    }
    case WM_SIZE:
      if (pane != nullptr) LayOut(window, *pane);
      return 0;
    case WM_NCDESTROY:
      // After the pages heard WM_DESTROY: the pane's own record goes last.
      if (pane != nullptr) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        delete pane;
      }
      return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

void RegisterClasses() {
  RegisterWindowClassOnce(kPaneClass, &PaneProc, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  RegisterWindowClassOnce(kPageClass, &PageProc, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
}

// Where the page's template places the item, in pixels.
std::optional<Rect16> TemplateItemRect(const TabPageRecord& record, int32_t item) {
  if (record.instance == nullptr) return std::nullopt;
  for (const BlobResource& blob : record.instance->blobs) {
    if (blob.id != uint32_t(uint16_t(record.dialogId)) || blob.size != sizeof(DialogTemplate) ||
        std::string_view(blob.type) != kDialogTemplateType) {
      continue;
    }
    const auto& dialog = *static_cast<const DialogTemplate*>(blob.data);
    for (const DialogItemTemplate& candidate : dialog.items)
      if (candidate.id == item) return PlacedItemRect(dialog, candidate);
  }
  return std::nullopt;
}

}  // namespace

// HostProcs.

PanelWindow CreatePaneWindow(PanelWindow frame, const RECT* rect, int32_t) {
  if (frame == nullptr || !IsWindow(frame) || rect == nullptr) return nullptr;
  RegisterClasses();
  const HWND window =
      CreateWindowExA(0, kPaneClass, "", WS_CHILD | WS_VISIBLE, rect->left, rect->top, rect->right - rect->left,
                      rect->bottom - rect->top, frame, nullptr, nullptr, nullptr);
  if (window == nullptr) return nullptr;
  auto* pane = new Pane;
  SetWindowLongPtrA(window, GWLP_USERDATA, LONG_PTR(reinterpret_cast<uintptr_t>(pane)));
  pane->tabs = CreateWindowExA(0, kTabControlClass, "", WS_CHILD | WS_VISIBLE, 0, 0, rect->right - rect->left,
                               kTabRowHeight, window, reinterpret_cast<HMENU>(uintptr_t(kTabsId)), nullptr, nullptr);
  if (pane->tabs == nullptr) {
    DestroyWindow(window);
    return nullptr;
  }
  return window;
}

PanelWindow AddTabPage(PanelWindow paneWindow, const TabPageRecord* record, const char* label, int32_t) {
  Pane* pane = PaneOf(paneWindow);
  Host* host = Host::Current();
  if (pane == nullptr || record == nullptr || record->proc == nullptr || host == nullptr) return nullptr;
  TabPage page;
  page.record = *record;
  page.ownerTool = host->tools().caller();
  const RECT area = PageArea(paneWindow);
  const bool first = pane->pages.empty();
  gTabBinding = &page;
  const HWND window =
      CreateWindowExA(0, kPageClass, "", WS_CHILD | (first ? WS_VISIBLE : 0), area.left, area.top,
                      area.right - area.left, area.bottom - area.top, paneWindow, nullptr, nullptr, nullptr);
  gTabBinding = nullptr;
  if (window == nullptr) return nullptr;
  page.window = window;
  pane->pages.push_back(page);
  const std::string text = label != nullptr ? label : "";
  TCITEMA tab{TCIF_TEXT, 0, 0, const_cast<char*>(text.c_str()), 0, 0, 0};
  SendMessageA(pane->tabs, TCM_INSERTITEMA, WPARAM(pane->pages.size() - 1), LPARAM(&tab));
  if (first) pane->shown = 0;
  SendMessageA(window, WM_INITDIALOG, 0, 0);
  if (!IsWindow(window)) return nullptr;
  SendMessageA(window, WM_SIZE, 0, MAKELPARAM(area.right - area.left, area.bottom - area.top));
  return IsWindow(window) ? window : nullptr;
}

void SetPaneSize(PanelWindow paneWindow, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Pane* pane = PaneOf(paneWindow);
  if (pane == nullptr) return;
  RECT client{};
  GetClientRect(GetParent(paneWindow), &client);
  const int32_t width = std::max<int32_t>(0, client.right - left - right);
  const int32_t height = std::max<int32_t>(0, client.bottom - top - bottom);
  MoveWindow(paneWindow, left, top, width, height, TRUE);
  pane = PaneOf(paneWindow);
  if (pane == nullptr) return;
  LayOut(paneWindow, *pane);
  const RECT area = PageArea(paneWindow);
  for (const TabPage& page : std::vector<TabPage>(pane->pages))
    if (IsWindow(page.window))
      SendMessageA(page.window, WM_SIZE, 0, MAKELPARAM(area.right - area.left, area.bottom - area.top));
  // Laid out the first time, the pane has its first page chosen.
  pane = PaneOf(paneWindow);
  if (pane != nullptr && !pane->announced && pane->shown >= 0) {
    pane->announced = true;
    SendMessageA(pane->pages[size_t(pane->shown)].window, PM_PAGE_SELECTED, 0, 0);
  }
}

PanelWindow InitGridItem(PanelWindow pageWindow, int32_t item, PanelProc proc) {
  const TabPage* page = PageOf(pageWindow);
  Host* host = Host::Current();
  if (page == nullptr || host == nullptr) return nullptr;
  const std::optional<Rect16> placed = TemplateItemRect(page->record, item);
  if (!placed) return nullptr;
  const RECT rect{placed->left, placed->top, placed->right, placed->bottom};
  GridPane* grid = host->ui().panels().MakeGrid(pageWindow, proc, item, rect);
  return grid != nullptr ? grid->window : nullptr;
}

bool Panels::ChooseTab(HWND window, int32_t tab) {
  struct Search {
    HWND pane = nullptr;
  } search;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM param) -> BOOL {
        auto* found = reinterpret_cast<Search*>(param);
        if (PaneOf(child) == nullptr) return TRUE;
        found->pane = child;
        return FALSE;
      },
      LPARAM(&search));
  Pane* pane = PaneOf(search.pane);
  const int32_t index = tab - 1;
  if (pane == nullptr || index < 0 || index >= int32_t(pane->pages.size())) return false;
  SendMessageA(pane->tabs, TCM_SETCURSEL, WPARAM(index), 0);
  Show(search.pane, index);
  return true;
}

}  // namespace lm::host

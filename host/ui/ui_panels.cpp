// Panels: a host window holding one child whose procedure is the module's.
// The module describes the panel (title, size, id), then builds its content
// in the host's window. Palette panels stay open; a panel dialog runs until
// it is closed; docked panels stand in a column in the host's dock area.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_panels.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "ui_panel_procs.h"

namespace lm::host {
namespace {

using namespace platform;

constexpr const char* kPanelClass = "LumaroPanel";
constexpr const char* kContentClass = "LumaroPanelContent";

// The panel whose content window is being created.
Panel* gPanelBinding = nullptr;

Panels* gPanelBindingOwner = nullptr;

std::vector<Panels*>& Registry() {
  static std::vector<Panels*> live;
  return live;
}

LRESULT ContentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Panels* panels = Panels::Owning(window);
  Panel* panel = panels != nullptr ? panels->Find(window) : nullptr;
  if (panel != nullptr && panel->content != window) panel = nullptr;
  if (panel == nullptr && gPanelBinding != nullptr) {
    panel = gPanelBinding;
    panels = gPanelBindingOwner;
    panel->content = window;
    gPanelBinding = nullptr;
  }
  if (panel == nullptr || panel->proc == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  return panels->CallPanel(*panel, window, message, wParam, lParam);
}

void RegisterPanelClasses() {
  RegisterWindowClassOnce(kPanelClass, &DefWindowProcA, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  RegisterWindowClassOnce(kContentClass, &ContentProc, nullptr);
}

int16_t Positive(int16_t value, int16_t otherwise) { return value > 0 ? value : otherwise; }

}  // namespace

void RegisterWindowClassOnce(const char* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSA known{};
  if (GetClassInfoA(nullptr, name, &known)) return;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = proc;
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  RegisterClassA(&windowClass);
}

Panels::Panels(Host& host) : host_(host) { Registry().push_back(this); }

Panels* Panels::Owning(HWND window) {
  for (Panels* panels : Registry()) {
    if (panels->Find(window) != nullptr || panels->Grid(window) != nullptr) return panels;
  }
  return nullptr;
}

Panels::~Panels() {
  // The modules may be going too: their procedures hear nothing more.
  grids_.clear();
  for (Panel* panel : order_) panel->proc = nullptr;
  for (Panel* panel : std::vector<Panel*>(order_)) Forget(panel);
  if (dock_ != nullptr && IsWindow(dock_)) DestroyWindow(dock_);
  std::erase(Registry(), this);
}

Panel* Panels::Open(PanelProc proc, int16_t left, int16_t top, bool modal, bool fullScreen) {
  if (proc == nullptr) return nullptr;
  RegisterPanelClasses();
  auto made = std::make_unique<Panel>();
  Panel* panel = made.get();
  panel->proc = proc;
  panel->modal = modal;
  panel->ownerTool = host_.tools().caller();
  panel->floating = POINT{left, top};
  panels_.push_back(std::move(made));
  order_.push_back(panel);
  panel->window =
      CreateWindowExA(0, kPanelClass, "", WS_POPUP | WS_VISIBLE, left, top, 1, 1, nullptr, nullptr, nullptr, nullptr);
  gPanelBinding = panel;
  gPanelBindingOwner = this;
  if (panel->window != nullptr) {
    // It carries the module's procedure and shows nothing: what the module
    // builds goes into the panel window, beside it.
    CreateWindowExA(0, kContentClass, "", WS_CHILD, 0, 0, 1, 1, panel->window, nullptr, nullptr, nullptr);
  }
  gPanelBinding = nullptr;
  if (panel->content == nullptr) {
    Forget(panel);
    return nullptr;
  }
  const HWND content = panel->content;
  std::array<char, kPanelTitleSize> title{};
  PanelDescription description{};
  description.title = title.data();
  const bool described = SendMessageA(content, PM_PANEL_DESCRIBE, 0, LPARAM(&description)) != 0;
  if (Find(content) != panel) return nullptr;
  // The title buffer is the host's, and the module may leave it unterminated.
  title.back() = '\0';
  if (!described) {
    Forget(panel);
    return nullptr;
  }
  panel->description = description;
  panel->description.title = nullptr;
  const char* named = description.title != nullptr ? description.title : title.data();
  panel->title.assign(named, strnlen(named, kPanelTitleSize - 1));
  const int16_t width = Positive(description.width, Positive(description.minimumWidth, 100));
  const int16_t height = Positive(description.height, Positive(description.minimumHeight, 100));
  SetWindowTextA(panel->window, panel->title.c_str());
  MoveWindow(panel->window, left, top, width, height, FALSE);
  MoveWindow(content, 0, 0, width, height, FALSE);
  SendMessageA(content, PM_PANEL_BUILD, WPARAM(0), LPARAM(0));
  // A procedure that closed its palette while building it took the panel away.
  if (Find(content) != panel) return nullptr;
  if (panel->closed) return panel;
  RECT shownRect{};
  GetWindowRect(panel->window, &shownRect);
  shown_.push_back({description.id, panel->title, int16_t(shownRect.right - shownRect.left),
                    int16_t(shownRect.bottom - shownRect.top), modal});
  UpdateWindow(panel->window);
  if (!fullScreen) SavePicture(*panel);
  return panel;
}

bool Panels::PlayUntilClosed(Panel* panel, int32_t unscriptedResult) {
  const HWND window = panel->window;
  UserScript& script = host_.ui().script();
  while (Find(window) == panel && !panel->closed) {
    if (script.empty()) {
      Close(panel, unscriptedResult);
      break;
    }
    host_.ui().PerformAnywhere(script.Take());
  }
  return Find(window) == panel;
}

int32_t Panels::RunModal(PanelProc proc) {
  Panel* panel = Open(proc, 0, 0, true);
  if (panel == nullptr) return 0;
  // With nothing scripted the user accepts the panel as it stands.
  if (!PlayUntilClosed(panel, 1)) return 0;
  const int32_t result = panel->result;
  Forget(panel);
  return result;
}

int32_t Panels::RunPopup(Panel* panel, Point16* position) {
  if (panel == nullptr || !panel->modal) return 0;
  // With nothing scripted the user clicks outside the pop-up, which closes it.
  if (!PlayUntilClosed(panel, 0)) return 0;
  RECT at{};
  GetWindowRect(panel->window, &at);
  if (position != nullptr) *position = Point16{int16_t(at.top), int16_t(at.left)};
  const int32_t result = panel->result;
  Forget(panel);
  return result;
}

void Panels::Close(Panel* panel, int32_t result) {
  if (panel == nullptr || panel->closed) return;
  panel->closed = true;
  panel->result = result;
  // A panel dialog's run takes it away; a palette goes at once.
  if (!panel->modal) Forget(panel);
}

void Panels::Forget(Panel* panel) {
  if (std::find(order_.begin(), order_.end(), panel) == order_.end()) return;
  panel->closed = true;  // what its windows do as they go cannot close it again
  const bool wasDocked = std::erase(dockOrder_, panel) != 0;
  // The module's procedure still hears WM_DESTROY for its windows.
  if (panel->window != nullptr && IsWindow(panel->window)) DestroyWindow(panel->window);
  std::erase(order_, panel);
  std::erase_if(panels_, [panel](const auto& candidate) { return candidate.get() == panel; });
  if (wasDocked) LayOutDock();
}

Panel* Panels::Find(HWND window) const {
  if (window == nullptr) return nullptr;
  for (Panel* panel : order_) {
    if (panel->window == window || panel->content == window ||
        (panel->window != nullptr && IsChild(panel->window, window))) {
      return panel;
    }
  }
  return nullptr;
}

Panel* Panels::FindById(uint32_t id) const {
  for (auto at = order_.rbegin(); at != order_.rend(); ++at) {
    if (!(*at)->closed && (*at)->description.id == id) return *at;
  }
  return nullptr;
}

LRESULT Panels::CallPanel(Panel& panel, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Tools::CallerScope scope(host_.tools(), panel.ownerTool);
  return panel.proc(window, message, wParam, lParam);
}

bool Panels::Dock(Panel* panel) {
  if (panel == nullptr || panel->closed || panel->modal) return false;
  if (panel->docked) return true;
  if (dock_ == nullptr || !IsWindow(dock_)) {
    RegisterPanelClasses();
    dock_ =
        CreateWindowExA(0, kPanelClass, "Dock", WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (dock_ == nullptr) return false;
  }
  RECT at{};
  GetWindowRect(panel->window, &at);
  panel->floating = POINT{at.left, at.top};
  SetParent(panel->window, dock_);
  panel->docked = true;
  dockOrder_.push_back(panel);
  LayOutDock();
  return true;
}

bool Panels::Undock(Panel* panel) {
  if (panel == nullptr || !panel->docked) return false;
  std::erase(dockOrder_, panel);
  panel->docked = false;
  RECT at{};
  GetWindowRect(panel->window, &at);
  SetParent(panel->window, nullptr);
  MoveWindow(panel->window, panel->floating.x, panel->floating.y, at.right - at.left, at.bottom - at.top, TRUE);
  LayOutDock();
  return true;
}

std::vector<Panel*> Panels::docked() const { return dockOrder_; }

void Panels::LayOutDock() {
  if (dock_ == nullptr || !IsWindow(dock_)) return;
  int32_t y = 0;
  int32_t width = 1;
  for (Panel* panel : dockOrder_) {
    RECT at{};
    GetWindowRect(panel->window, &at);
    const int32_t w = at.right - at.left;
    const int32_t h = at.bottom - at.top;
    MoveWindow(panel->window, 0, y, w, h, TRUE);
    y += h;
    width = std::max(width, w);
  }
  RECT dock{};
  GetWindowRect(dock_, &dock);
  MoveWindow(dock_, dock.left, dock.top, width, std::max<int32_t>(y, 1), TRUE);
}

void Panels::SavePicture(const Panel& panel, const char* suffix) {
  CommandLineDialogs& settings = CommandLineDialogSettings();
  if (settings.snapshotFolder.empty()) return;
  std::string module = "host";
  if (LoadedTool* tool = panel.ownerTool >= 0 ? host_.tools().Get(panel.ownerTool) : nullptr) module = tool->name();
  char name[96];
  std::snprintf(name, sizeof name, "%02zu-%s-panel-%u%s.png", settings.snapshots.size() + 1, module.c_str(),
                unsigned(panel.description.id), suffix);
  const std::filesystem::path path = settings.snapshotFolder / name;
  if (SaveWindowPng(panel.window, path.string().c_str())) {
    settings.snapshots.push_back(path);
  } else {
    settings.problems.push_back(path.string() + ": cannot write the panel's picture");
  }
}

void Panels::SaveEndPictures() {
  for (Panel* panel : std::vector<Panel*>(order_)) {
    if (panel != nullptr && !panel->closed && panel->window != nullptr) SavePicture(*panel, "-end");
  }
}

// HostProcs.

int32_t RunPanelDialog(int32_t, int32_t, PanelProc proc, int32_t, int32_t) {
  Ui& ui = CurrentHost().ui();
  if (ui.unattended()) return 0;
  return ui.panels().RunModal(proc);
}

PanelWindow CreatePaletteWindow(int16_t left, int16_t top, PanelProc proc) {
  Panel* panel = CurrentHost().ui().panels().Open(proc, left, top, false);
  return panel != nullptr && !panel->closed ? panel->window : nullptr;
}

PanelWindow FindPaletteWindow(uint32_t id) {
  Panel* panel = CurrentHost().ui().panels().FindById(id);
  return panel != nullptr && !panel->modal ? panel->window : nullptr;
}

void ClosePanel(PanelWindow window, int32_t result) {
  Panels& panels = CurrentHost().ui().panels();
  panels.Close(panels.Find(window), result);
}

PanelWindow CreatePopupWindow(const RECT* rect, PanelProc proc, int32_t) {
  Ui& ui = CurrentHost().ui();
  if (rect == nullptr || ui.unattended()) return nullptr;
  Panel* panel = ui.panels().Open(proc, int16_t(rect->left), int16_t(rect->top), true);
  return panel != nullptr && !panel->closed ? panel->window : nullptr;
}

int32_t RunPopupWindow(PanelWindow popup, Point16* position, const RECT*, int32_t, int32_t) {
  Panels& panels = CurrentHost().ui().panels();
  return panels.RunPopup(panels.Find(popup), position);
}

int32_t ShowPopupPanel(int16_t dialogId, int16_t width, int16_t height, DialogProc proc, int16_t left, int16_t top,
                       int16_t toolId, int32_t, void* data, uint8_t* cancelled) {
  Host& host = CurrentHost();
  LoadedTool* tool = host.tools().Get(toolId);
  if (tool == nullptr || host.ui().unattended()) return 0;
  DialogRecord record{};
  record.instance = tool->resources;
  record.id = dialogId;
  record.proc = proc;
  record.data = data;
  const PopupPlace place{left, top, width, height};
  const int32_t result = host.ui().RunModal(record, &place);
  if (result != 0 && cancelled != nullptr) *cancelled = 0;
  return result;
}

}  // namespace lm::host

#include <algorithm>
#include <string>

#include "host/host.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "platform/windows.h"
#include "sdk/procs/dialog_resize_events.h"
#include "ui_frame_procs.h"
#include "ui_windows.h"

namespace lm::host {
namespace {

// A palette's or a modal dialog's frame is the dialog itself.
DialogWindow* FrameOf(void* frame) {
  Host* host = Host::Current();
  DialogWindow* window = host != nullptr ? host->ui().Live(static_cast<DialogWindow*>(frame)) : nullptr;
  return window != nullptr && !window->closed ? window : nullptr;
}

int16_t Limit(int32_t value) { return int16_t(std::clamp<int32_t>(value, 0, INT16_MAX)); }

}  // namespace

void* GetFrameWindow(DialogWindow* window) { return FrameOf(window); }

void SetWindowData(void* frame, int32_t index, int32_t value) {
  DialogWindow* window = FrameOf(frame);
  if (window == nullptr) return;
  if (index == kFrameMinimumWidth) window->minWidth = Limit(value);
  if (index == kFrameMinimumHeight) window->minHeight = Limit(value);
  if (index == kFrameMaximumWidth) window->maxWidth = Limit(value);
  if (index == kFrameMaximumHeight) window->maxHeight = Limit(value);
}

void RegisterNamedControl(void* frame, DialogWindow* window, int32_t item, const char* name, int32_t left, int32_t top,
                          int32_t right, int32_t bottom) {
  DialogWindow* owner = FrameOf(frame);
  if (owner == nullptr || owner != window || window->Item(item) == nullptr) return;
  std::erase_if(window->anchors, [&](const DialogWindow::Anchor& anchor) { return anchor.item == item; });
  window->anchors.push_back({item, name != nullptr ? name : "", left != 0, top != 0, right != 0, bottom != 0});
}

void ResizeDialog(DialogWindow& window, int32_t width, int32_t height) {
  const int16_t w = int16_t(std::clamp<int32_t>(width, window.minWidth, std::max(window.minWidth, window.maxWidth)));
  const int16_t h =
      int16_t(std::clamp<int32_t>(height, window.minHeight, std::max(window.minHeight, window.maxHeight)));
  const int16_t dw = int16_t(w - window.width), dh = int16_t(h - window.height);
  window.width = w;
  window.height = h;
  for (const DialogWindow::Anchor& anchor : window.anchors) {
    DialogItem* item = window.Item(anchor.item);
    if (item == nullptr) continue;
    if (anchor.left) item->rect.left = int16_t(item->rect.left + dw);
    if (anchor.right) item->rect.right = int16_t(item->rect.right + dw);
    if (anchor.top) item->rect.top = int16_t(item->rect.top + dh);
    if (anchor.bottom) item->rect.bottom = int16_t(item->rect.bottom + dh);
    MoveItemWindow(*item);
  }
  if (window.window != nullptr)
    platform::SetWindowPos(window.window, nullptr, 0, 0, w, h, platform::SWP_NOMOVE | platform::SWP_NOZORDER);
  // The palette hears its new size before its lists draw at it.
  Ui& ui = Host::Current()->ui();
  const int16_t id = window.id;
  DialogResizedRecord resized{w, h};
  ui.Event(window, 0, TM_DIALOG_RESIZED, &resized);
  if (ui.Live(&window) == nullptr || window.id != id) return;
  if (!window.palette) {
    // A modal dialog hears the frame's message with the new size (width at
    // byte 0, height at byte 4 of the record its last parameter points to).
    const int32_t size[2] = {w, h};
    WindowMessageRecord message{nullptr, kFrameResizedMessage, 0, reinterpret_cast<intptr_t>(size), 0};
    ui.Event(window, 0, TM_DIALOG_WINDOW_MESSAGE, &message);
    if (ui.Live(&window) == nullptr || window.id != id) return;
  }
  // Each list draws again, its procedure told first that a pass begins.
  for (DialogItem& item : window.items) {
    if (item.kind != DialogItemKind::kDrawnList || item.window == nullptr) continue;
    DrawPassRecord pass{};
    ui.ListEvent(window, item, TM_DIALOG_DRAW_BEGIN, &pass);
    if (ui.Live(&window) == nullptr || window.id != id) return;
    platform::InvalidateRect(item.window, nullptr, platform::TRUE);
    platform::UpdateWindow(item.window);
    ui.ListEvent(window, item, TM_DIALOG_DRAW_END, &pass);
  }
}

std::string ResizePaletteNamed(Host& host, int32_t id, const double* size) {
  for (DialogWindow* palette : host.ui().palettes()) {
    if (palette->id != id || palette->closed) continue;
    ResizeDialog(*palette, int32_t(size[0]), int32_t(size[1]));
    return "";
  }
  return "no open palette " + std::to_string(id);
}

std::string PlacePaletteNamed(Host& host, int32_t id, const double* place) {
  for (DialogWindow* palette : host.ui().palettes()) {
    if (palette->id != id || palette->closed) continue;
    if (palette->window == nullptr) return "palette " + std::to_string(id) + " has no window";
    palette->left = int16_t(place[0]);
    palette->top = int16_t(place[1]);
    platform::SetWindowPos(palette->window, nullptr, int(place[0]), int(place[1]), 0, 0,
                           platform::SWP_NOSIZE | platform::SWP_NOZORDER);
    return "";
  }
  return "no open palette " + std::to_string(id);
}

}  // namespace lm::host

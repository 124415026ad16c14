// A dialog's picture taken with every item drawn again and the drawing's
// text calls kept, and the texts that drawing cut, told by the item that
// drew them: a label wider or taller than its item shows only in part.
#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "host/text.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "ui_windows.h"

namespace lm::host {
namespace {

bool InTree(platform::HWND window, platform::HWND root) {
  for (platform::HWND w = window; w != nullptr; w = platform::GetParent(w)) {
    if (w == root) return true;
  }
  return false;
}

struct DrawnBy {
  const DialogWindow* owner = nullptr;  // the dialog or the pane the item is of
  const DialogItem* item = nullptr;
};

// The item whose control (or a control inside it) drew with `call`'s DC, of
// the dialog or of a pane in its window; for text the dialog draws on
// itself, the smallest item whose rectangle holds the middle of its ink.
// No item for text of no item.
DrawnBy DrawingItem(const DialogWindow& window, const platform::GdiCall& call) {
  std::vector<const DialogWindow*> owners = PlacedPanes(window);
  owners.insert(owners.begin(), &window);
  for (platform::HWND w = call.window; w != nullptr && w != window.window; w = platform::GetParent(w)) {
    for (const DialogWindow* owner : owners) {
      for (const DialogItem& item : owner->items) {
        if (item.id != kRemovedItem && item.window == w) return {owner, &item};
      }
    }
  }
  if (call.window != window.window) return {};
  const int x = (call.ink.left + call.ink.right) / 2, y = (call.ink.top + call.ink.bottom) / 2;
  DrawnBy found;
  long smallest = LONG_MAX;
  for (const DialogItem& item : window.items) {
    const Rect16& r = item.rect;
    const long area = long(r.right - r.left) * long(r.bottom - r.top);
    if (item.id != kRemovedItem && item.visible && x >= r.left && x < r.right && y >= r.top && y < r.bottom &&
        area < smallest) {
      found = {&window, &item};
      smallest = area;
    }
  }
  return found;
}

}  // namespace

std::optional<std::vector<platform::GdiCall>> SaveDrawnDialogPng(DialogWindow& window, const std::string& path) {
  if (window.window == nullptr) return std::nullopt;
  platform::InvalidateRect(window.window, nullptr, platform::TRUE);
  platform::EnumChildWindows(
      window.window,
      [](platform::HWND child, platform::LPARAM) { return platform::InvalidateRect(child, nullptr, platform::TRUE); },
      0);
  const size_t before = platform::RecordedGdiCalls().size();
  platform::SetRecordingDefault(true);
  const bool saved = SaveDialogPng(window, path);
  platform::SetRecordingDefault(false);
  if (!saved) return std::nullopt;
  const std::vector<platform::GdiCall>& calls = platform::RecordedGdiCalls();
  std::vector<platform::GdiCall> drawn;
  for (size_t i = before; i < calls.size(); ++i) {
    if (calls[i].window != nullptr && InTree(calls[i].window, window.window)) drawn.push_back(calls[i]);
  }
  return drawn;
}

void AddCutTexts(const DialogWindow& window, const std::vector<platform::GdiCall>& drawn, nlohmann::json& dialog) {
  for (const platform::GdiCall& call : drawn) {
    if (!call.cut || call.text.empty()) continue;
    const std::string text = HostCharsToUtf8(call.text);
    const DrawnBy by = DrawingItem(window, call);
    nlohmann::json* entry = nullptr;
    if (by.item != nullptr) {
      // A pane's items carry their pane's id.
      const auto of = [&](const nlohmann::json& e) {
        return e["id"] == by.item->id &&
               (by.owner == &window ? !e.contains("pane") : e.value("pane", 0) == by.owner->id);
      };
      auto& items = dialog["items"];
      const auto at = std::find_if(items.begin(), items.end(), of);
      if (at != items.end()) entry = &*at;
    }
    if (entry == nullptr) entry = &dialog;
    // Its ink, in the pixels of the window that drew it, says which way it was cut.
    (*entry)["cut"].push_back(
        {{"text", text}, {"ink", {call.ink.left, call.ink.top, call.ink.right, call.ink.bottom}}});
  }
}

}  // namespace lm::host

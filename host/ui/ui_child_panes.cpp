// Panes of a dialog's own window (CreateChildPane): where a pane stands in
// its parent by its placement, shown and hidden with its window, and the
// parent grown to hold the panes it shows below its content. A palette
// made of panes thus draws as one window, the way its user sees it.
#include <algorithm>

#include "host/host.h"
#include "host/ui.h"
#include "platform/windows.h"
#include "ui_frame_procs.h"
#include "ui_windows.h"

namespace lm::host {
namespace {

// What a parent keeps under the lowest pane it grows to hold.
constexpr int kPaneMargin = 2;

bool IsPlacedPane(const DialogWindow& pane) { return pane.placement != 0 && pane.window != nullptr; }

// A pane's rectangle in its parent's client area.
platform::RECT RectInParent(const DialogWindow& pane) {
  platform::RECT r{};
  platform::GetWindowRect(pane.window, &r);
  platform::POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  platform::MapWindowPoints(nullptr, pane.parent->window, corners, 2);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The bottom of what the parent holds above `pane`: its items and the panes
// made before it, shown or not (a hidden page shows again in its place).
int ContentBottom(const DialogWindow& parent, const DialogWindow& pane) {
  int bottom = 0;
  for (const DialogItem& item : parent.items) {
    if (item.id != kRemovedItem) bottom = std::max<int>(bottom, item.rect.bottom);
  }
  for (const DialogWindow* other : parent.children) {
    if (other == &pane) break;
    if (IsPlacedPane(*other)) bottom = std::max<int>(bottom, RectInParent(*other).bottom);
  }
  return bottom;
}

const DialogItem* TabItem(const DialogWindow& parent) {
  for (const DialogItem& item : parent.items) {
    if (item.id != kRemovedItem && item.kind == DialogItemKind::kTab) return &item;
  }
  return nullptr;
}

}  // namespace

platform::POINT PanePlace(const DialogWindow& pane) {
  platform::POINT place{pane.paneLeft, pane.paneTop};
  if (pane.parent == nullptr) return place;
  if ((pane.placement & kPanePlacedUnderTabs) != 0) {
    if (const DialogItem* tabs = TabItem(*pane.parent)) {
      place.x += tabs->rect.left;
      place.y += tabs->rect.bottom;
    }
  } else if ((pane.placement & kPanePlacedBelow) != 0) {
    place.y += ContentBottom(*pane.parent, pane);
  }
  return place;
}

void ShowPane(DialogWindow& pane, bool shown) {
  pane.visible = shown;
  if (!IsPlacedPane(pane) || pane.parent == nullptr) return;
  platform::ShowWindow(pane.window, shown ? platform::SW_SHOW : platform::SW_HIDE);
  FitParentToPanes(*pane.parent);
}

void FitParentToPanes(DialogWindow& parent) {
  int height = parent.templateHeight;
  bool grows = false;
  for (const DialogWindow* pane : parent.children) {
    if (!IsPlacedPane(*pane) || (pane->placement & kPanePlacedBelow) == 0) continue;
    grows = true;
    if (pane->visible) height = std::max(height, int(RectInParent(*pane).bottom) + kPaneMargin);
  }
  if (grows && height != parent.height) ResizeDialog(parent, parent.width, height);
}

std::vector<const DialogWindow*> PlacedPanes(const DialogWindow& window) {
  std::vector<const DialogWindow*> panes;
  for (const DialogWindow* child : window.children) {
    if (!IsPlacedPane(*child)) continue;
    panes.push_back(child);
    for (const DialogWindow* inner : PlacedPanes(*child)) panes.push_back(inner);
  }
  return panes;
}

}  // namespace lm::host

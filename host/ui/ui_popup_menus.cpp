// Pop-up menus: the user's choice comes from the script, and what was shown
// is kept for tests; the check marks of items, and the host's answers about
// what a click means.
#include <functional>
#include <vector>

#include "host/broker.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/ui.h"
#include "sdk/services/paint_tool_ui_suite.h"
#include "sdk/suite_broker.h"
#include "ui_internal.h"
#include "ui_panel_procs.h"

namespace lm::host {

std::string Ui::TakePopupChoice() {
  if (script_.empty() || script_.front().kind != UserAction::Kind::kChooseMenu ||
      script_.front().menu != UserScript::kPopupMenu) {
    return {};
  }
  return script_.Take().text;
}

std::string Ui::ContextPopup(const std::string& item, const std::function<bool()>& show, const std::string& none) {
  const size_t before = shownPopups_.size();
  if (!item.empty()) script_.ChoosePopupItemFirst(item);
  const bool shown = show() && shownPopups_.size() != before;
  // A choice no pop-up took is not left for a later one.
  if (!item.empty() && !script_.empty() && script_.front().kind == UserAction::Kind::kChooseMenu &&
      script_.front().menu == UserScript::kPopupMenu && shownPopups_.size() == before)
    script_.Take();
  if (!shown) return none;
  if (!item.empty() && shownPopups_.back().chosen != item) return PopupMiss(shownPopups_.back(), item);
  return "";
}

std::string PopupMiss(const ShownPopup& popup, const std::string& item) {
  std::string enabled;
  bool disabled = false;
  for (const ShownPopup::Line& line : popup.lines) {
    const std::string label = MenuLabel(line.text);
    if (label.empty() || label == "-") continue;
    if (!line.enabled) {
      disabled = disabled || NamesMenuItem(line.text, item);
      continue;
    }
    enabled += (enabled.empty() ? "\"" : ", \"") + label + "\"";
  }
  return std::string("the popup has ") +
         (disabled ? "the item \"" + item + "\" disabled" : "no enabled item \"" + item + "\"") +
         " (its enabled items: " + (enabled.empty() ? "none" : enabled) + ")";
}

MenuNode* Ui::PopUp(MenuNode* menu, Point16 at) {
  if (!Live(menu) || !menu->isMenu) return nullptr;
  ShownPopup shown;
  shown.at = at;
  std::function<void(const MenuNode&, int32_t)> list = [&](const MenuNode& node, int32_t depth) {
    for (const MenuNode* item : node.items) {
      shown.lines.push_back({item->text, depth, item->enabled, item->checked});
      if (item->isMenu) list(*item, depth + 1);
    }
  };
  list(*menu, 0);
  MenuNode* chosen = nullptr;
  if (const std::string text = TakePopupChoice(); !text.empty()) {
    // An item is reached through enabled submenus only.
    std::function<MenuNode*(MenuNode&)> find = [&](MenuNode& node) -> MenuNode* {
      for (MenuNode* item : node.items) {
        if (!item->enabled) continue;
        if (item->isMenu) {
          if (MenuNode* inner = find(*item)) return inner;
        } else if (NamesMenuItem(item->text, text)) {
          return item;
        }
      }
      return nullptr;
    };
    chosen = find(*menu);
  }
  shown.chosen = chosen != nullptr ? chosen->text : "";
  shownPopups_.push_back(std::move(shown));
  return chosen;
}

MenuNode* PopUpMenuAt(MenuNode* menu, Point16 point, int32_t) { return CurrentHost().ui().PopUp(menu, point); }

namespace {

void SetMenuItemChecked(MenuNode* item, int32_t checked) {
  if (CurrentHost().ui().Live(item)) item->checked = checked != 0;
}

void NotifyBrushChanging() { CurrentHost().ui().NoteBrushChanging(); }

// Alt centres a shape on the click.
uint8_t IsClickQueryKeyDown(int32_t key) {
  return key == 2 && (CurrentHost().ui().modifiers() & kModifierAlt) != 0 ? 1 : 0;
}

// The rectangles a click can pick: the frames of the current page's
// objects on its visible layers, images aside (the edited one among them).
std::vector<FixedRect> ClickFrames() {
  std::vector<FixedRect> frames;
  Documents& docs = CurrentHost().documents();
  const Document* document = docs.current();
  const Page* page = document != nullptr ? docs.FindPage(document->currentPage) : nullptr;
  if (page == nullptr) return frames;
  for (LayerRef layerRef : page->layers) {
    const Layer* layer = docs.FindLayer(layerRef);
    if (layer == nullptr || !(layer->FlagsOn(page->ref) & kLayerVisible)) continue;
    for (ObjectRef ref : layer->objects) {
      const DrawingObject* object = docs.FindObject(ref);
      FixedRect frame{};
      if (object == nullptr || object->kind() == kObjectPaint || CurrentHost().procs().GetObjectFrame(ref, &frame) != 0)
        continue;
      if (frame.top < frame.bottom && frame.left < frame.right) frames.push_back(frame);
    }
  }
  return frames;
}

uint8_t HasClickRectangles(int32_t kind) { return kind == kClickRectangleKinds && !ClickFrames().empty() ? 1 : 0; }

uint8_t QueryClickRectangle(ClickRectangleQuery* query, int32_t kind) {
  if (query == nullptr || kind != kClickObjectFrames) return 0;
  query->found = {};
  const Fixed v = DoubleToFixed(query->v), h = DoubleToFixed(query->h);
  double smallest = 0;
  for (const FixedRect& frame : ClickFrames()) {
    if (v < frame.top || v >= frame.bottom || h < frame.left || h >= frame.right) continue;
    const double area = double(frame.bottom - frame.top) * double(frame.right - frame.left);
    if (query->found.bottom == query->found.top || area < smallest) {
      query->found = frame;
      smallest = area;
    }
  }
  return query->found.bottom > query->found.top ? 1 : 0;
}

uint8_t GetClickRectangle(const ClickRectangleQuery* query, FixedRect* out) {
  if (query == nullptr || out == nullptr || query->found.bottom <= query->found.top) return 0;
  *out = query->found;
  return 1;
}

PaintToolUiSuite gSuite{&PopUpMenuAt,        &SetMenuItemChecked,  &NotifyBrushChanging, &IsClickQueryKeyDown,
                        &HasClickRectangles, &QueryClickRectangle, &GetClickRectangle};

}  // namespace

void PublishPaintToolUiSuite(Host& host) {
  host.broker().PublishHostSuite(kPaintToolUiSuiteName, 1, &gSuite, sizeof(gSuite) / sizeof(SuiteProc));
}

}  // namespace lm::host

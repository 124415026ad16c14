// Why the user could not reach a dialog item or give it a value: the words
// a failed answer is reported with, so that the user learns what the dialog
// has and what it takes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "host/documents.h"
#include "host/host.h"
#include "host/ui.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

// The label of a static text: without its mnemonic marks and closing colon.
std::string LabelText(const std::string& text) {
  std::string label = MenuLabel(text);
  while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
  return label;
}

std::string Number(double value, int16_t decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp<int>(decimals, 0, 6), value);
  return text;
}

}  // namespace

std::string ItemLabel(const DialogWindow& window, const DialogItem& item) {
  // The static text on the item's row that ends nearest its left edge.
  const DialogItem* best = nullptr;
  for (const DialogItem& other : window.items) {
    if (other.kind != DialogItemKind::kText || !other.visible || LabelText(other.text).empty()) continue;
    const bool sameRow = other.rect.top < item.rect.bottom && other.rect.bottom > item.rect.top;
    if (!sameRow || other.rect.right > item.rect.left + 2) continue;
    if (best == nullptr || other.rect.right > best->rect.right) best = &other;
  }
  return best != nullptr ? LabelText(best->text) : "";
}

std::string UnreachableItem(Host& host, const DialogWindow& window, int16_t id) {
  const std::string what = "item " + std::to_string(id) + " of dialog " + std::to_string(window.id);
  const DialogItem* item = nullptr;
  for (const DialogItem& one : window.items) {
    if (one.id == id) item = &one;
  }
  if (item == nullptr) {
    std::set<int16_t> ids;
    for (const DialogItem& one : window.items) {
      if (one.id > 0 && one.visible) ids.insert(one.id);
    }
    std::string list;
    for (const int16_t one : ids) list += (list.empty() ? "" : ", ") + std::to_string(one);
    return what + ": the dialog has no such item (its items: " + (list.empty() ? "none" : list) + ")";
  }
  if (!item->visible) return what + ": the item is hidden";
  if (!item->enabled) {
    const Document* document = host.documents().current();
    const bool nothing = document == nullptr || document->selection.empty();
    // What the host knows of why: whether anything is selected.
    return what + ": the item is disabled" + (nothing ? "; nothing is selected" : "");
  }
  return what;
}

std::string ValueRefusal(const DialogWindow& window, const DialogItem& item, const std::string& value) {
  const bool numbers = item.numeric || item.kind == DialogItemKind::kSlider;
  if (!numbers) return "";
  char* end = nullptr;
  const double number = std::strtod(value.c_str(), &end);
  const bool isNumber = !value.empty() && *end == '\0' && std::isfinite(number);
  const bool ranged = item.maximum > item.minimum;
  if (isNumber && (!ranged || (number >= item.minimum && number <= item.maximum))) return "";
  if (!isNumber && item.mayBeEmpty && value.empty()) return "";
  const std::string label = ItemLabel(window, item);
  const std::string takes = ranged ? Number(item.minimum, item.decimals) + " to " + Number(item.maximum, item.decimals)
                                   : std::string("a number");
  return "item " + std::to_string(item.id) + (label.empty() ? "" : " (" + label + ")") + " of dialog " +
         std::to_string(window.id) + " takes " + takes + ", not " + value;
}

std::string EntryNames(const DialogItem& item) {
  std::string names;
  if (item.source == nullptr) return names;
  for (const MenuNode* entry : item.source->items) {
    const std::string label = MenuLabel(entry->text);
    if (!label.empty() && label != "-") names += (names.empty() ? "\"" : ", \"") + label + "\"";
  }
  return names;
}

}  // namespace lm::host

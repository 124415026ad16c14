// The Type dialog's items by number.
#include "type_dialog_items.h"

#include <cstdio>

#include "fontstyler_ids.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::fontstyler {

TypeDialogWindows& DialogWindows() {
  static TypeDialogWindows windows;
  return windows;
}

DialogWindow* PaneOfItem(int32_t item) {
  TypeDialogWindows& windows = DialogWindows();
  if (windows.frame == nullptr) return nullptr;
  if (item == kItemDialogTabs) return windows.frame;
  if (item == kItemApply || item == kItemStylePopup || item == kItemCharStyles || item == kItemParaStyles ||
      item == kItemStyleFiles || item == kItemDeleteStyle || item == kItemCreateStyle) {
    return windows.strip;
  }
  if ((item >= 200 && item < 300) || item == 2070 || item == 2071) return windows.pages[kPaneCharacter];
  if ((item >= 300 && item < 400) || item == 2075) return windows.pages[kPaneParagraph];
  if (item >= 400 && item < 500) return windows.pages[kPaneIndent];
  if (item >= 500 && item < 600) return windows.pages[kPaneHyphens];
  if (item >= 600 && item < 700) return windows.pages[kPaneSpacing];
  if (item >= 700 && item < 800) return windows.pages[kPaneStyles];
  return nullptr;
}

double ItemValue(int32_t item) {
  DialogWindow* pane = PaneOfItem(item);
  return pane != nullptr ? Host().GetDialogItemValue(pane, item) : 0.0;
}

void SetItemValue(int32_t item, double value) {
  if (DialogWindow* pane = PaneOfItem(item)) Host().SetDialogItemValue(pane, item, value);
}

std::string ItemText(int32_t item) {
  char text[300] = {};
  if (DialogWindow* pane = PaneOfItem(item)) Host().GetDialogItemText(pane, item, text, sizeof text);
  return text;
}

void SetItemText(int32_t item, const std::string& text) {
  if (DialogWindow* pane = PaneOfItem(item)) Host().SetDialogItemText(pane, item, text.c_str());
}

void SetItemEnabled(int32_t item, bool enabled) {
  if (DialogWindow* pane = PaneOfItem(item)) (enabled ? Host().EnableDialogItem : Host().DisableDialogItem)(pane, item);
}

void SetItemShown(int32_t item, bool shown) {
  if (DialogWindow* pane = PaneOfItem(item)) (shown ? Host().ShowDialogItem : Host().HideDialogItem)(pane, item);
}

void SetItemRange(int32_t item, double minimum, double maximum) {
  if (DialogWindow* pane = PaneOfItem(item)) Host().SetDialogItemRange(pane, item, minimum, maximum);
}

void SetItemMaximum(int32_t item, double maximum) {
  if (DialogWindow* pane = PaneOfItem(item)) Host().SetDialogItemMaxValue(pane, item, maximum);
}

void SetItemMinimum(int32_t item, double minimum) {
  if (DialogWindow* pane = PaneOfItem(item)) Host().SetDialogItemMinValue(pane, item, minimum);
}

void ShowNumber(int32_t item, double value, bool known) {
  if (known) {
    SetItemValue(item, value);
  } else {
    SetItemText(item, "");
  }
}

void ShowState(int32_t item, int32_t value, bool known) { SetItemValue(item, known ? double(value) : 2.0); }

void InitNumberItem(DialogWindow* pane, int16_t item, double minimum, double maximum, int16_t decimals) {
  EditItemSetup setup{};
  setup.itemId = item;
  setup.kind = kEditKindNumber;
  setup.decimals = decimals < 0 ? 2 : decimals;
  setup.minimum = Fixed(minimum * 65536.0);
  setup.maximum = Fixed(maximum * 65536.0);
  setup.step = Fixed(65536);
  setup.word32 = 1;
  setup.word84 = 1;
  Host().InitEditItem(pane, &setup);
}

ItemSource EntriesSource(int32_t item, const std::vector<std::string>& entries) {
  MenuHandle menu = Host().NewMenu("TYPEENTRIES", 0, 0);
  for (const std::string& entry : entries) Host().InsertItemIntoMenu(menu, Host().NewMenuItem(entry.c_str(), 0, 0), -1);
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = item;
  return source;
}

std::vector<std::string> StringEntries(int32_t first, int32_t count) {
  std::vector<std::string> entries;
  for (int32_t id = first; id < first + count; ++id) entries.emplace_back(ToolString().FromResource(id).Text());
  return entries;
}

void InitStringPopup(DialogWindow* pane, int32_t item, int32_t first, int32_t count) {
  ItemSource source = EntriesSource(item, StringEntries(first, count));
  Host().InitPopupItem(pane, item, &source);
}

void SetCheckField(uint8_t& field, uint32_t& changed, uint32_t bit, double value) {
  field = uint8_t(value);
  if (value == 2) {
    changed &= ~bit;
  } else {
    changed |= bit;
  }
}

}  // namespace lm::fontstyler

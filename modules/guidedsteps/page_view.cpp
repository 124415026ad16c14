// Laying out a page. The column of items starts 205 pixels in; rows follow
// the script's lines, each below the tallest control of the row before.
// Ids: item controls count from 300 for every page, push buttons from 1599
// on across the page's branches, texts that answer nothing take negative ids.
#include "page_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialog_items.h"
#include "dib.h"
#include "item_parser.h"
#include "platform/gdi.h"
#include "script_file.h"
#include "sdk/dialog_template.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "wizard_ids.h"

namespace lm::guidedsteps {
namespace {

constexpr int16_t kLineHeight = 15;
constexpr int16_t kButtonHeight = 20;
constexpr int16_t kPopupHeight = 20;

struct Extent {
  int width = 0;
  int height = 0;
};

// The text in the interface font: its width on one line and the height it
// takes wrapped at `width`.
Extent Measure(const std::string& text, int width) {
  using namespace platform;
  Extent extent{0, kLineHeight};
  if (text.empty()) return extent;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(Host().GetUIFont()));
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  extent.width = size.cx;
  const int lines = width > 0 ? std::max(1, (int(size.cx) + width - 1) / width) : 1;
  extent.height = std::max<int>(kLineHeight, lines * int(size.cy));
  return extent;
}

// A text control fitted to its text: no wider than asked, grown by 3 % (at
// most 10 pixels) so the last letter is not cut.
Rect16 FitText(const std::string& text, int16_t x, int16_t y, int16_t width) {
  const Extent extent = Measure(text, width);
  int fitted = width;
  if (extent.width < width) {
    const int grown = extent.width + std::min(10, int(std::ceil(extent.width * 0.03)));
    fitted = std::min<int>(width, grown);
  }
  return Rect16{y, x, int16_t(y + extent.height), int16_t(x + fitted)};
}

bool Preset(Wizard& wizard, const std::string& name, int16_t& value, char* text = nullptr, size_t size = 0) {
  value = 0;
  if (text != nullptr && size > 0) text[0] = '\0';
  return !name.empty() && wizard.GetPresetValue(name, value, text, size);
}

struct Layout {
  const DialogItems& items;
  DialogWindow* dialog;
  Wizard& wizard;
  WizardPage& page;
  int32_t nextId = kFirstItemId;
  int32_t nextText = -1;
  // Push buttons count on from 1599 across the branches: two buttons of one
  // id could not be told apart, and a click would answer the other's value.
  int32_t nextButton = kFirstPushButton;
};

// One item's controls at (x, top); the height they take, 0 when none was made.
int16_t BuildItem(Layout& layout, WizardItem& item, int16_t top) {
  DialogWindow* dialog = layout.dialog;
  const int16_t x = int16_t(item.x + kItemColumn);
  const int16_t width = ItemWidth(item.x, item.width);
  const Rect16 line{top, x, int16_t(top + kLineHeight), int16_t(x + width)};
  const ItemType type = TypeOf(item.type);
  const int32_t id = layout.nextId;
  item.control = 0;
  item.controlCount = 0;
  switch (type) {
    case ItemType::kEdit:
    case ItemType::kNumEdit: {
      ++layout.nextId;
      if (!layout.items.New(dialog, id, DialogItemKind::kText, line, "")) return 0;
      EditItemSetup setup{};
      setup.itemId = int16_t(id);
      setup.kind = type == ItemType::kEdit ? kEditKindText : 2;
      if (type == ItemType::kNumEdit) {
        const bool fraction = item.fractional != 0;
        setup.minimum = fraction ? DoubleToFixed(item.minimum) : IntToFixed(int32_t(item.minimum));
        setup.maximum = fraction ? DoubleToFixed(item.maximum) : IntToFixed(int32_t(item.maximum));
        setup.decimals = fraction ? 2 : 0;
      }
      Host().InitEditItem(dialog, &setup);
      char text[64];
      int16_t value = 0;
      if (!Preset(layout.wizard, item.name, value, text, sizeof text) || text[0] == '\0') {
        if (type == ItemType::kNumEdit) {
          std::snprintf(text, sizeof text, "%g", item.preset);
        } else {
          text[0] = '\0';
        }
      }
      Host().SetDialogItemText(dialog, id, text);
      item.control = id;
      item.controlCount = 1;
      return kLineHeight;
    }
    case ItemType::kPopup: {
      ++layout.nextId;
      MenuHandle menu = Host().NewMenu("POPUP", 0, 0);
      for (size_t i = 0; i < item.popupChoices.size(); ++i) {
        const std::string& choice = item.popupChoices[i];
        MenuHandle entry = choice.empty() ? Host().NewMenuItem("-", 0, -1) : Host().NewMenuItem(choice.c_str(), 0, 0);
        Host().InsertItemIntoMenu(menu, entry, 0);
      }
      const Rect16 rect{top, x, int16_t(top + kPopupHeight), int16_t(x + width)};
      if (!layout.items.New(dialog, id, DialogItemKind::kPopup, rect, "")) {
        Host().DisposeMenu(menu);
        return 0;
      }
      ItemSource source{};
      source.menu = menu;
      source.ownsMenu = 1;
      source.itemId = id;
      Host().SetDialogItemSource(dialog, id, &source);
      int16_t value = 0;
      Preset(layout.wizard, item.name, value);
      Host().SetDialogItemValue(dialog, id, double(std::max<int16_t>(value, 0) + 1));
      item.control = id;
      item.controlCount = 1;
      return kPopupHeight;
    }
    case ItemType::kCheckbox: {
      ++layout.nextId;
      const Rect16 rect = FitText(item.text, x, top, width);
      if (!layout.items.New(dialog, id, DialogItemKind::kCheckBox, rect, item.text.c_str())) return 0;
      int16_t value = 0;
      Preset(layout.wizard, item.name, value);
      Host().SetDialogItemValue(dialog, id, value != 0 ? 1.0 : 0.0);
      item.control = id;
      item.controlCount = 1;
      return int16_t(rect.bottom - rect.top);
    }
    case ItemType::kRadioGroup: {
      const int32_t count = int32_t(item.radioChoices.size());
      layout.nextId += count + 1;
      int16_t tallest = 0;
      int32_t made = 0;
      for (const RadioChoice& choice : item.radioChoices) {
        const int16_t choiceX = int16_t(choice.x + kItemColumn);
        const int16_t choiceTop = int16_t(top + (std::max<int16_t>(choice.line, 1) - 1) * 20);
        const Rect16 rect{choiceTop, choiceX, int16_t(choiceTop + kLineHeight),
                          int16_t(choiceX + std::max<int16_t>(choice.width, 0))};
        if (!layout.items.New(dialog, id + made, DialogItemKind::kRadio, rect, choice.label.c_str())) break;
        tallest = std::max<int16_t>(tallest, int16_t(rect.bottom - top));
        ++made;
      }
      if (made < count) {
        // A group is shown whole or not at all.
        for (int32_t i = 0; i < made; ++i) layout.items.Dispose(dialog, id + i);
        return 0;
      }
      if (count == 0) return 0;
      int16_t value = 0;
      Preset(layout.wizard, item.name, value);
      layout.items.SetRadioGroup(dialog, id, id + count - 1, id + std::clamp<int32_t>(value, 0, count - 1));
      item.control = id;
      item.controlCount = int16_t(count);
      return tallest;
    }
    case ItemType::kStatic: {
      ++layout.nextId;
      const int32_t textId = layout.nextText--;
      const Rect16 rect = FitText(item.text, x, top, width);
      if (!layout.items.New(dialog, textId, DialogItemKind::kText, rect, item.text.c_str())) return 0;
      item.control = textId;
      item.controlCount = 1;
      return int16_t(rect.bottom - rect.top);
    }
    case ItemType::kButton: {
      ++layout.nextId;
      const int32_t measured = Measure(item.text, 0).width;
      const int16_t buttonWidth = int16_t(measured >= 50 ? measured : (measured + 1) / 2 + 50);
      const int32_t buttonItem = layout.nextButton++;
      if (layout.items.NewPushButton(dialog, buttonItem, item.text.c_str(), x, top, kButtonHeight, buttonWidth) == 0)
        return 0;
      Host().SetDialogItemUserData(dialog, buttonItem, uintptr_t(intptr_t(std::atoi(item.name.c_str()))));
      item.control = buttonItem;
      item.controlCount = 1;
      return kButtonHeight;
    }
    case ItemType::kUnknown: break;
  }
  return 0;
}

// The branch's items below `y`; answers the y below them.
int16_t LayOutBranch(Layout& layout, WizardBranch& branch, int16_t y) {
  int16_t rowTop = int16_t(y + 5);
  int16_t tallest = 0;
  bool first = true;
  int16_t row = 0;
  for (WizardItem& item : branch.items) {
    if (!first && item.row != row) {
      rowTop = int16_t(rowTop + tallest + 4);
      tallest = 0;
    }
    first = false;
    row = item.row;
    tallest = std::max(tallest, BuildItem(layout, item, rowTop));
  }
  return int16_t(rowTop + tallest + 4 + 15);
}

void SetEnabled(DialogWindow* dialog, int32_t item, bool on) {
  if (on) {
    Host().EnableDialogItem(dialog, item);
  } else {
    Host().DisableDialogItem(dialog, item);
  }
}

std::string ControlText(DialogWindow* dialog, int32_t item) {
  char text[kTextSize] = {};
  Host().GetDialogItemText(dialog, item, text, sizeof text);
  return text;
}

void Alert(const std::string& text) {
  Host().ShowAlert(ToolString(text.c_str()), ToolString("OK"), ToolString(), ToolString());
}

void ShowUnableToFind(WizardPage& page, const std::string& script) {
  char text[kTextSize];
  std::snprintf(text, sizeof text, ToolString().FromResource(kStrUnableToFindFormat).Text(), script.c_str());
  page.instruction = text;
  Alert(std::string(ToolString().FromResource(kStrUnableToFind).Text()) + script + "!");
}

// The picture of the selected branch; a picture that cannot be read is left out, and said so once.
void ShowPicture(DialogWindow* dialog, const WizardPage& page, const WizardBranch& branch) {
  std::string path;
  if (branch.bitmap.empty() || !WizardFilePath(page.folder, branch.bitmap, path)) {
    Host().HideDialogItem(dialog, kItemPicture);
    return;
  }
  Dib dib;
  std::string problem;
  if (!ReadDibFile(path, dib, problem)) {
    if (ControlText(dialog, kItemPicture) != path) {
      Host().SetDialogItemText(dialog, kItemPicture, path.c_str());
      Alert(page.folder + "\\" + branch.bitmap + ": " + problem.substr(path.size() + 2));
    }
    Host().HideDialogItem(dialog, kItemPicture);
    return;
  }
  if (ControlText(dialog, kItemPicture) != path) Host().SetDialogItemText(dialog, kItemPicture, path.c_str());
  Host().ShowDialogItem(dialog, kItemPicture);
}

WizardAnswer AnswerOf(DialogWindow* dialog, const WizardItem& item) {
  WizardAnswer answer;
  answer.name = item.name;
  switch (TypeOf(item.type)) {
    case ItemType::kEdit:
    case ItemType::kNumEdit:
    case ItemType::kStatic:
      answer.kind = AnswerKind::kText;
      answer.text = ControlText(dialog, item.control);
      break;
    case ItemType::kRadioGroup:
      answer.kind = AnswerKind::kInteger;
      answer.integer = -1;
      for (int32_t i = 0; i < item.controlCount; ++i) {
        if (Host().GetDialogItemValue(dialog, item.control + i) != 0.0) {
          answer.integer = i;
          break;
        }
      }
      break;
    case ItemType::kPopup:
      answer.kind = AnswerKind::kInteger;
      answer.integer = int32_t(std::lround(Host().GetDialogItemValue(dialog, item.control))) - 1;
      break;
    case ItemType::kCheckbox:
      answer.kind = AnswerKind::kByte;
      answer.byte = Host().GetDialogItemValue(dialog, item.control) != 0.0 ? 1 : 0;
      break;
    default: answer.name.clear(); break;
  }
  return answer;
}

}  // namespace

int16_t ItemWidth(int16_t x, int16_t width) {
  if (width == 0 || width > kBranchWidth || width < 0) return int16_t(kRightEdge - std::abs(x + kItemColumn));
  return width;
}

ShowResult ShowPage(DialogWindow* dialog, Wizard& wizard, bool backAllowed, const std::string& script,
                    int16_t presetBranch, WizardPage& page) {
  int16_t preset = presetBranch;
  if (int16_t value = 0; Preset(wizard, script, value)) preset = value;
  std::string problem;
  const PageRead read = ReadPage(page, script, problem);
  if (read == PageRead::kRefused) {
    page.instruction = problem;
    Alert(problem);
    return ShowResult::kRefused;
  }
  if (read == PageRead::kNotFound || page.branches.empty()) ShowUnableToFind(page, script);
  const DialogItems items;
  Host().SetDialogItemText(dialog, 0, page.title.c_str());
  int16_t y = 10;
  if (!page.instruction.empty()) {
    const Rect16 rect = FitText(page.instruction, 190, y, 230);
    if (items.New(dialog, kItemInstruction, DialogItemKind::kText, rect, page.instruction.c_str())) {
      y = int16_t(y + rect.bottom - rect.top);
    }
  }
  SetEnabled(dialog, kItemFinish, true);
  SetEnabled(dialog, kItemCancel, true);
  if (page.branches.empty()) {
    SetEnabled(dialog, kItemNext, false);
    Host().HideDialogItem(dialog, kItemPicture);
  } else {
    SetEnabled(dialog, kItemNext, !page.branches.front().nextScript.empty());
    Layout layout{items, dialog, wizard, page};
    const int16_t count = int16_t(page.branches.size());
    if (!page.branches.front().text.empty() && count > 1) {
      preset = std::clamp<int16_t>(preset, 0, int16_t(count - 1));
      for (int16_t i = 0; i < count; ++i) {
        WizardBranch& branch = page.branches[size_t(i)];
        y = int16_t(y + (i == 0 ? 10 : 15));
        const Rect16 rect = FitText(branch.text, kItemColumn, y, kBranchWidth);
        if (items.New(dialog, kFirstBranchButton + i, DialogItemKind::kRadio, rect, branch.text.c_str())) {
          y = int16_t(y + rect.bottom - rect.top);
        }
        y = LayOutBranch(layout, branch, y);
      }
      items.SetRadioGroup(dialog, kFirstBranchButton, kFirstBranchButton + count - 1, kFirstBranchButton + preset);
    } else {
      // One branch, or branches without labels: only the first is offered.
      y = int16_t(y + 10);
      preset = 0;
      LayOutBranch(layout, page.branches.front(), y);
    }
    page.nextItemId = layout.nextId;
    SelectBranch(dialog, preset, page);
  }
  SetEnabled(dialog, kItemBack, backAllowed);
  return ShowResult::kShown;
}

void SelectBranch(DialogWindow* dialog, int16_t branch, WizardPage& page) {
  if (branch < 0 || size_t(branch) >= page.branches.size()) return;
  page.selectedBranch = branch;
  const WizardBranch& selected = page.branches[size_t(branch)];
  SetEnabled(dialog, kItemNext, !selected.nextScript.empty());
  for (size_t i = 0; i < page.branches.size(); ++i) {
    for (const WizardItem& item : page.branches[i].items) {
      for (int32_t c = 0; c < item.controlCount; ++c) SetEnabled(dialog, item.control + c, i == size_t(branch));
    }
  }
  ShowPicture(dialog, page, selected);
}

int16_t SelectedBranch(DialogWindow* dialog, const WizardPage& page) {
  if (page.branches.size() <= 1) return 0;
  for (size_t i = 0; i < page.branches.size(); ++i) {
    if (Host().GetDialogItemValue(dialog, kFirstBranchButton + int32_t(i)) != 0.0) return int16_t(i);
  }
  return 0;
}

void ClearPage(DialogWindow* dialog, Wizard& wizard, WizardPage& page, bool keep) {
  const DialogItems items;
  items.Dispose(dialog, kItemInstruction);
  for (size_t i = 0; i < page.branches.size(); ++i) {
    items.Dispose(dialog, kFirstBranchButton + int32_t(i));
    for (const WizardItem& item : page.branches[i].items) {
      if (keep && item.controlCount > 0) UpsertAnswer(wizard.answers(), AnswerOf(dialog, item));
      for (int32_t c = 0; c < item.controlCount; ++c) items.Dispose(dialog, item.control + c);
    }
  }
  page.branches.clear();
  if (!keep) return;
  for (const WizardAnswer& answer : wizard.answers()) {
    if (!wizard.ApplyAnswer(answer)) break;
  }
}

}  // namespace lm::guidedsteps

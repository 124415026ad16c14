// The items of the Type dialog, reached by their numbers whatever pane holds
// them: every number is used once across the frame, the pages and the style
// strip.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/sdk.h"

namespace lm::fontstyler {

// The pages in tab order; the index is the record's `dialogPane`.
enum TypePane : int16_t { kPaneCharacter, kPaneParagraph, kPaneIndent, kPaneHyphens, kPaneSpacing, kPaneStyles };
inline constexpr size_t kPaneCount = 6;

struct TypeDialogWindows {
  DialogWindow* frame = nullptr;
  std::array<DialogWindow*, kPaneCount> pages{};
  DialogWindow* strip = nullptr;
};
TypeDialogWindows& DialogWindows();

// The pane that holds the item; null while the dialog is closed.
DialogWindow* PaneOfItem(int32_t item);

double ItemValue(int32_t item);
void SetItemValue(int32_t item, double value);
std::string ItemText(int32_t item);
void SetItemText(int32_t item, const std::string& text);
void SetItemEnabled(int32_t item, bool enabled);
void SetItemShown(int32_t item, bool shown);
void SetItemRange(int32_t item, double minimum, double maximum);
void SetItemMaximum(int32_t item, double maximum);
void SetItemMinimum(int32_t item, double minimum);
// A field of a value the selection does not share shows no text.
void ShowNumber(int32_t item, double value, bool known);
// A check box or picture button of such a value shows 2.
void ShowState(int32_t item, int32_t value, bool known);

// A number field from `minimum` to `maximum` with that many decimals (-1:
// as the host shows lengths, two decimals here).
void InitNumberItem(DialogWindow* pane, int16_t item, double minimum, double maximum, int16_t decimals);
// The source of a popup, combo or tab item with these entries; the item
// owns the menu.
ItemSource EntriesSource(int32_t item, const std::vector<std::string>& entries);
// The module's strings first .. first + count - 1.
std::vector<std::string> StringEntries(int32_t first, int32_t count);
// A popup of those strings.
void InitStringPopup(DialogWindow* pane, int32_t item, int32_t first, int32_t count);
// A check box's field and its changed bit; a mixed box (2) applies nothing.
void SetCheckField(uint8_t& field, uint32_t& changed, uint32_t bit, double value);

}  // namespace lm::fontstyler

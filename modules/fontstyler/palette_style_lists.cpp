// The Type palette's style lists.
#include "palette_style_lists.h"

#include <string>
#include <vector>

#include "settings_actions.h"
#include "shell/module_globals.h"
#include "style_lists.h"
#include "style_sheet_entries.h"
#include "type_changes.h"
#include "type_dialog_items.h"
#include "type_palette.h"

namespace lm::fontstyler {
namespace {

constexpr int32_t kFontModeItems[] = {kFontField, kSizeField, kStyleBar, kLeadingField, kKerningField};
constexpr int32_t kStyleModeItems[] = {1138, kParagraphStyleList, 1140, kCharacterStyleList};

// Entries as the lists were last filled, "None" first.
std::vector<std::string>& Entries(int32_t list) {
  static std::vector<std::string> paragraph, character;
  return list == kParagraphStyleList ? paragraph : character;
}

std::string NameOf(int32_t id, bool character) {
  HostProcs& host = Host();
  if (id == 0) return {};
  if (character) {
    const CharacterStyleEntry* entry = host.GetStyleEntry(id);
    return entry != nullptr && !(entry->flags & kStyleHidden) ? StoredStyleName(entry->name) : std::string();
  }
  const ParagraphStyleEntry* entry = host.GetTypeStyle(id);
  return entry != nullptr && !(entry->flags & kStyleHidden) ? StoredStyleName(entry->name) : std::string();
}

void Fill(DialogWindow* window, int32_t list, int32_t kinds, const std::string& shown) {
  std::vector<std::string>& entries = Entries(list);
  entries = StylePopupEntries(kinds, true);
  int32_t select = 1;
  for (size_t i = 1; i < entries.size() && !shown.empty(); ++i) {
    if (EntryName(entries[i]) == shown) select = int32_t(i + 1);
  }
  ItemSource source = EntriesSource(list, entries);
  Host().InitPopupItem(window, list, &source);
  Host().SetDialogItemValue(window, list, select);
}

}  // namespace

void ShowPaletteStyleMode(DialogWindow* window, bool styleMode) {
  HostProcs& host = Host();
  for (int32_t item : kFontModeItems) styleMode ? host.HideDialogItem(window, item) : host.ShowDialogItem(window, item);
  for (int32_t item : kStyleModeItems)
    styleMode ? host.ShowDialogItem(window, item) : host.HideDialogItem(window, item);
}

void RefreshPaletteStyleLists(DialogWindow* window, const TypeAttributes& record) {
  if (window == nullptr) return;
  Fill(window, kParagraphStyleList, 1, NameOf(record.paraStyleId, false));
  Fill(window, kCharacterStyleList, 0, NameOf(record.charStyleId, true));
}

void PaletteStyleChosen(DialogWindow* window, int32_t list, TypeAttributes& record) {
  const std::vector<std::string>& entries = Entries(list);
  const int32_t value = int32_t(Host().GetDialogItemValue(window, list));
  if (value < 1 || size_t(value) > entries.size()) return;
  const std::string& entry = entries[size_t(value - 1)];
  const int32_t paragraph = FindStyleIdOfEntry(entry, 1);
  const int32_t character = FindStyleIdOfEntry(entry, 0);
  // "None" takes both kinds of style off the selection.
  SetTypeStyleIds(record, paragraph, character, value == 1);
  record.styleChanged |= list == kParagraphStyleList ? kStylePara : kStyleChar;
  const bool applied = SubmitTypeChange(record, true);
  RefreshTypePalette(window);
  if (applied) DoSetTypeStyle(paragraph, character, kActionContextRecordOnly);
}

}  // namespace lm::fontstyler

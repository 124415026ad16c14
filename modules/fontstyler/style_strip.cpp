// The strip's style popup and its style buttons.
#include "style_strip.h"

#include <cstring>

#include "fontstyler_ids.h"
#include "read_attributes.h"
#include "settings_actions.h"
#include "shell/module_globals.h"
#include "style_dialogs.h"
#include "style_lists.h"
#include "style_sheet_entries.h"
#include "style_steps.h"
#include "type_dialog_items.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

std::vector<std::string>& Entries() {
  static std::vector<std::string> entries;
  return entries;
}

void SetEntries(std::vector<std::string> entries, int32_t select) {
  DialogWindow* strip = DialogWindows().strip;
  Entries() = std::move(entries);
  if (strip == nullptr) return;
  ItemSource source = EntriesSource(kItemStylePopup, Entries());
  Host().InitPopupItem(strip, kItemStylePopup, &source);
  Host().SetDialogItemValue(strip, kItemStylePopup, select);
}

bool SelectByName(const std::string& name) {
  const std::vector<std::string>& entries = Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].size() >= 5 && entries[i].substr(5) == name) {
      SelectStripEntry(int32_t(i + 1));
      return true;
    }
  }
  return false;
}

bool Selected(const std::string& text) {
  const std::vector<std::string>& entries = Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == text) {
      SelectStripEntry(int32_t(i + 1));
      return true;
    }
  }
  return false;
}

// The new or redefined style shown: its entry of the kind made, else the shared one.
void ShowMade(const CreateStyleOptions& options) {
  FillStripPopup(2, false);
  const std::string name = StoredStyleName(options.name.c_str());
  const char* prefix = options.createCharacter ? kCharPrefix : kParaPrefix;
  if (!Selected(prefix + name)) Selected(kBothPrefix + name);
}

}  // namespace

void FillStripPopup(int32_t kinds, bool keepSelection) {
  const std::string kept = keepSelection ? StripEntryText() : std::string();
  std::vector<std::string> entries = StylePopupEntries(kinds, true);
  int32_t select = 0;
  for (size_t i = 0; i < entries.size() && !kept.empty(); ++i) {
    if (entries[i] == kept) select = int32_t(i + 1);
  }
  SetEntries(std::move(entries), select);
}

const std::vector<std::string>& StripEntries() { return Entries(); }

int32_t StripValue() {
  DialogWindow* strip = DialogWindows().strip;
  return strip != nullptr ? int32_t(Host().GetDialogItemValue(strip, kItemStylePopup)) : 0;
}

std::string StripEntryText() {
  const int32_t value = StripValue();
  return value >= 1 && size_t(value) <= Entries().size() ? Entries()[size_t(value - 1)] : std::string();
}

void SelectStripEntry(int32_t index) {
  if (DialogWindow* strip = DialogWindows().strip) Host().SetDialogItemValue(strip, kItemStylePopup, index);
}

void ShowCurrentStyle(const TypeAttributes& record) {
  HostProcs& host = Host();
  const bool character = record.dialogPane == 5 ? record.isCharStyle != 0 : record.dialogPane == 0;
  TypeAttributes copy = record;
  std::string name;
  bool mixed = false;
  int32_t id = 0;
  bool modified = false;
  if (character) {
    id = record.charStyleId;
    if (const CharacterStyleEntry* entry = id != 0 ? host.GetStyleEntry(id) : nullptr) {
      MergeCharMask(copy, ~record.charStyleMask, true);
      name = std::string(entry->name, strnlen(entry->name, kStyleNameSize));
      mixed = (record.charKnown & kCharKnownAll) != kCharKnownAll;
      modified = copy.charChanged != 0 || mixed;
    }
  } else {
    id = record.paraStyleId;
    if (const ParagraphStyleEntry* entry = id != 0 ? host.GetTypeStyle(id) : nullptr) {
      MergeParaMask(copy, ~record.paraStyleMask);
      name = std::string(entry->name, strnlen(entry->name, kStyleNameSize));
      mixed = (record.paraKnownA & kParaKnownAllA) != kParaKnownAllA || record.paraKnownB != kParaKnownAllB ||
              record.paraKnownC != kParaKnownAllC || record.paraKnownD != kParaKnownAllD;
      modified = copy.paraChangedA != 0 || copy.paraChangedB != 0 || copy.paraChangedC != 0 || copy.paraChangedD != 0 ||
                 RulerDiffersFromStyle(record) || !(record.paraStyleMask & kParaRuler) || mixed;
    }
  }
  FillStripPopup(2, true);
  if (name.empty()) {
    const int16_t bit = character ? kStyleChar : kStylePara;
    SelectStripEntry((record.styleKnown & bit) ? 1 : 0);
    return;
  }
  SelectByName(name);
  if (modified) MarkStyleModified();
}

void MarkStyleModified() {
  const std::string text = StripEntryText();
  if (text.empty() || text.find('+') != std::string::npos || text == NoneStyleText()) return;
  std::vector<std::string> entries = Entries();
  entries.push_back(text + kModifiedMark);
  const auto select = int32_t(entries.size());
  SetEntries(std::move(entries), select);
}

void RemoveModifiedStyleEntries() {
  std::vector<std::string> entries = Entries();
  const std::string shown = StripEntryText();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].find('+') == std::string::npos) continue;
    entries.erase(entries.begin() + ptrdiff_t(i));
    int32_t select = 0;
    for (size_t j = 0; j < entries.size(); ++j) {
      if (entries[j] == shown) select = int32_t(j + 1);
    }
    SetEntries(std::move(entries), select);
    return;
  }
}

void UpdateDeleteButton() {
  DialogWindow* strip = DialogWindows().strip;
  if (strip == nullptr) return;
  (Entries().size() > 1 ? Host().EnableDialogItem : Host().DisableDialogItem)(strip, kItemDeleteStyle);
}

bool CreateStyle(TypeAttributes& record, int32_t& kind, bool& apply) {
  apply = false;
  CreateStyleOptions options;
  options.includeInk = record.fillInk != 0;
  options.includeFill = record.frameInk != 0;
  options.includeStroke = record.frameStroke != 0;
  options.includeFontAttributes = (record.styleKnown & kStyleChar) != 0;
  options.includeTabs = record.hasTabs;
  options.basedOnEntry = WithoutPlusSigns(StripEntryText());
  if (ItemValue(kItemParaStyles) == 0) options.createCharacter = 1, options.createParagraph = 0;
  options.name = EntryName(options.basedOnEntry);
  if (options.basedOnEntry.rfind(kCharPrefix, 0) == 0) options.createCharacter = 1, options.createParagraph = 0;
  if (!RunCreateStyleDialog(options)) return false;
  kind = options.createCharacter && !options.createParagraph ? 0 : !options.createCharacter ? 1 : 2;

  StyleOptions made;
  made.makeCharacter = options.createCharacter;
  made.makeParagraph = options.createParagraph;
  made.charBasedOn = options.charBasedOnId;
  made.paraBasedOn = options.paraBasedOnId;
  made.includeInks = options.includeInk;
  made.includeFill = options.includeFill;
  made.includeFrame = options.includeStroke;
  made.includeRuler = options.includeTabs;
  std::strncpy(made.name, options.name.c_str(), sizeof made.name - 1);
  const std::string name = StoredStyleName(options.name.c_str());
  const bool redefined = MakeTypeStyles(record, made);
  DoMakeTypeStyle(record, made, kActionContextRecordOnly);
  if (redefined) {
    ShowMade(options);
    return true;
  }
  if (const int32_t id = FindCharacterStyleByName(name.c_str()); id != 0 && options.createCharacter) {
    record.styleChanged = int16_t(record.styleChanged | kStyleChar);
    record.charStyleId = id;
  }
  if (const int32_t id = FindParagraphStyleByName(name.c_str()); id != 0 && options.createParagraph) {
    record.styleChanged = int16_t(record.styleChanged | kStylePara);
    record.paraStyleId = id;
  }
  ShowMade(options);
  apply = true;
  return true;
}

bool DeleteStyle() {
  DeleteStyleChoice choice;
  choice.entry = WithoutPlusSigns(StripEntryText());
  if (!RunDeleteStyleDialog(choice)) return false;
  char name[32] = {};
  TypeStyleName(choice.charStyleId != 0 ? choice.charStyleId : choice.paraStyleId, choice.charStyleId != 0, name);
  DeleteTypeStyles(choice.paraStyleId, choice.charStyleId);
  DoDeleteTypeStyle(name, choice.paraStyleId != 0, choice.charStyleId != 0, kActionContextRecordOnly);
  FillStripPopup(2, true);
  return true;
}

}  // namespace lm::fontstyler

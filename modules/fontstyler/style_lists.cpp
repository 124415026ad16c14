// The style lists of the Type dialog.
#include "style_lists.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "fontstyler_ids.h"
#include "shell/module_globals.h"
#include "style_sheet_entries.h"

namespace lm::fontstyler {
namespace {

// Case-blind, up to the end of the first name: a name that begins another
// compares equal, and so keeps its place.
int ComparePrefixNoCase(const std::string& text, const std::string& other) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int a = std::tolower(uint8_t(text[i]));
    const int b = i < other.size() ? std::tolower(uint8_t(other[i])) : 0;
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

void SortRows(std::vector<StyleListRow>& rows) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
      if (ComparePrefixNoCase(rows[i].name, rows[i + 1].name) > 0) {
        std::swap(rows[i], rows[i + 1]);
        swapped = true;
      }
    }
  }
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::vector<StyleListRow> CollectStyleRows() {
  HostProcs& host = Host();
  std::vector<StyleListRow> rows;
  host.LockStyleEntries();
  host.LockTypeStyles();
  for (int32_t id = FirstVisibleCharacterStyle(); id != 0; id = NextVisibleCharacterStyle(id)) {
    const CharacterStyleEntry& entry = *host.GetStyleEntry(id);
    StyleListRow row;
    row.kinds = kCharacterOnly;
    row.name = std::string(entry.name, strnlen(entry.name, kStyleNameSize));
    row.charId = id;
    row.charBasedOn = entry.basedOn;
    rows.push_back(std::move(row));
  }
  for (int32_t id = FirstVisibleParagraphStyle(); id != 0; id = NextVisibleParagraphStyle(id)) {
    const ParagraphStyleEntry& entry = *host.GetTypeStyle(id);
    const std::string name(entry.name, strnlen(entry.name, kStyleNameSize));
    StyleListRow* row = nullptr;
    for (StyleListRow& existing : rows) {
      if (existing.name == name && existing.paraId == -1) row = &existing;
      if (row != nullptr) break;
    }
    if (row == nullptr) {
      rows.push_back(StyleListRow{});
      row = &rows.back();
      row->name = name;
    }
    row->kinds |= kParagraphOnly;
    row->paraId = id;
    row->paraBasedOn = entry.basedOn;
  }
  host.UnlockTypeStyles();
  host.UnlockStyleEntries();
  SortRows(rows);
  return rows;
}

std::vector<std::string> StylePopupEntries(int32_t kinds, bool addNone) {
  std::vector<std::string> entries;
  if (addNone) entries.push_back(NoneStyleText());
  for (const StyleListRow& row : CollectStyleRows()) {
    if (row.kinds == kBothKinds) {
      entries.push_back(kBothPrefix + row.name);
    } else if (row.kinds == kCharacterOnly && kinds != 1) {
      entries.push_back(kCharPrefix + row.name);
    } else if (row.kinds == kParagraphOnly && kinds != 0) {
      entries.push_back(kParaPrefix + row.name);
    }
  }
  return entries;
}

std::vector<std::string> BasedOnEntries(int32_t kind, bool addNone, const std::string& name) {
  std::vector<StyleListRow> rows = CollectStyleRows();
  std::vector<bool> excluded(rows.size(), false);
  const auto idOf = [kind](const StyleListRow& row) { return kind == 0 ? row.charId : row.paraId; };
  const auto parentOf = [kind](const StyleListRow& row) { return kind == 0 ? row.charBasedOn : row.paraBasedOn; };
  for (size_t i = 0; i < rows.size(); ++i) excluded[i] = rows[i].name == name && idOf(rows[i]) != -1;
  for (size_t pass = 0; pass < rows.size(); ++pass) {
    bool more = false;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (excluded[i] || parentOf(rows[i]) <= 0) continue;
      for (size_t j = 0; j < rows.size(); ++j) {
        if (excluded[j] && idOf(rows[j]) == parentOf(rows[i])) {
          excluded[i] = more = true;
          break;
        }
      }
    }
    if (!more) break;
  }
  std::vector<std::string> entries;
  if (addNone) entries.push_back(NoneStyleText());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (excluded[i]) continue;
    if (rows[i].kinds == kBothKinds) {
      entries.push_back(kBothPrefix + rows[i].name);
    } else if (rows[i].kinds == kCharacterOnly && kind == 0) {
      entries.push_back(kCharPrefix + rows[i].name);
    } else if (rows[i].kinds == kParagraphOnly && kind == 1) {
      entries.push_back(kParaPrefix + rows[i].name);
    }
  }
  return entries;
}

int32_t StyleKindOfListText(const std::string& entry) {
  if (StartsWith(entry, kBothPrefix)) return 2;
  if (StartsWith(entry, kCharPrefix)) return 0;
  if (StartsWith(entry, kParaPrefix)) return 1;
  return 2;
}

std::string EntryName(const std::string& entry) {
  for (const char* prefix : {kCharPrefix, kParaPrefix, kBothPrefix}) {
    if (StartsWith(entry, prefix)) return entry.substr(std::strlen(prefix));
  }
  return entry;
}

int32_t FindStyleIdOfEntry(const std::string& entry, int32_t kind) {
  if (!StartsWith(entry, kCharPrefix) && !StartsWith(entry, kParaPrefix) && !StartsWith(entry, kBothPrefix)) return 0;
  const std::string name = EntryName(WithoutPlusSigns(entry));
  return kind == 0 ? FindCharacterStyleByName(name.c_str()) : FindParagraphStyleByName(name.c_str());
}

std::string WithoutPlusSigns(std::string entry) {
  std::erase(entry, '+');
  return entry;
}

std::string NoneStyleText() { return ToolString().FromResource(kStrNoStyle).Text(); }

bool IsValidStyleName(const std::string& name) {
  return !name.empty() && name[0] != ' ' && name.find('+') == std::string::npos;
}

}  // namespace lm::fontstyler

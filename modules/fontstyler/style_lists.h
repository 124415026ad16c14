// The lists of type styles the Type dialog offers: one row per distinct
// name (a character style, a paragraph style, or both of that name), sorted
// without regard to case, shown as "C  - Name", "\xB6  - Name" or
// "C\xB6 - Name"; and the Based on list, which never offers a style or
// anything derived from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lm::fontstyler {

enum StyleKinds : int32_t { kCharacterOnly = 1, kParagraphOnly = 2, kBothKinds = 3 };

struct StyleListRow {
  int32_t kinds = 0;
  std::string name;
  int32_t charId = -1;
  int32_t paraId = -1;
  int32_t charBasedOn = -1;
  int32_t paraBasedOn = -1;
};

// Every visible style, one row per name.
std::vector<StyleListRow> CollectStyleRows();

// The popup entries: `kinds` 0 character-only and shared names, 1
// paragraph-only and shared ones, 2 all; "None" first when asked.
std::vector<std::string> StylePopupEntries(int32_t kinds, bool addNone);
// The entries of one kind (0 character, 1 paragraph) without the style
// called `name` and every style based on it, directly or further down.
std::vector<std::string> BasedOnEntries(int32_t kind, bool addNone, const std::string& name);

// The id of the visible style of that kind (0 character, 1 paragraph) that
// the entry names; 0 for an entry without a kind prefix or no such style.
int32_t FindStyleIdOfEntry(const std::string& entry, int32_t kind);
// The entry's name after its 5-character kind prefix; the whole text
// without one.
std::string EntryName(const std::string& entry);
// 0 "C  - ", 1 "\xB6  - ", 2 "C\xB6 - " or no prefix.
int32_t StyleKindOfListText(const std::string& entry);
std::string WithoutPlusSigns(std::string entry);

// "None", the first entry of a list that offers no style.
std::string NoneStyleText();

// Not empty, not beginning with a blank, no '+'.
bool IsValidStyleName(const std::string& name);

inline constexpr const char* kCharPrefix = "C  - ";
inline constexpr const char* kParaPrefix = "\xB6  - ";
inline constexpr const char* kBothPrefix = "C\xB6 - ";
inline constexpr const char* kModifiedMark = "+++";

}  // namespace lm::fontstyler

#include "spell_word.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "curve_text_flow.h"
#include "curve_text_object.h"
#include "curve_text_record.h"
#include "edit_session.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

constexpr std::array<bool, 256> MakeWordChars() {
  std::array<bool, 256> table{};
  const auto span = [&table](int from, int to) {
    for (int c = from; c <= to; ++c) table[size_t(c)] = true;
  };
  span(0x1F, 0x1F), span(0x21, 0x25), span(0x27, 0x5F), span(0x61, 0x7E), span(0x80, 0x9F);
  span(0xA7, 0xAA), span(0xAE, 0xAF), span(0xBB, 0xBC), span(0xBE, 0xBF), span(0xCB, 0xD1);
  span(0xD3, 0xD3), span(0xD5, 0xD5), span(0xD8, 0xD8);
  return table;
}
constexpr std::array<bool, 256> kWordChars = MakeWordChars();

// The characters of one member as the word walk reads them.
struct MemberText {
  CurveTextChar* chars = nullptr;
  int32_t count = 0;
};

MemberText TextOf(ObjectRef object) {
  if (IsBeingEdited(object) && WorkingRecord() != nullptr) return {CharTable(WorkingRecord()), RealCharCount()};
  CurveTextRecord* record = CurveTextRecordOf(object);
  if (record == nullptr) return {};
  return {CharTable(record), record->numOfCharacters};
}

}  // namespace

bool IsSpellWordChar(const CurveTextChar& entry) { return entry.count == 1 && kWordChars[entry.txt[0]]; }

int32_t SpellWordAround(ObjectRef object, int32_t index, char* out, int32_t* first) {
  std::vector<ObjectRef> members = ChainMembers(object);
  if (members.empty()) members.push_back(object);
  const auto self = std::find(members.begin(), members.end(), object);
  if (self == members.end()) return 0;
  std::vector<MemberText> texts;
  for (ObjectRef member : members) texts.push_back(TextOf(member));
  size_t at = size_t(self - members.begin());
  if (index < 0 || index >= texts[at].count || !IsSpellWordChar(texts[at].chars[index])) return 0;

  // Back from the character, into the members before while at their start.
  std::string back;
  int32_t start = index;
  for (size_t m = at, i = size_t(index) + 1; back.size() < kMaxSpellWord;) {
    if (i == 0) {
      if (m == 0) break;
      --m;
      i = size_t(texts[m].count);
      continue;
    }
    const CurveTextChar& entry = texts[m].chars[i - 1];
    if (!IsSpellWordChar(entry)) break;
    back.push_back(char(entry.txt[0]));
    --i, --start;
  }
  std::string word(back.rbegin(), back.rend());
  ++start;
  // On past the character, into the members after while at their end.
  for (size_t m = at, i = size_t(index) + 1; word.size() < kMaxSpellWord;) {
    if (i == size_t(texts[m].count)) {
      if (m + 1 == texts.size()) break;
      ++m, i = 0;
      continue;
    }
    const CurveTextChar& entry = texts[m].chars[i];
    if (!IsSpellWordChar(entry)) break;
    word.push_back(char(entry.txt[0]));
    ++i;
  }
  std::copy(word.begin(), word.end(), out);
  out[word.size()] = 0;
  *first = start;
  return int32_t(word.size());
}

}  // namespace lm::pathglyph

#include "spell_check.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "curve_flow_suite.h"
#include "curve_text_flow.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "edit_session.h"
#include "sdk/object_context_click.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/suites/speller.h"
#include "sdk/text_exchange.h"
#include "sdk/text_records.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "spell_word.h"
#include "speller_stamp.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

constexpr uint32_t kSpellerTools[] = {FourCC("SPEL"), FourCC("SPLX")};

// The speller's word when it has one; no speller or no dictionary: none.
enum class Verdict { kNoSpeller, kCorrect, kMisspelled };

Verdict CheckWord(SpellerSuite& speller, const char* word, int32_t length) {
  MemBlock list = nullptr;
  if (Host().NewMemBlock(&list, 4) != 0 || list == nullptr) return Verdict::kNoSpeller;
  std::memset(list, 0, 4);
  const int32_t status = speller.CheckText(word, length, &list, 1);
  int16_t count = 0;
  if (list != nullptr) std::memcpy(&count, list, sizeof count);
  if (list != nullptr) Host().FreeMemBlock(list);
  if (status != 0) return Verdict::kNoSpeller;
  return count == 0 ? Verdict::kCorrect : Verdict::kMisspelled;
}

}  // namespace

bool IsMarkedMisspelled(CurveTextRecord* record, const CurveTextChar& entry) {
  return (CurveTextStyleAt(record, entry.styleIndex)->style.flags & kRunMisspelled) != 0;
}

namespace {

// Sets or clears the mark of characters [from, to) of a record block (which
// may grow for a new style); the first index changed, or kNothingChanged.
int32_t MarkRange(CurveTextRecord** record, int32_t from, int32_t to, bool mark) {
  int32_t changed = kNothingChanged;
  for (int32_t i = std::max(from, 0); i < to; ++i) {
    if (IsMarkedMisspelled(*record, CharTable(*record)[i]) == mark) continue;
    CurveTextStyleElement element = *CurveTextStyleAt(*record, CharTable(*record)[i].styleIndex);
    element.style.flags = mark ? element.style.flags | kRunMisspelled : element.style.flags & ~uint32_t(kRunMisspelled);
    const int32_t style = InternCurveTextStyle(record, element);
    if (style < 0) continue;  // no memory: the character keeps its style
    CharTable(*record)[i].styleIndex = int16_t(style);
    changed = std::min(changed, i);
  }
  return changed;
}

// The characters a member holds for a word: its working copy's without the
// closing blank while it is edited.
int32_t MemberCharCount(ObjectRef member) {
  if (IsBeingEdited(member) && WorkingRecord() != nullptr) return RealCharCount();
  const CurveTextRecord* record = CurveTextRecordOf(member);
  return record != nullptr ? record->numOfCharacters : 0;
}

// Marks [from, to) of one member: in the working copy while it is edited,
// else in the object's own record (a copy stored back when it changed).
int32_t MarkInMember(ObjectRef member, int32_t from, int32_t to, bool mark) {
  to = std::min(to, MemberCharCount(member));
  if (to <= std::max(from, 0)) return kNothingChanged;
  int32_t changed = kNothingChanged;
  if (IsBeingEdited(member) && WorkingRecord() != nullptr) {
    changed = MarkRange(&WorkingRecord(), from, to, mark);
  } else if (CurveTextRecord* copy = CopyOfRecord(member)) {
    changed = MarkRange(&copy, from, to, mark);
    if (changed != kNothingChanged && !StoreRecord(member, copy)) changed = kNothingChanged;
    FreeCurveTextRecord(copy);
  }
  if (changed != kNothingChanged) Host().InvalidateObject(member, 1);
  return changed;
}

}  // namespace

int32_t MarkMisspelled(int32_t first, int32_t count, bool mark, ObjectRef object) {
  const std::vector<ObjectRef> members = ChainMembers(object);
  const auto at = std::find(members.begin(), members.end(), object);
  // A word begun in the members before: its head is theirs.
  int32_t before = std::min(first, 0);
  for (auto member = at; before < 0 && at != members.end() && member != members.begin();) {
    --member;
    const int32_t held = MemberCharCount(*member);
    MarkInMember(*member, held + before, held, mark);
    before += held;
  }
  const int32_t end = first + count;
  const int32_t changed = MarkInMember(object, first, end, mark);
  // A word going on past the member's end: its tail is the next members'.
  int32_t after = end - MemberCharCount(object);
  for (auto member = at; after > 0 && at != members.end() && member + 1 != members.end();) {
    ++member;
    MarkInMember(*member, 0, after, mark);
    after -= MemberCharCount(*member);
  }
  return changed;
}

void RecheckObjectSpelling(ObjectRef object) {
  CurveTextRecord* own = CurveTextRecordOf(object);
  if (own == nullptr) return;
  own->spellStamp = CurrentSpellStamp();
  if (IsBeingEdited(object) && WorkingRecord() != nullptr) WorkingRecord()->spellStamp = own->spellStamp;
  int32_t previous = -1;
  for (int32_t i = 0; i < MemberCharCount(object); ++i) {
    // Checking may store a new record: it is fetched again each time.
    CurveTextRecord* record = IsBeingEdited(object) ? WorkingRecord() : CurveTextRecordOf(object);
    if (record == nullptr) return;
    const CurveTextChar& entry = CharTable(record)[i];
    const int32_t style = entry.styleIndex;
    if (style != previous && IsMarkedMisspelled(record, entry)) CheckSpellingAt(kCheckWord, 0, i, object);
    previous = style;
  }
}

int32_t CheckSpellingAt(int32_t mode, uint8_t typed, int32_t index, ObjectRef object) {
  char word[kMaxSpellWord + 1] = {};
  int32_t first = 0;
  if (mode == kCheckTyping) {
    // While a word is typed its mark goes: it is checked once it ends.
    CurveTextChar typedEntry{};
    typedEntry.txt[0] = typed;
    typedEntry.count = 1;
    if (IsSpellWordChar(typedEntry)) {
      const int32_t length = index > 0 ? SpellWordAround(object, index - 1, word, &first) : 0;
      return length > 0 ? MarkMisspelled(first, length, false, object) : kNothingChanged;
    }
  }
  HeldSuite<SpellerSuite> speller(kSpellerSuiteName, kSpellerSuiteVersion);
  if (!speller || speller->CheckText == nullptr) return kNothingChanged;
  // Typing: the word that the typed character ends, before it.
  const int32_t at = mode == kCheckTyping ? index - 2 : index;
  const int32_t length = at >= 0 ? SpellWordAround(object, at, word, &first) : 0;
  if (length <= 0) return kNothingChanged;
  if (mode == kCheckTyping && speller->AutoCorrectWord != nullptr) {
    char corrected[256] = {};
    if (speller->AutoCorrectWord(word, corrected) == 1 && std::strcmp(corrected, word) != 0 && first >= 0) {
      const int32_t caret = EditSession() != nullptr ? EditSession()->anchor : -1;
      CurveFlowMembers().ReplaceTextRange(object, corrected, first, length);
      if (caret >= 0) PlaceCaret(caret + int32_t(std::strlen(corrected)) - length, false);
      return first;
    }
  }
  switch (CheckWord(*speller, word, length)) {
    case Verdict::kCorrect: {
      // The characters around it lose a mark the word had when it was longer.
      const int32_t from = first > 0 ? first - 1 : first;
      return MarkMisspelled(from, first + length + 1 - from, false, object);
    }
    case Verdict::kMisspelled: return MarkMisspelled(first, length, true, object);
    default: return kNothingChanged;
  }
}

void CheckTypedCharacter(uint8_t typed) {
  const CurveTextEditSession* session = EditSession();
  const ObjectRef object = EditedObject();
  if (session == nullptr || object == -1 || WorkingRecord() == nullptr) return;
  CheckSpellingAt(kCheckTyping, typed, session->anchor, object);
}

int32_t CurveTextContextClick(ObjectContextClick& click) {
  if (!IsCurveTextObject(click.object)) return 0;
  FixedPoint point{};
  Host().WindowToDocPoint(&click.window, &point);
  const int32_t hit = HitCharAt(point, click.object);
  if (hit == 0) return 0;
  CurveTextRecord* record = IsBeingEdited(click.object) ? WorkingRecord() : CurveTextRecordOf(click.object);
  if (record == nullptr || !IsMarkedMisspelled(record, CharTable(record)[hit - 1])) return 0;
  click.taken = 1;
  for (const uint32_t code : kSpellerTools) {
    const int16_t tool = Host().FindToolByCode(code);
    if (tool < 0) continue;
    WindowPoint window = click.window;
    Host().SendToolMessage(tool, 0, TM_SUGGEST_AT_POINT, &window);
    break;
  }
  return 0;
}

}  // namespace lm::pathglyph

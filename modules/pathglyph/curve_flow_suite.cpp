#include "curve_flow_suite.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "chain_undo.h"
#include "curve_text_chain.h"
#include "curve_text_flow.h"
#include "curve_text_layout.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_undo.h"
#include "edit_session.h"
#include "edit_undo.h"
#include "link_hook.h"
#include "relayout_queue.h"
#include "sdk/sdk.h"
#include "sdk/suite_broker.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "spell_word.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

constexpr uint32_t kSuiteBytes = SuiteBytes32(11);

int32_t GetChainLinks(ObjectRef object, CurveChainLinks* links) {
  const CurveTextRecord* record = IsBeingEdited(object) ? WorkingRecord() : CurveTextRecordOf(object);
  if (record == nullptr || links == nullptr || (record->flags & kFlagChained) == 0) return 0;
  const std::vector<ObjectRef> members = ChainMembers(object);
  const auto at = std::find(members.begin(), members.end(), object);
  if (at == members.end()) return 0;
  *links = CurveChainLinks{};
  links->previous = at == members.begin() ? 0 : *(at - 1);
  links->next = at + 1 == members.end() ? 0 : *(at + 1);
  links->self = object;
  return 1;
}

// The object leaves its chain and its text goes on into the next member.
int32_t Reflow(void* data) {
  if (data == nullptr) return 0;
  ObjectRef object = -1;
  int32_t skip = 0;
  // The suite call's block, read by its offsets: the object at +8, the skip at +12.
  std::memcpy(&object, static_cast<std::byte*>(data) + 8, 4);
  // As above.
  std::memcpy(&skip, static_cast<std::byte*>(data) + 12, 4);
  if (skip != 0) return 0;
  const std::vector<ObjectRef> members = ChainMembers(object);
  const auto at = std::find(members.begin(), members.end(), object);
  if (members.size() <= 2 || at == members.end() || at + 1 == members.end() || at == members.begin()) return 0;
  CurveTextRecord* record = CurveTextRecordOf(object);
  if (record == nullptr) return 0;
  const ObjectRef before = *(at - 1), next = *(at + 1);
  UndoGroup group(nullptr, nullptr);
  PostObjectDataUndo(object);
  PostObjectDataUndo(next);
  {
    UnrecordedChanges unrecorded;
    if (record->numOfCharacters > 0 && MoveCharsToNext(0, record, next) != 0) {
      group.Fail(kResultOutOfMemory);
      return 0;
    }
    RemoveChainMember(object);
  }
  PostChainInsertUndo(before, object);
  QueueRelayout(next);
  return 0;
}

int32_t ResolveCurveText(ObjectRef* object) {
  if (object == nullptr || !IsCurveTextObject(*object)) return 0;
  if (const std::vector<ObjectRef> members = ChainMembers(*object); !members.empty()) *object = members.front();
  return 1;
}

int32_t RebuildChildren(ObjectRef first, ObjectRef second) {
  if (!IsCurveTextObject(first) || !IsCurveTextObject(second)) return -1;
  const std::vector<ObjectRef> members = ChainMembers(first);
  if (members.empty()) {
    // A chain of the two, the first's text flowing on into the second.
    UndoGroup group(nullptr, nullptr);
    if (ChainOf(second) != -1 || !NewChainOf(first, second)) {
      group.Fail(kResultRefused);
      return -1;
    }
    RelayoutObject(first);
    return 0;
  }
  const CurveTextRecord* last = CurveTextRecordOf(members.back());
  const bool closed = last != nullptr && (last->flags & kFlagReceiver) != 0 && members.size() >= 2;
  const ObjectRef behind = closed ? members[members.size() - 2] : members.back();
  if (closed) return LinkChainBehind(behind, second) ? 0 : -1;
  UndoGroup group(nullptr, nullptr);
  if (!InsertChainMember(behind, second)) {
    group.Fail(kResultRefused);
    return -1;
  }
  RelayoutObject(behind);
  return 0;
}

// Cuts the chain before the object: a new receiver closes the first part.
int32_t Relayout(ObjectRef object) {
  const std::vector<ObjectRef> members = ChainMembers(object);
  const auto at = std::find(members.begin(), members.end(), object);
  if (at == members.end() || at == members.begin()) return 0;
  const ObjectRef before = *(at - 1);
  UndoGroup group(nullptr, nullptr);
  const ObjectRef receiver = NewChainReceiver(before);
  if (receiver == -1 || !SplitChainBefore(object, receiver)) {
    group.Fail(kResultRefused);
    return 0;
  }
  RelayoutObject(before);
  return 0;
}

// After another module changed a chain or its members: the chain record is
// brought in line with the chain, and an object left with its chained bit
// but in no chain loses it (with `repair`), the text it flowed into going.
// The bit that stays (0 or kFlagChained).
int32_t UpdateAfterEdit(ObjectRef object, int16_t repair, ObjectRef other, int16_t /*flag*/) {
  if (!IsCurveTextObject(object)) return 0;
  if (const AttachmentRef chain = ChainOf(object); chain != -1) SyncChainMembers(chain, repair != 0);
  CurveTextRecord* checked = other == -1 && IsBeingEdited(object) ? WorkingRecord() : CurveTextRecordOf(object);
  if (checked == nullptr) return 0;
  const int32_t bit = int32_t(checked->flags & kFlagChained);
  const AttachmentRef chain = ChainOf(object);
  if (chain == -1 && bit == 0) return 0;
  if (repair == 0 || (chain != -1 && bit != 0)) return chain == -1 ? int32_t(kFlagChained) : bit;
  checked->flags &= ~uint32_t(kFlagChained | kFlagReceiver);
  DropChainEntry(object);
  if (chain != -1) Host().DisposeAttachment(chain);
  return 0;
}

// After the host copied members of a chain: the copies make a chain of
// their own in the order of the originals, the receiver the copy of the
// member before the last flows into going with them. -1 when that chain
// cannot be made.
int32_t CollectTextObjects(ObjectRef source, ObjectRef copy, const ObjectRefPair* pairs, int32_t count) {
  CurveTextRecord* copied = CurveTextRecordOf(copy);
  if (copied == nullptr || copied->selfObject == copy) return 0;
  const std::vector<ObjectRef> members = ChainList(ChainOf(source));
  if (members.empty()) return 0;
  const ObjectRefPair* end = pairs == nullptr ? pairs : pairs + std::max(count, 0);
  std::vector<ObjectRef> list;
  for (size_t i = 0; i < members.size(); ++i) {
    const ObjectRef member = members[i];
    const ObjectRefPair* pair =
        std::find_if(pairs, end, [member](const ObjectRefPair& p) { return p.source == member; });
    if (pair == end) continue;
    list.push_back(pair->copy);
    if (i + 2 == members.size()) {
      // A copy made alone still links to the original's receiver, which
      // belongs to the original chain and must not join the copies'.
      const ObjectRef next = NextLinkedCurveText(pair->copy);
      if (next != -1 && std::find(members.begin(), members.end(), next) == members.end()) list.push_back(next);
    }
  }
  for (ObjectRef member : list) {
    if (CurveTextRecord* record = CurveTextRecordOf(member)) record->selfObject = member;
  }
  if (list.size() < 2) {
    if (!list.empty()) {
      if (CurveTextRecord* record = CurveTextRecordOf(list.front())) record->flags &= ~uint32_t(kFlagChained);
    }
    return 0;
  }
  if (NewChainAttachment(list.data(), int32_t(list.size())) == -1) return -1;
  UpdateAfterEdit(copy, 1, copy, 1);
  return 0;
}

// After the host copied the members of a chain: the chain record at +0 of
// `data` names the copies the map at +8 gives (in the host's copy
// notification's shape), and loses the members that were not copied.
int32_t RemapReferences(void* data) {
  if (data == nullptr) return 0;
  // The suite's caller hands over the copy notification's record itself.
  const auto* request = static_cast<const ObjectsDuplicatedRecord*>(data);
  const AttachmentRef holder = request->object;
  const ObjectRefMap* map = request->map;
  if (holder == -1 || map == nullptr || (map->count > 0 && map->pairs == nullptr)) return 0;
  std::vector<ObjectRef> list;
  for (ObjectRef member : ChainList(holder)) {
    const ObjectRefPair* end = map->pairs + std::max(map->count, 0);
    const ObjectRefPair* pair =
        std::find_if(map->pairs, end, [member](const ObjectRefPair& p) { return p.source == member; });
    if (pair != end) list.push_back(pair->copy);
  }
  if (!StoreChainList(holder, list)) return 0;
  for (ObjectRef member : list) {
    if (CurveTextRecord* record = CurveTextRecordOf(member)) record->selfObject = member;
  }
  if (list.size() > 1) {
    UpdateAfterEdit(list.front(), 1, list.front(), 0);
  } else {
    if (!list.empty()) {
      if (CurveTextRecord* record = CurveTextRecordOf(list.front())) record->flags &= ~uint32_t(kFlagChained);
    }
    Host().DisposeAttachment(holder);
  }
  return 0;
}

// The word under a window point (its two 16-bit halves packed in one word).
int32_t GetTextAtPoint(ObjectRef object, char* word, int32_t* first, uint32_t windowPoint) {
  if (word == nullptr || first == nullptr || !IsCurveTextObject(object)) return 0;
  WindowPoint window{};
  static_assert(sizeof(window) == sizeof(windowPoint));
  std::memcpy(&window, &windowPoint, sizeof(window));
  FixedPoint point{};
  Host().WindowToDocPoint(&window, &point);
  const int32_t hit = HitCharAt(point, object);
  if (hit == 0) return 0;
  return SpellWordAround(object, hit - 1, word, first);
}

// The style of `entry` without the misspelling mark, interned in the record.
int32_t PlainStyle(CurveTextRecord** record, int16_t styleIndex) {
  CurveTextStyleElement element = *CurveTextStyleAt(*record, styleIndex);
  element.style.flags &= ~uint32_t(kRunMisspelled);
  return InternCurveTextStyle(record, element);
}

// Removes `count` characters from `first` and puts the text there in the
// style of the first removed one; false (the record as it was) when the
// record cannot grow. `real` counts the characters that may be removed;
// *removed says how many were.
bool Replace(CurveTextRecord** record, std::string_view text, int32_t first, int32_t count, int32_t real,
             int32_t* removed) {
  const int32_t total = (*record)->numOfCharacters;
  if (first < 0 || first > real || total == 0) return text.empty();
  const int16_t kept = CharTable(*record)[std::min(first, total - 1)].styleIndex;
  const uint32_t size = Host().GetBlockSize(*record);
  std::vector<std::byte> before(reinterpret_cast<std::byte*>(*record), reinterpret_cast<std::byte*>(*record) + size);
  *removed = std::min(count, real - first);
  if (*removed > 0) RemoveCurveTextChars(*record, first, first + *removed - 1);
  const int32_t style = text.empty() ? 0 : PlainStyle(record, kept);
  bool done = style >= 0;
  for (size_t i = 0; done && i < text.size(); ++i) {
    CurveTextChar entry{};
    entry.styleIndex = int16_t(style);
    entry.txt[0] = uint8_t(text[i]);
    entry.count = 1;
    MeasureCurveTextChar(*record, entry, first + int32_t(i));
    done = InsertCurveTextChar(record, first + int32_t(i), entry);
  }
  if (done) return true;
  // All or nothing: the characters removed come back.
  if (Host().GetBlockSize(*record) < size) Host().ResizeMemBlock(reinterpret_cast<MemBlock*>(record), size);
  std::memcpy(*record, before.data(), std::min<size_t>(size, Host().GetBlockSize(*record)));
  return false;
}

}  // namespace

int32_t ReplaceCurveTextRange(ObjectRef object, const char* text, int32_t first, int32_t count) {
  const std::string_view chars = text != nullptr ? std::string_view(text) : std::string_view();
  if (object == 0) object = EditedObject();
  if (!IsCurveTextObject(object) || count < 0) return kResultRefused;
  Host().BeginUndoStep();
  int32_t result = 0, removed = 0;
  if (IsBeingEdited(object)) {
    CurveTextEditSession* session = EditSession();
    if (first == -1) {
      first = session->anchor;
      count = session->selEnd == -1 ? 0 : std::abs(session->selEnd - session->anchor);
      first = session->selEnd == -1 ? first : std::min<int32_t>(session->anchor, session->selEnd);
    }
    ToggleSelectionHighlight(false);
    PostEditStateUndo();
    if (!Replace(&WorkingRecord(), chars, first, count, RealCharCount(), &removed)) result = kResultOutOfMemory;
    RelayWorkingCopy(0);
    if (result == 0) PlaceCaret(std::min(first + int32_t(chars.size()), RealCharCount()), false);
  } else {
    CurveTextRecord* copy = CopyOfRecord(object);
    if (copy == nullptr) {
      result = kResultOutOfMemory;
    } else if (!Replace(&copy, chars, first, count, copy->numOfCharacters, &removed)) {
      result = kResultOutOfMemory;
    } else {
      PostObjectSnapshotUndo(object, kSnapshotOfText);
      if (!StoreRecord(object, copy)) result = kResultOutOfMemory;
    }
    FreeCurveTextRecord(copy);
    if (result == 0) QueueRelayout(object);
  }
  // What the range holds past the object's end comes from the members after it.
  int32_t left = result == 0 ? count - removed : 0;
  const std::vector<ObjectRef> members = ChainMembers(object);
  for (auto at = std::find(members.begin(), members.end(), object); left > 0 && at != members.end(); ++at) {
    if (*at == object) continue;
    CurveTextRecord* record = CurveTextRecordOf(*at);
    if (record == nullptr || record->numOfCharacters == 0) continue;
    const int32_t take = std::min<int32_t>(left, record->numOfCharacters);
    PostObjectDataUndo(*at);
    RemoveCurveTextChars(record, 0, take - 1);
    QueueRelayout(*at);
    left -= take;
  }
  Host().EndUndoStep();
  return result;
}

namespace {

int32_t SelectTextRange(ObjectRef object, int32_t first, int32_t count) {
  if (!IsBeingEdited(object)) {
    if (!IsCurveTextObject(object) || Host().IsObjectProtected(object) != 0) return 0;
    Host().BeginUndoStep();
    PostEditSessionUndo(object, FixedPoint{});
    const bool started = StartEditing(object, 0, 0);
    Host().EndUndoStep();
    if (!started) return 0;
  }
  ToggleSelectionHighlight(false);
  const int32_t from = std::clamp(first, 0, RealCharCount());
  PlaceCaret(from, false);
  if (count > 0) ExtendSelection(std::min(from + count, RealCharCount()));
  return 0;
}

CurveFlowSuite gTable{};

}  // namespace

CurveFlowSuite CurveFlowMembers() {
  CurveFlowSuite suite{};
  suite.GetChainLinks = &GetChainLinks;
  suite.Reflow = &Reflow;
  suite.CollectTextObjects = &CollectTextObjects;
  suite.RemapReferences = &RemapReferences;
  suite.ResolveCurveText = &ResolveCurveText;
  suite.RebuildChildren = &RebuildChildren;
  suite.Relayout = &Relayout;
  suite.UpdateAfterEdit = &UpdateAfterEdit;
  suite.GetTextAtPoint = &GetTextAtPoint;
  suite.ReplaceTextRange = &ReplaceCurveTextRange;
  suite.SelectTextRange = &SelectTextRange;
  return suite;
}

int32_t PublishCurveFlowSuite() {
  gTable = CurveFlowMembers();
  return Host().PublishSuite(kCurveTextOwner, kCurveFlowSuiteName, kCurveFlowSuiteVersion, 1, &gTable, kSuiteBytes,
                             nullptr);
}

int32_t WithdrawCurveFlowSuite() {
  gTable = CurveFlowSuite{};
  return Host().ReplaceSuiteFunctions(kCurveTextOwner, kCurveFlowSuiteName, kCurveFlowSuiteVersion, 1, &gTable,
                                      kSuiteBytes);
}

int32_t RestoreCurveFlowSuite() {
  gTable = CurveFlowMembers();
  return Host().ReplaceSuiteFunctions(kCurveTextOwner, kCurveFlowSuiteName, kCurveFlowSuiteVersion, 1, &gTable,
                                      kSuiteBytes);
}

}  // namespace lm::pathglyph

#include "chain_selection.h"

#include <algorithm>
#include <vector>

#include "curve_text_flow.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_undo.h"
#include "edit_session.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

int32_t CountOf(ObjectRef member) {
  if (member == EditedObject() && WorkingRecord() != nullptr) return RealCharCount();
  const CurveTextHeader* record = CurveTextRecordOf(member);
  return record != nullptr ? record->numOfCharacters : 0;
}

// The member's character whose centre is nearest to the point; 0 without one.
int32_t NearestChar(ObjectRef member, FixedPoint point) {
  CurveTextRecord* record = CurveTextRecordOf(member);
  if (record == nullptr) return 0;
  int32_t nearest = 0;
  double best = -1;
  for (int32_t i = 0; i < record->numOfCharacters; ++i) {
    const CurveTextChar& entry = CharTable(record)[i];
    if (entry.angle == kNotPlaced) continue;
    const double dv = FixedToDouble(entry.center.v + record->refOrigin.v - point.v);
    const double dh = FixedToDouble(entry.center.h + record->refOrigin.h - point.h);
    if (best < 0 || dv * dv + dh * dh < best) best = dv * dv + dh * dh, nearest = i;
  }
  return nearest;
}

ObjectRef MemberAt(FixedPoint point) {
  WindowPoint window{};
  Host().DocToWindowPoint(&point, &window);
  const ObjectRef hit = Host().ObjectAtWindowPoint(window);
  if (hit == -1) return -1;
  return IsCurveTextObject(hit) ? hit : CurveTextOfPath(hit);
}

// Takes characters [from, to) out of a member that is not edited; it is
// laid out again once every member has lost its part, so that no text
// flows into it from a member still to be cut.
bool RemoveFromMember(ObjectRef member, int32_t from, int32_t to) {
  CurveTextRecord* record = CurveTextRecordOf(member);
  if (record == nullptr) return false;
  to = std::min<int32_t>(to, record->numOfCharacters);
  if (from >= to) return false;
  RemoveCurveTextChars(record, from, to - 1);
  return true;
}

// The stretches of other members inverted in the view now.
struct DrawnStretch {
  ObjectRef member;
  int32_t from, to;
};
std::vector<DrawnStretch> gDrawn;

}  // namespace

void HideChainHighlight() {
  for (const DrawnStretch& stretch : gDrawn) InvertCharsOf(CurveTextRecordOf(stretch.member), stretch.from, stretch.to);
  gDrawn.clear();
}

void ShowChainHighlight() {
  HideChainHighlight();
  CurveTextEditSession* session = EditSession();
  const ObjectRef edited = EditedObject();
  if (session == nullptr || session->chainSelecting == 0) return;
  const std::vector<ObjectRef> members = ChainMembers(edited);
  const auto first = std::find(members.begin(), members.end(), session->chainFirst);
  const auto last = std::find(members.begin(), members.end(), session->chainLast);
  if (first == members.end() || last == members.end()) return;
  for (auto member = first; member <= last; ++member) {
    if (*member == edited) continue;
    const int32_t from = member == first ? session->localStart : 0;
    const int32_t to = member == last ? session->localEnd : CountOf(*member);
    if (from >= to) continue;
    InvertCharsOf(CurveTextRecordOf(*member), from, to);
    gDrawn.push_back({*member, from, to});
  }
}

int32_t CharsBefore(ObjectRef member) {
  int32_t before = 0;
  for (ObjectRef other : ChainMembers(member)) {
    if (other == member) return before;
    before += CountOf(other);
  }
  return 0;
}

bool DragAcrossChain(FixedPoint point) {
  CurveTextEditSession* session = EditSession();
  const ObjectRef edited = EditedObject();
  if (session == nullptr || edited == -1) return false;
  const ObjectRef over = MemberAt(point);
  const std::vector<ObjectRef> members = ChainMembers(edited);
  const auto at = std::find(members.begin(), members.end(), edited);
  const auto there = std::find(members.begin(), members.end(), over);
  if (over == edited || at == members.end() || there == members.end()) {
    session->chainSelecting = 0;
    HideChainHighlight();
    return false;
  }
  const int32_t hit = std::min(NearestChar(over, point), std::max(CountOf(over) - 1, 0));
  const bool later = there > at;
  // The edited member's own part: from the anchor to its end or start.
  ExtendSelection(later ? RealCharCount() : 0);
  session->chainFirst = later ? edited : over;
  session->chainLast = later ? over : edited;
  session->localStart = later ? session->anchor : hit;
  session->localEnd = later ? std::min(hit + 1, CountOf(over)) : session->anchor;
  session->chainStart = CharsBefore(session->chainFirst) + session->localStart;
  session->chainEnd = CharsBefore(session->chainLast) + session->localEnd;
  session->chainSelecting = 1;
  ShowChainHighlight();
  return true;
}

void SelectWholeText() {
  CurveTextEditSession* session = EditSession();
  const ObjectRef edited = EditedObject();
  if (session == nullptr || edited == -1) return;
  ToggleSelectionHighlight(false);
  PlaceCaret(0, false);
  ExtendSelection(RealCharCount());
  const std::vector<ObjectRef> members = ChainMembers(edited);
  if (members.size() < 2 || std::find(members.begin(), members.end(), edited) == members.end()) return;
  session->chainFirst = members.front();
  session->chainLast = members.back();
  session->localStart = 0;
  session->localEnd = CountOf(members.back());
  session->chainStart = 0;
  session->chainEnd = CharsBefore(members.back()) + session->localEnd;
  session->chainSelecting = 1;
  ShowChainHighlight();
}

void DeleteChainSelection() {
  CurveTextEditSession* session = EditSession();
  const ObjectRef edited = EditedObject();
  if (session == nullptr || session->chainSelecting == 0 || WorkingRecord() == nullptr) return;
  HideChainHighlight();
  const std::vector<ObjectRef> members = ChainMembers(edited);
  const auto first = std::find(members.begin(), members.end(), session->chainFirst);
  const auto last = std::find(members.begin(), members.end(), session->chainLast);
  session->chainSelecting = 0;
  if (first == members.end() || last == members.end() || last < first) return;
  ToggleSelectionHighlight(false);
  // The text flows between all the members as they are laid out again: the
  // undo keeps each of them.
  for (ObjectRef member : members) {
    if (member != edited) PostObjectDataUndo(member);
  }
  const int32_t start = std::clamp(session->localStart, 0, CountOf(*first));
  std::vector<ObjectRef> cut;
  for (auto member = first; member <= last; ++member) {
    const int32_t from = member == first ? start : 0;
    const int32_t to = member == last ? std::clamp(session->localEnd, 0, CountOf(*member)) : CountOf(*member);
    if (*member != edited) {
      if (RemoveFromMember(*member, from, to)) cut.push_back(*member);
    } else if (from < to) {
      RemoveCurveTextChars(WorkingRecord(), from, to - 1);
    }
  }
  for (ObjectRef member : cut) RelayoutObject(member);
  session->selEnd = -1;
  if (*first != edited) {
    // The edit goes on where the stretch began.
    EndEditSession(true, false);
    if (!StartEditing(*first, 0, 0)) return;
  } else {
    RelayWorkingCopy(start);
  }
  PlaceCaret(std::min(start, RealCharCount()), false);
}

}  // namespace lm::pathglyph

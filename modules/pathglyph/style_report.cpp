#include "style_report.h"

#include <algorithm>
#include <vector>

#include "curve_text_object.h"
#include "curve_text_record.h"
#include "edit_session.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

constexpr uint32_t kReportedFormat = 0x40000000;
constexpr uint32_t kReportedKind = 4;
constexpr uint32_t kReportedRunBit = 0x8000;

// The type palette shows a face or run flag as partly set when any reported
// style has it: every style the report meets adds its bits to the host's
// union words.
void AddToUnions(const TextStyle& style) {
  ModuleHostGlobals->faceUnion |= style.face;
  ModuleHostGlobals->runFlagUnion |= style.flags;
}

int16_t AlignmentCode(int32_t textAlign) {
  switch (textAlign) {
    case 1: return 1;
    case 2: return -1;
    case 3: return 4;
    default: return 0;
  }
}

}  // namespace

int32_t ReportCurveTextStyle(TextStyleQuery& query) {
  const bool edited = IsBeingEdited(query.object);
  CurveTextRecord* record = edited ? WorkingRecord() : CurveTextRecordOf(query.object);
  if (record == nullptr || record->numOfCharacters == 0) return 0;
  int32_t first = 0, end = record->numOfCharacters;
  if (edited) {
    const CurveTextEditSession* session = EditSession();
    if (session->selEnd != -1 && session->selEnd != session->anchor) {
      first = std::min(session->anchor, session->selEnd);
      end = std::max(session->anchor, session->selEnd);
    } else {
      first = session->anchor > 0 ? session->anchor - 1 : record->numOfCharacters - 1;
      end = first + 1;
    }
  }
  first = std::clamp(first, 0, record->numOfCharacters - 1);
  end = std::clamp(end, first + 1, int32_t(record->numOfCharacters));
  Host().LockObject(query.object);
  query.answered = 1;
  query.runMask = 0xFFFFFFFF;
  query.paragraphMask = (query.paragraphMask & ~0xFFu) | kReportedFormat | kReportedKind;
  query.format.alignment = AlignmentCode(record->textAlign);
  const CurveTextChar* chars = CharTable(record);
  query.style = CurveTextStyleAt(record, chars[first].styleIndex)->style;
  AddToUnions(query.style);
  if (record->numOfStyles > 1) {
    std::vector<int16_t> seen{chars[first].styleIndex};
    for (int32_t i = first + 1; i < end; ++i) {
      if (std::find(seen.begin(), seen.end(), chars[i].styleIndex) != seen.end()) continue;
      seen.push_back(chars[i].styleIndex);
      const TextStyle& later = CurveTextStyleAt(record, chars[i].styleIndex)->style;
      AddToUnions(later);
      Host().MergeTextStyleDifferences(&query.style, &query.runMask, &later);
    }
  }
  query.style.charStyleId = 0;
  query.runMask |= kReportedRunBit;
  Host().UnlockObject(query.object);
  return 1;
}

}  // namespace lm::pathglyph

// The speller's and find module's text exchange with curve text: the text of
// an object that is not edited, or the selection of the running edit, handed
// out one byte a character, and a changed text put back. Equal lengths are
// overwritten in place (each character keeps its style); any other change
// replaces the differing tail as one step of undo.
#include "text_exchange.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "curve_flow_suite.h"
#include "curve_text_flow.h"
#include "curve_text_layout.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_record.h"
#include "curve_text_undo.h"
#include "edit_session.h"
#include "edit_undo.h"
#include "relayout_queue.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

std::string CharsOf(CurveTextRecord* record, int32_t first, int32_t count) {
  std::string text;
  const CurveTextChar* chars = CharTable(record);
  for (int32_t i = first; i < first + count; ++i) text += char(chars[i].txt[0]);
  return text;
}

// The range of the running edit the exchange works on: the selection, or
// the whole text when there is only a caret.
void EditedRange(int32_t* first, int32_t* count) {
  const CurveTextEditSession* session = EditSession();
  if (session->selEnd == -1 || session->selEnd == session->anchor) {
    *first = 0;
    *count = RealCharCount();
    return;
  }
  *first = std::min<int32_t>(session->anchor, session->selEnd);
  *count = std::abs(session->selEnd - session->anchor);
}

void Answer(TextExchangeRecord& record, const std::string& text) {
  MemBlock block = nullptr;
  if (const int16_t error = Host().NewMemBlock(&block, uint32_t(text.size())); error != 0 || block == nullptr) {
    record.status = error != 0 ? error : int16_t(kResultOutOfMemory);
    return;
  }
  std::memcpy(block, text.data(), text.size());
  record.text = block;
  record.length = int32_t(text.size());
  record.status = kTextExchangeHandled;
}

// Overwrites the characters that differ, each keeping its style, measured
// anew; answers the first one changed, or -1.
int32_t Overwrite(CurveTextRecord* record, int32_t base, const std::string& old, const std::string& now) {
  int32_t first = -1;
  CurveTextChar* chars = CharTable(record);
  for (size_t i = 0; i < now.size(); ++i) {
    if (old[i] == now[i]) continue;
    CurveTextChar& entry = chars[base + int32_t(i)];
    entry.txt[0] = uint8_t(now[i]);
    entry.count = 1;
    MeasureCurveTextChar(record, entry, base + int32_t(i));
    if (first == -1) first = base + int32_t(i);
  }
  return first;
}

int32_t Replace(ObjectRef object, int32_t base, const std::string& old, const std::string& now) {
  if (old.size() == now.size()) {
    if (object == -1) {
      PostEditStateUndo();
      const int32_t first = Overwrite(WorkingRecord(), base, old, now);
      if (first >= 0) RelayWorkingCopy(std::max(0, first - 1), true);
      return 0;
    }
    CurveTextRecord* copy = CopyOfRecord(object);
    if (copy == nullptr) return kResultOutOfMemory;
    int32_t result = 0;
    if (Overwrite(copy, base, old, now) >= 0) {
      PostObjectSnapshotUndo(object, kSnapshotOfText);
      if (!StoreRecord(object, copy)) result = kResultOutOfMemory;
      if (result == 0) QueueRelayout(object);
    }
    FreeCurveTextRecord(copy);
    return result;
  }
  size_t differs = 0;
  while (differs < old.size() && differs < now.size() && old[differs] == now[differs]) ++differs;
  return ReplaceCurveTextRange(object == -1 ? 0 : object, now.substr(differs).c_str(), base + int32_t(differs),
                               int32_t(old.size() - differs));
}

void Exchange(TextExchangeRecord& record, ObjectRef object, int32_t first, const std::string& text) {
  if (record.length == 0) {
    Answer(record, text);
    return;
  }
  if (record.newText == nullptr || record.newLength < 0) {
    record.status = int16_t(kResultRefused);
    return;
  }
  const std::string now(static_cast<const char*>(record.newText), size_t(record.newLength));
  const int32_t error = Replace(object, first, text, now);
  record.status = error != 0 ? int16_t(error) : kTextExchangeHandled;
}

}  // namespace

int32_t ExchangeObjectText(TextExchangeRecord& record) {
  const ObjectRef object = ObjectRef(record.object);
  if (IsBeingEdited(object)) return ExchangeEditedText(record);
  if (!IsCurveTextObject(object)) return 0;
  CurveTextRecord* stored = CurveTextRecordOf(object);
  if (stored == nullptr) return 0;
  Exchange(record, object, 0, CharsOf(stored, 0, stored->numOfCharacters));
  return 0;
}

int32_t ExchangeEditedText(TextExchangeRecord& record) {
  if (EditSession() == nullptr || WorkingRecord() == nullptr) return 0;
  int32_t first = 0, count = 0;
  EditedRange(&first, &count);
  Exchange(record, -1, first, CharsOf(WorkingRecord(), first, count));
  return 0;
}

}  // namespace lm::pathglyph

// What follows a change of characters' look: the view brought to a line,
// the caret kept off the second byte of a double-byte character, and the
// style tables made plain again after modules changed them in place.
#include <algorithm>

#include "host/fonts.h"
#include "host/text_layout.h"
#include "text_procs_internal.h"

namespace lm::host::textprocs {
namespace {

// The headless view shows the whole page, so every line a frame holds is in
// view already and nothing moves; a character that did not fit the frame
// (the overflow of a linked or capped frame) is shown nowhere.
int32_t ScrollToTextOffset(TextRecord** handle, int32_t offset) {
  TextRecord* record = RecordOf(handle);
  if (record == nullptr || offset < 0 || offset > record->length) return kResultRefused;
  if (T().LayoutOf(record) == nullptr) T().Recalc(*record);
  const TextLayout* layout = T().LayoutOf(record);
  if (layout == nullptr) return kResultRefused;
  return offset <= layout->overflow ? kResultOk : kResultRefused;
}

// A selection end on a trailing byte would split its character: the start
// moves back to the lead byte, the end forward past the trailing byte (a
// caret moves back with its start).
void UpdateDoubleByteCaret(TextRecord** handle) {
  TextRecord* record = RecordOf(handle);
  TextContent content;
  if (record == nullptr || !T().Load(*record, content)) return;
  const Fonts& fonts = CurrentHost().fonts();
  const int32_t length = int32_t(content.chars.size());
  const auto around = [&](int32_t at) { return text::CharAround(content, at, fonts, true); };
  const bool caret = record->selStart == record->selEnd;
  if (record->selStart > 0 && record->selStart < length) record->selStart = around(record->selStart).start;
  if (caret) {
    record->selEnd = record->selStart;
  } else if (record->selEnd > 0 && record->selEnd < length && around(record->selEnd).start < record->selEnd) {
    record->selEnd = std::min(around(record->selEnd).end, record->length);
  }
}

// Reading the record makes its tables plain (adjacent runs of one style
// merged, unused styles dropped, formats checked); writing them back and
// laying the text out again lets the record agree with what it shows.
void RefreshCharacterStyles(TextRecord** handle) {
  TextRecord* record = RecordOf(handle);
  if (record == nullptr) return;
  const int32_t status = T().Edit(record, [](TextRecord&, TextContent&, const TextStyle& typing) { return &typing; });
  if (status != kResultOk) return;
  T().Recalc(*record);
  record->charStyleState = 0;
}

}  // namespace

void InstallFollowUpProcs(HostProcs& procs) {
  procs.ScrollToTextOffset = &ScrollToTextOffset;
  procs.UpdateDoubleByteCaret = &UpdateDoubleByteCaret;
  procs.RefreshCharacterStyles = &RefreshCharacterStyles;
}

}  // namespace lm::host::textprocs

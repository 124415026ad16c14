// A change of the look of characters that holds ruby pictures composes
// those pictures again with the new look: the font, style bits and size
// reach the base text, the ink both texts.
#include <vector>

#include "ruby_compose.h"
#include "ruby_text.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

constexpr uint32_t kRerenderedAttributes = kSelectFont | kSelectFace | kSelectSize | kSelectInk;

// Applies `style` under `mask` to the whole text of `object`, in edit for it.
void RestyleMember(ObjectRef object, uint32_t mask, const TextStyle& style) {
  TextRecord** text = Host().SetEditObject(object) == 0 ? TextInEdit() : nullptr;
  if (text == nullptr) return;
  Host().SetTextSelectionRange(text, 0, (*text)->length, nullptr, 2);
  Host().SetTextStyle(mask, &style, 0, text);
  Host().UpdateTextObject();
}

// The ruby picture at `position` of the text in edit composed again; the
// rebuilt objects are gone on every path.
void RerenderAt(int32_t position, int32_t reference, uint32_t mask, const TextStyle& style, bool vertical) {
  const ObjectRef group = RebuildRecordPicture(reference);
  if (group == -1) return;
  if (Host().GetObjectKind(group) != kObjectGroup || Host().CountMemberObjects(group) < 2) {
    Host().DisposeObject(group);
    return;
  }
  const ObjectRef base = Host().GetMemberObject(group, 0);
  const ObjectRef ruby = Host().GetMemberObject(group, 1);
  Host().SaveEditContext();
  RestyleMember(base, mask, style);
  if ((mask & kSelectInk) != 0) RestyleMember(ruby, kSelectInk, style);
  Host().RestoreEditContext();
  const Fixed shift = PictureShift(base, vertical);
  const FixedRect frame = UnionOfBounds(base, ruby);
  const ObjectRef members[] = {base, ruby};
  MemBlock recording = RecordObjects(members, 2);
  Host().DisposeObject(group);
  TextRecord** text = TextInEdit();
  if (text == nullptr || recording == nullptr) {
    if (recording != nullptr) Host().FreeMemBlock(recording);
    return;
  }
  Host().SetTextSelectionRange(text, position, position + 1, nullptr, 2);
  if (InsertRecording(text, recording, frame) != 0) return;
  TextRecord& record = **text;
  if (record.runs == nullptr || record.styles == nullptr) return;
  const int16_t run = RunIndexAt(record.runs, position);
  const int16_t index = RunsOf(record.runs)[run].style;
  if (index >= 0 && index < int16_t(record.runs->styleCount)) record.styles[index].shift = shift;
}

}  // namespace

int32_t TextHasExtensionRefs(TextRecord** text) {
  TextObjectInfo info{};
  if (text == nullptr || Host().GetTextEditInfo(text, &info) != 0 || info.runs == nullptr || info.styles == nullptr)
    return 0;
  const TextRun* runs = RunsOf(info.runs);
  for (uint16_t i = 0; i < info.runs->runCount; ++i) {
    const int16_t index = runs[i].style;
    if (index >= 0 && index < int16_t(info.runs->styleCount) && info.styles[index].extension != 0) return 1;
  }
  return 0;
}

int16_t RunIndexAt(const TextRunTable* runs, int32_t position) {
  int16_t index = 0;
  const TextRun* run = RunsOf(runs);
  for (uint16_t i = 1; i < runs->runCount && run[i].first <= position; ++i) ++index;
  return index;
}

int32_t RerenderRubyPictures(TextRecord* record, const TextStyle* style, uint32_t mask) {
  TextRecord** text = TextInEdit();
  // Pictures are composed again in the text in edit, the one whose look changed.
  if (style == nullptr || text == nullptr || *text != record) return 0;
  if ((mask & kRerenderedAttributes) == 0 || TextHasExtensionRefs(text) == 0) return 0;
  const int32_t start = record->selStart;
  const int32_t end = record->selEnd;
  const bool vertical = (record->flags & kTextVertical) != 0;
  const TextStyle applied = *style;
  for (int32_t p = start; p < end; ++p) {
    text = TextInEdit();
    if (text == nullptr || p >= (*text)->length) break;
    Host().ActivateText(text);
    TextStyle at{};
    if (Host().GetCharStyle(p + 1, &at) != 0) continue;
    if (at.extension != 0 && uint8_t((*text)->chars[p]) == kPlaceholderChar) {
      RerenderAt(p, at.extension, mask, applied, vertical);
    } else if (at.extension == 0 && Host().GetCharByteType((*text)->chars, p) == 1) {
      ++p;  // the second byte of a double-byte character
    }
  }
  if ((text = TextInEdit()) != nullptr) Host().SetTextSelectionRange(text, start, end, nullptr, 2);
  return 0;
}

}  // namespace lm::linkmarks

// "Make Ruby" and "Insert Wide Text": the dialog's texts composed as text
// objects, recorded, and put into the text in edit as an inline picture.
#include <algorithm>
#include <cstring>
#include <string>

#include "ruby_compose.h"
#include "ruby_text.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

constexpr int32_t kLongestBase = 200;
constexpr int32_t kStrMakeRubyTitle = 2068;
constexpr int32_t kStrWideTextTitle = 2073;
constexpr Fixed kPoint = kFixedOne;

void FontNameOf(int16_t number, char* out, size_t size) {
  uint8_t name[256] = {};
  Host().GetFontName(number, name);
  const size_t length = std::min<size_t>(name[0], size - 1);
  std::memcpy(out, name + 1, length);
  out[length] = '\0';
}

// The font named (an empty name, or one the host does not have: none).
int16_t FontNumberOf(const char* name) {
  const size_t length = std::min<size_t>(std::strlen(name), 255);
  if (length == 0) return 0;
  uint8_t prefixed[256] = {uint8_t(length)};
  std::memcpy(prefixed + 1, name, length);
  int16_t number = 0;
  return Host().GetFontNumber(prefixed, &number) > 0 ? number : 0;
}

void CopyText(char* out, size_t size, const char* chars, size_t length) {
  length = std::min(length, size - 1);
  std::memcpy(out, chars, length);
  out[length] = '\0';
}

// Up to `limit` bytes from `start`, never ending inside a double-byte character.
int32_t WholeCharacters(const char* chars, int32_t length, int32_t limit) {
  if (length <= limit) return length;
  int32_t cut = limit;
  if (Host().GetCharByteType(chars, cut) == 2) --cut;
  return cut;
}

bool IsVertical(const TextRecord* text) { return (text->flags & kTextVertical) != 0; }

// The text object's characters and, when its paragraph is full-justified,
// that fact.
std::string ObjectChars(ObjectRef object, bool* full) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.chars == nullptr) return {};
  std::string chars(info.chars, size_t(std::max(info.length, 0)));
  if (full != nullptr) {
    TextRecord* record = nullptr;
    ParagraphFormat format{};
    *full = false;
    if (Host().OpenObjectText(object, &record, 0) != -1 && record != nullptr) {
      Host().GetParagraphFormatAt(&record, 0, &format);
      *full = format.alignment == kRubyFull;
      Host().ReleaseTextRecord(record);
    }
  }
  return chars;
}

// The texts, size, font, baseline and justification of a ruby picture;
// false (the data untouched) when the record holds no ruby.
bool ReadRubyPicture(int32_t reference, bool vertical, RubyDialogData& data, TextStyle& working) {
  const ObjectRef group = RebuildRecordPicture(reference);
  if (group == -1) return false;
  const bool isRuby = Host().GetObjectKind(group) == kObjectGroup && Host().CountMemberObjects(group) >= 2;
  const ObjectRef base = isRuby ? Host().GetMemberObject(group, 0) : -1;
  const ObjectRef ruby = isRuby ? Host().GetMemberObject(group, 1) : -1;
  TextStyle rubyStyle{}, baseStyle{};
  if (!isRuby || !FirstRunStyle(ruby, &rubyStyle) || !FirstRunStyle(base, &baseStyle)) {
    Host().DisposeObject(group);
    return false;
  }
  bool full = false;
  std::string rubyChars = ObjectChars(ruby, &full);
  // A full-justified ruby was stored with a space and a return after it.
  if (full && rubyChars.size() >= 2 && rubyChars.back() == '\r') rubyChars.resize(rubyChars.size() - 2);
  CopyText(data.ruby, sizeof data.ruby, rubyChars.data(), rubyChars.size());
  data.size = rubyStyle.size;
  if (rubyStyle.font > 0) FontNameOf(rubyStyle.font, data.fontName, sizeof data.fontName);
  const std::string baseChars = ObjectChars(base, nullptr);
  CopyText(data.text, sizeof data.text, baseChars.data(), baseChars.size());
  working = baseStyle;
  FixedRect r{}, b{};
  Host().GetObjectBoundsRect(&r, ruby);
  Host().GetObjectBoundsRect(&b, base);
  if (!vertical) {
    data.baseline = FixedToDouble(r.bottom - b.top);
    data.justification = full                        ? kRubyFull
                         : r.right == b.right        ? kRubyRight
                         : r.left - kPoint == b.left ? kRubyLeft
                                                     : kRubyCenter;
  } else {
    data.baseline = FixedToDouble(r.left - b.right);
    data.justification = full                      ? kRubyFull
                         : r.bottom == b.bottom    ? kRubyRight
                         : r.top - kPoint == b.top ? kRubyLeft
                                                   : kRubyCenter;
  }
  Host().DisposeObject(group);
  return true;
}

int32_t RunDialog(int16_t id, DialogProc proc, void* data, int32_t titleString) {
  DialogRecord record = ModuleDialogRecord(id, proc, data, ToolString().FromResource(titleString).Text());
  record.flags[0] = 1;
  return Host().RunModalDialog(&record);
}

// The ruby's text object, its size lowered a point at a time until it
// fits one line or is 1 point.
ObjectRef MakeRubyObject(const RubyDialogData& data, const FixedRect& baseBounds, bool vertical, TextStyle style) {
  const bool full = data.justification == kRubyFull;
  std::string chars(data.ruby, strnlen(data.ruby, sizeof data.ruby));
  if (full) chars += " \r";
  style.size = int16_t(data.size);
  if (const int16_t font = FontNumberOf(data.fontName); font > 0) style.font = font;
  const FixedRect bounds = full ? baseBounds : FixedRect{-4 * kPoint, 0, 6 * kPoint, 10 * kPoint};
  const ObjectRef ruby = MakeComposedText(bounds, !full, vertical, chars.data(), int32_t(chars.size()), style);
  TextRecord** text = ruby != -1 ? TextInEdit() : nullptr;
  if (text == nullptr) return ruby;
  if (full) {
    ParagraphFormat format{};
    format.alignment = kRubyFull;
    format.lastLine = 99 * kPoint;
    format.letterSpacing[2] = 1000 * kPoint;
    Host().SetParagraphFormat(text, kParaAlignment | kParaLastLine | kParaLetterSpacingMax, &format);
    Host().RecalcText(text);
  }
  while ((*text)->lineCount > 1 && (*text)->runs != nullptr && (*text)->runs->runCount > 0) {
    TextStyle first = (*text)->styles[RunsOf((*text)->runs)[0].style];
    if (first.size <= 1) break;
    --first.size;
    Host().SetTextSelectionRange(text, 0, (*text)->length, nullptr, 2);
    Host().SetTextStyle(kSelectSize, &first, 0, text);
    Host().RecalcText(text);
  }
  Host().UpdateTextObject();
  return ruby;
}

// Selects the placeholder before the caret and gives it the shift.
void ShiftPlaceholder(TextRecord** text, TextStyle style, Fixed shift) {
  Host().SetTextSelectionRange(text, (*text)->selEnd - 1, (*text)->selEnd, nullptr, 2);
  style.shift = shift;
  Host().SetTextStyle(kSelectShift, &style, 0, text);
}

}  // namespace

int32_t MakeRubyCommand(int16_t /*toolId*/) {
  TextRecord** text = TextInEdit();
  if (text == nullptr) return 0;
  const int32_t start = (*text)->selStart;
  const int32_t length = WholeCharacters((*text)->chars + start, (*text)->selEnd - start, kLongestBase);
  if (length <= 0) return 0;
  const bool vertical = IsVertical(*text);
  Host().ActivateText(text);
  TextStyle working{};
  Host().GetCharStyle(start + 1, &working);
  RubyDialogData data{};
  CopyText(data.text, sizeof data.text, (*text)->chars + start, size_t(length));
  data.size = int32_t(working.size * 0.5);
  data.justification = kRubyLeft;
  FontNameOf(working.font, data.fontName, sizeof data.fontName);
  // The placeholder of a ruby alone: its texts are edited again.
  if (length == 1 && uint8_t((*text)->chars[start]) == kPlaceholderChar && working.extension > 0) {
    RubyDialogData read = data;
    TextStyle readStyle = working;
    if (ReadRubyPicture(working.extension, vertical, read, readStyle)) {
      data = read;
      working = readStyle;
    }
    // The object in edit moved to the ones read: back to the text.
    text = TextInEdit();
  }
  const int32_t result = RunDialog(kRubyDialog, &MakeRubyDialogProc, &data, kStrMakeRubyTitle);
  if (data.ok == 0) return result;

  Host().SaveEditContext();
  Host().UpdateTextObject();
  const std::string base(data.text, strnlen(data.text, sizeof data.text));
  const ObjectRef baseObject =
      MakeComposedText({0, 0, 10 * kPoint, 10 * kPoint}, true, vertical, base.data(), int32_t(base.size()), working);
  FixedRect b{};
  if (baseObject != -1) Host().GetObjectBoundsRect(&b, baseObject);
  const ObjectRef ruby = baseObject != -1 ? MakeRubyObject(data, b, vertical, working) : -1;
  MemBlock recording = nullptr;
  FixedRect frame{};
  Fixed shift = 0;
  if (ruby != -1) {
    shift = PictureShift(baseObject, vertical);
    PlaceRuby(ruby, baseObject, data.justification, data.baseline, vertical);
    frame = UnionOfBounds(ruby, baseObject);
    const ObjectRef objects[] = {baseObject, ruby};
    recording = RecordObjects(objects, 2);
  }
  Host().RestoreEditContext();
  // Gone only once neither is in edit.
  for (ObjectRef made : {baseObject, ruby}) {
    if (made != -1) Host().DisposeObject(made);
  }
  text = TextInEdit();
  if (text == nullptr) {
    if (recording != nullptr) Host().FreeMemBlock(recording);
    return result;
  }
  if (InsertRecording(text, recording, frame) == 0) ShiftPlaceholder(text, working, shift);
  return result;
}

int32_t InsertWideTextCommand(int16_t /*toolId*/) {
  TextRecord** text = TextInEdit();
  if (text == nullptr) return 0;
  Host().ActivateText(text);
  TextStyle working{};
  Host().GetCharStyle((*text)->selStart + 1, &working);
  WideTextDialogData data{};
  data.size = int32_t(working.size * 0.5);
  FontNameOf(1, data.fontName, sizeof data.fontName);
  if (working.extension > 0) {
    const ObjectRef stored = RebuildRecordPicture(working.extension);
    TextStyle first{};
    if (stored != -1 && FirstRunStyle(stored, &first)) {
      const std::string chars = ObjectChars(stored, nullptr);
      CopyText(data.text, sizeof data.text, chars.data(), chars.size());
      working = first;
      data.size = first.size;
      if (first.font > 0) FontNameOf(first.font, data.fontName, sizeof data.fontName);
    }
    if (stored != -1) Host().DisposeObject(stored);
  }
  const int32_t result = RunDialog(kWideTextDialog, &WideTextDialogProc, &data, kStrWideTextTitle);
  if (data.ok == 0) return result;

  Host().SaveEditContext();
  Host().UpdateTextObject();
  const std::string chars(data.text, strnlen(data.text, sizeof data.text));
  working.size = int16_t(data.size);
  if (const int16_t font = FontNumberOf(data.fontName); font > 0) working.font = font;
  // The wide text stays horizontal inside the vertical line.
  const ObjectRef object =
      MakeComposedText({0, 0, 10 * kPoint, 10 * kPoint}, true, false, chars.data(), int32_t(chars.size()), working);
  MemBlock recording = nullptr;
  FixedRect frame{};
  if (object != -1) {
    Host().GetObjectBoundsRect(&frame, object);
    recording = RecordObjects(&object, 1);
  }
  Host().RestoreEditContext();
  if (object != -1) Host().DisposeObject(object);
  text = TextInEdit();
  if (text != nullptr) {
    InsertRecording(text, recording, frame);
  } else if (recording != nullptr) {
    Host().FreeMemBlock(recording);
  }
  return result;
}

}  // namespace lm::linkmarks

#include "find_matching.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "curve_text_chars.h"
#include "lexiconkit/string255.h"
#include "sdk/draw_port.h"
#include "shell/module_globals.h"

namespace lm::find {
namespace {

constexpr uint32_t kCurveTextOwner = 0x4C6D5465;  // 'LmTe'
constexpr uint32_t kTableOwner = 0x5461626C;      // 'Tabl'
constexpr int32_t kObjectKindText = 2;

HostContext& Context() { return *ModuleHostGlobals->hostContext; }
bool ObjectInEdit() { return Context().editObject != -1 && Context().activeText != nullptr; }

}  // namespace

std::string ExpandSpecialCharacters(const char* text, bool doubleByte) {
  lexiconkit::String255 string(text);
  string.ReplaceAll("^^", "\x01", doubleByte);
  string.ReplaceAll("^p", "\r", doubleByte);
  string.ReplaceAll("^t", "\t", doubleByte);
  string.ReplaceAll("^l", "\x03", doubleByte);
  string.ReplaceAll("^h", "\x1F", doubleByte);
  string.ReplaceAll("\x01", "^", doubleByte);
  return string.c_str();
}

std::string MakeCaseVariant(const std::string& pattern, bool matchCase) {
  std::string variant = pattern;
  if (matchCase) return variant;
  for (char& c : variant) {
    if (c >= 'a' && c <= 'z') {
      c = char(c - 32);
    } else if (c >= 'A' && c <= 'Z') {
      c = char(c + 32);
    }
  }
  return variant;
}

bool IsWordCharacter(uint8_t c) {
  static const std::array<bool, 256> table = [] {
    std::array<bool, 256> t{};
    auto set = [&](int from, int to) {
      for (int i = from; i <= to; ++i) t[size_t(i)] = true;
    };
    set(0x08, 0x08);
    set(0x30, 0x39);
    set(0x41, 0x5A);
    set(0x61, 0x7A);
    set(0x80, 0x9F);
    set(0xA7, 0xAA);
    set(0xAE, 0xAF);
    set(0xBB, 0xBC);
    set(0xBE, 0xBF);
    set(0xCB, 0xD1);
    set(0xD3, 0xD3);
    set(0xD5, 0xD5);
    set(0xD8, 0xD8);
    return t;
  }();
  return table[c];
}

int32_t FindPattern(const char* chars, int32_t start, int32_t length, const std::string& pattern,
                    const FindTextSpec& spec) {
  if (pattern.empty() || chars == nullptr) return -1;
  const int32_t n = int32_t(pattern.size()) - 1;
  const int32_t last = length - n;
  const std::string variant = MakeCaseVariant(pattern, spec.matchCase != 0);
  for (int32_t pos = std::max(start, 0); pos < last; ++pos) {
    if (chars[pos] != pattern[0] && chars[pos] != variant[0]) continue;
    int32_t k = 1;
    while (k <= n && (chars[pos + k] == pattern[size_t(k)] || chars[pos + k] == variant[size_t(k)])) ++k;
    if (k <= n) continue;
    if (spec.wholeWord == 0) return pos;
    const int32_t after = pos + n + 1;
    const bool endOk = after >= length || !IsWordCharacter(uint8_t(chars[after]));
    const bool startOk = pos == 0 || !IsWordCharacter(uint8_t(chars[pos - 1]));
    if (endOk && startOk) return pos;
  }
  return -1;
}

bool IsCurveTextOrTable(ObjectRef object) {
  if (object < 1) return false;
  const uint32_t owner = uint32_t(Host().GetObjectField(object, 32));
  return owner == kCurveTextOwner || owner == kTableOwner;
}

bool IsSearchableText(ObjectRef object) { return object >= 1 && Host().GetObjectKind(object) == kObjectKindText; }

int32_t FindTextInObject(ObjectRef object, int32_t start, const std::string& pattern, const FindTextSpec& spec) {
  if (!IsSearchableText(object) && !IsCurveTextOrTable(object)) return -1;
  if (start < 0) start = 0;
  if (ObjectInEdit()) {
    const TextRecord* record = Context().activeText;
    if (start > record->length) return -1;
    return FindPattern(record->chars, start, record->length, pattern, spec);
  }
  if (IsCurveTextOrTable(object)) {
    // A table's characters are not reached; a curve text's only while its
    // module publishes the suite.
    if (uint32_t(Host().GetObjectField(object, 32)) != kCurveTextOwner) return -1;
    const std::optional<std::string> chars = CurveTextCharacters(object);
    if (!chars || start > int32_t(chars->size())) return -1;
    return FindPattern(chars->data(), start, int32_t(chars->size()), pattern, spec);
  }
  TextRecord* record = nullptr;
  if (Host().OpenObjectText(object, &record, 0) == -1 || record == nullptr) return -1;
  int32_t found = -1;
  if (start <= record->length) found = FindPattern(record->chars, start, record->length, pattern, spec);
  Host().ReleaseTextRecord(record);
  return found;
}

bool StyleMatches(uint16_t mask, const TextStyle& style, const FindTextSpec& spec) {
  if (mask == 0) return false;
  if ((mask & 1) && style.font != spec.findFont) return false;
  if ((mask & 2) && style.face != uint8_t(spec.findStyle)) return false;
  if ((mask & 4) && double(style.size) != spec.findSize) return false;
  return true;
}

bool FoundTextHasStyle(ObjectRef object, int32_t position, bool editPass, const FindTextSpec& given) {
  const FindTextSpec spec = given;
  bool opened = false;
  if (IsSearchableText(object) && !editPass && Context().editObject == -1) {
    Host().SetEditObject(object);
    opened = true;
  }
  bool result = false;
  if (ObjectInEdit()) {
    TextStyle style{};
    Host().GetCharStyle(position + 1, &style);
    result = (spec.findFont == 0 || spec.findFont == style.font) &&
             (spec.findSize == 0 || spec.findSize == double(style.size)) &&
             (spec.findStyle == 0 || uint8_t(spec.findStyle) == style.face);
  }
  if (opened) Host().UpdateTextObject();
  return result;
}

void FindStyleRunInObject(ObjectRef object, int32_t after, int32_t* start, int32_t* end, const FindTextSpec& given) {
  if (object <= 0) return;
  const FindTextSpec spec = given;
  if (!IsSearchableText(object)) {
    *start = -1;
    return;
  }
  const bool inEdit = ObjectInEdit() && Context().editObject == object;
  TextRunTable* runs = inEdit ? Host().GetEditTextRuns(&Context().activeText) : Host().GetTextObjectRuns(object);
  *start = -1;
  if (runs == nullptr) return;
  int32_t length = 0;
  if (inEdit) {
    length = Context().activeText->length;
  } else {
    TextRecord* record = nullptr;
    if (Host().OpenObjectText(object, &record, 0) != -1 && record != nullptr) {
      length = record->length;
      Host().ReleaseTextRecord(record);
    }
  }
  const uint16_t mask =
      uint16_t((spec.findFont != 0 ? 1 : 0) | (spec.findSize != 0 ? 4 : 0) | (spec.findStyle != 0 ? 2 : 0));
  const TextRun* run = RunsOf(runs);
  const TextStyle* styles = RunStylesOf(runs);
  bool taken = false;
  bool ended = false;
  for (uint16_t i = 0; i < runs->runCount; ++i) {
    const int16_t index = run[i].style;
    const bool matches = index >= 0 && index < int16_t(runs->styleCount) && StyleMatches(mask, styles[index], spec);
    if (!taken) {
      if (matches && run[i].first > after) {
        *start = run[i].first;
        taken = true;
      }
    } else if (!matches) {
      *end = run[i].first;
      ended = true;
      break;
    }
  }
  if (inEdit) Host().EndEditTextRuns(&Context().activeText);
  Host().FreeTextRuns(runs);
  if (*start > length) *start = -1;
  if (*start >= 0 && !ended) *end = length;
}

}  // namespace lm::find

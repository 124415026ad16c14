// The characters of a run's bytes: how many bytes each takes in its font's
// code page (one in the single-byte ones, one or two in 932, one to four in
// UTF-8), so that layout, drawing and editing never split one.
#include <algorithm>

#include "host/fonts.h"
#include "host/text.h"
#include "platform/codepage.h"

namespace lm::host::text {
namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0. The second
// byte's range rules out overlong forms, surrogates and values past U+10FFFF.
int32_t Utf8Length(std::string_view run, size_t at) {
  const uint8_t lead = uint8_t(run[at]);
  if (lead < 0x80) return 1;
  int32_t length = 0;
  uint8_t low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + size_t(length) > run.size()) return 0;
  for (int32_t k = 1; k < length; ++k) {
    const uint8_t c = uint8_t(run[at + size_t(k)]);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

}  // namespace

uint32_t RunCodePage(const FontEntry* font) {
  if (font == nullptr) return 1252;
  return font->doubleByte ? 932 : font->codePage;
}

int32_t CharLength(uint32_t codePage, std::string_view run, size_t at) {
  if (at >= run.size()) return 0;
  if (codePage == platform::CP_UTF8) return std::max(1, Utf8Length(run, at));
  if (codePage == 932) return platform::IsDBCSLeadByteEx(932, uint8_t(run[at])) && at + 1 < run.size() ? 2 : 1;
  return 1;
}

char32_t Utf8CharAt(std::string_view run, size_t at, int32_t& length) {
  length = 0;
  if (at >= run.size()) return 0;
  length = Utf8Length(run, at);
  if (length == 0) {
    length = 1;
    return kStrayByte;
  }
  const uint8_t lead = uint8_t(run[at]);
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int32_t k = 1; k < length; ++k) c = (c << 6) | (uint8_t(run[at + size_t(k)]) & 0x3F);
  return c;
}

CharSpan CharAround(const TextContent& content, int32_t offset, const Fonts& fonts, bool doubleByte) {
  if (offset < 0 || size_t(offset) >= content.chars.size()) return {offset, offset + 1};
  const int32_t run = RunAt(content, offset);
  const uint32_t codePage = RunCodePage(fonts.Find(StyleAt(content, offset).font));
  if (codePage != platform::CP_UTF8 && (codePage != 932 || !doubleByte)) return {offset, offset + 1};
  size_t start = 0, end = content.chars.size();
  if (!content.runs.empty()) {
    start = std::min(size_t(content.runs[size_t(run)].first), end);
    if (size_t(run) + 1 < content.runs.size())
      end = std::clamp(size_t(content.runs[size_t(run) + 1].first), start, end);
  }
  const std::string_view chars = std::string_view(content.chars).substr(start, end - start);
  // A UTF-8 character starts at a byte that is not a continuation byte, at
  // most three bytes back; a 932 one only from the run's start.
  size_t i = 0;
  if (codePage == platform::CP_UTF8) {
    i = size_t(offset) - start;
    for (size_t back = 0; back < 3 && i > 0 && (uint8_t(chars[i]) & 0xC0) == 0x80; ++back) --i;
  }
  for (;;) {
    const size_t length = size_t(CharLength(codePage, chars, i));
    if (start + i + length > size_t(offset)) return {int32_t(start + i), int32_t(start + i + length)};
    i += length;
  }
}

int32_t ByteTypeInContent(const TextContent& content, int32_t offset, const Fonts& fonts) {
  if (offset < 0 || size_t(offset) >= content.chars.size()) return kByteSingle;
  const CharSpan c = CharAround(content, offset, fonts, true);
  if (c.end - c.start == 1) return kByteSingle;
  return c.start == offset ? kByteLead : kByteTrail;
}

}  // namespace lm::host::text

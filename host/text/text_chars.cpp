// The characters of a run's bytes: how many bytes each takes in its font's
// code page (one in the single-byte ones, one or two in 932, one to four in
// UTF-8), so that layout, drawing and editing never split one.
#include <algorithm>

#include "host/fonts.h"
#include "host/text.h"
#include "platform/codepage.h"

namespace lm::host::text {

uint32_t RunCodePage(const FontEntry* font) {
  if (font == nullptr) return 1252;
  return font->doubleByte ? 932 : font->codePage;
}

int32_t CharLength(uint32_t codePage, std::string_view run, size_t at) {
  if (at >= run.size()) return 0;
  if (codePage == platform::CP_UTF8) return std::max(1, platform::Utf8Length(run, at));
  if (codePage == 932) return platform::IsDBCSLeadByteEx(932, uint8_t(run[at])) && at + 1 < run.size() ? 2 : 1;
  return 1;
}

CharSpan CharAround(const TextContent& content, int32_t offset, const Fonts& fonts, bool doubleByte) {
  if (offset < 0 || size_t(offset) >= content.chars.size()) return {offset, offset + 1};
  const int32_t run = RunAt(content, offset);
  const uint32_t codePage = RunCodePage(fonts.Find(StyleAt(content, offset).font));
  if (codePage != platform::CP_UTF8 && (codePage != 932 || !doubleByte)) return {offset, offset + 1};
  // A character lies within the runs of its font's code page: a style set
  // on part of it (a misspelled word's mark) does not split it.
  size_t start = 0, end = content.chars.size();
  if (!content.runs.empty()) {
    const auto codePageOfRun = [&](size_t r) {
      const int16_t style = content.runs[r].style;
      if (style < 0 || size_t(style) >= content.styles.size()) return uint32_t(1252);
      return RunCodePage(fonts.Find(content.styles[size_t(style)].font));
    };
    size_t first = size_t(run), last = size_t(run);
    while (first > 0 && codePageOfRun(first - 1) == codePage) --first;
    while (last + 1 < content.runs.size() && codePageOfRun(last + 1) == codePage) ++last;
    start = std::min(size_t(content.runs[first].first), end);
    if (last + 1 < content.runs.size()) end = std::clamp(size_t(content.runs[last + 1].first), start, end);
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

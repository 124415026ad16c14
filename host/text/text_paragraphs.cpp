// Paragraphs of a text's content: their spans and boundaries, the rulers
// their formats name, and the continuous reads of styles and formats over a
// range (which fields are the same throughout).
#include <algorithm>
#include <cstring>

#include "host/text.h"

namespace lm::host::text {
namespace {

bool ParagraphsIsBreak(char c) { return c == '\r'; }

int32_t Length(const TextContent& content) { return int32_t(content.chars.size()); }

}  // namespace

int32_t ParagraphStart(const TextContent& content, int32_t offset) {
  int32_t start = std::clamp(offset, 0, Length(content));
  while (start > 0 && !ParagraphsIsBreak(content.chars[size_t(start - 1)])) --start;
  return start;
}

int32_t ParagraphEnd(const TextContent& content, int32_t offset) {
  const int32_t length = Length(content);
  int32_t end = std::clamp(offset, 0, length);
  while (end < length && !ParagraphsIsBreak(content.chars[size_t(end)])) ++end;
  return end;
}

std::vector<Span> ParagraphsOf(const TextContent& content, int32_t from, int32_t to) {
  const int32_t length = Length(content);
  from = std::clamp(from, 0, length);
  to = std::clamp(to, from, length);
  std::vector<Span> spans;
  int32_t start = ParagraphStart(content, from);
  for (;;) {
    int32_t end = ParagraphEnd(content, start);
    if (end < length) ++end;  // the return belongs to its paragraph
    spans.push_back({start, end});
    if (end >= to || end >= length) break;
    start = end;
  }
  return spans;
}

int32_t FormatIndexAt(const TextContent& content, int32_t offset) {
  if (content.chars.empty()) return StyleAt(content, 0).paragraph;
  return StyleAt(content, std::min(ParagraphStart(content, offset), Length(content) - 1)).paragraph;
}

int32_t RunAt(const TextContent& content, int32_t offset) {
  int32_t run = 0;
  for (size_t r = 0; r < content.runs.size(); ++r) {
    if (content.runs[r].first <= offset) run = int32_t(r);
  }
  return run;
}

// --- rulers

RulerBytes DefaultRuler() {
  RulerBytes bytes(sizeof(RulerRecord));
  RulerRecord ruler{};
  ruler.tabInterval = kDefaultTabInterval;
  std::memcpy(bytes.data(), &ruler, sizeof ruler);
  return bytes;
}

std::optional<RulerBytes> ReadRuler(const void* data, size_t available) {
  if (data == nullptr || available < sizeof(RulerRecord)) return std::nullopt;
  RulerRecord header;
  std::memcpy(&header, data, sizeof header);
  if (header.tabCount < 0 || header.tabCount > kMaxTabStops) return std::nullopt;
  const size_t size = RulerSize(header.tabCount);
  if (size > available) return std::nullopt;
  const auto* first = static_cast<const std::byte*>(data);
  return RulerBytes(first, first + size);
}

uint32_t FindOrAddRuler(TextContent& content, const RulerBytes& ruler) {
  for (size_t i = 0; i < content.rulers.size(); ++i) {
    if (content.rulers[i] == ruler) return uint32_t(i + 1);
  }
  content.rulers.push_back(ruler);
  return uint32_t(content.rulers.size());
}

// --- continuous reads

uint32_t ContinuousStyle(const TextContent& content, int32_t from, int32_t to, const TextStyle& caret, uint32_t mask,
                         TextStyle& out, StyleUnions& unions) {
  const int32_t length = Length(content);
  from = std::clamp(from, 0, length);
  to = std::clamp(to, from, length);
  bool first = true;
  auto take = [&](const TextStyle& style) {
    unions.face |= style.face;
    unions.flags |= style.flags;
    if (first) {
      out = style;
      first = false;
      return;
    }
    mask &= ~CompareStyleFields(out, style, mask);
    out.face &= style.face;
    out.flags &= style.flags;
  };
  if (from == to) {
    take(caret);
  } else {
    for (size_t r = 0; r < content.runs.size(); ++r) {
      const int32_t a = content.runs[r].first;
      const int32_t b = r + 1 < content.runs.size() ? content.runs[r + 1].first : length;
      if (b > from && a < to) take(StyleAt(content, a));
    }
  }
  out.useCount = 0;
  return mask;
}

uint32_t ContinuousFormat(const TextContent& content, int32_t from, int32_t to, uint32_t mask, ParagraphFormat& out) {
  bool first = true;
  for (const Span& span : ParagraphsOf(content, from, to)) {
    const ParagraphFormat format = FormatOf(content, FormatIndexAt(content, span.from));
    if (first) {
      out = format;
      first = false;
    } else {
      mask &= ~CompareParagraphFields(out, format, mask);
    }
  }
  return mask;
}

}  // namespace lm::host::text

// A text's content: per-character edits on expanded styles, then the runs,
// the style table (free slots reused, equal styles shared) and the paragraph
// formats rebuilt with their use counts.
#include <algorithm>
#include <cstring>
#include <set>

#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"

namespace lm::host {

TextRefHold::TextRefHold(uint32_t ref, bool stroke) : ref_(ref), stroke_(stroke) {
  Documents& documents = CurrentHost().documents();
  alive_ = documents.aliveToken();
  if (stroke_) {
    documents.RefStroke(StrokeRef(ref_));
  } else {
    documents.RefInk(InkRef(ref_));
  }
}

TextRefHold::~TextRefHold() {
  if (alive_.expired() || Host::Current() == nullptr) return;
  Documents& documents = CurrentHost().documents();
  if (stroke_) {
    documents.UnrefStroke(StrokeRef(ref_));
  } else {
    documents.UnrefInk(InkRef(ref_));
  }
}

bool TextContent::operator==(const TextContent& other) const {
  auto sameBytes = [](const auto& a, const auto& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
  };
  return chars == other.chars && sameBytes(runs, other.runs) && sameBytes(styles, other.styles) &&
         sameBytes(paragraphs, other.paragraphs) && rulers == other.rulers && ownRuler == other.ownRuler &&
         std::memcmp(&data, &other.data, sizeof(data)) == 0 && shapeBlock == other.shapeBlock &&
         lineSpacing == other.lineSpacing && std::memcmp(&frameInfo, &other.frameInfo, sizeof frameInfo) == 0;
}

DocumentText::DocumentText() : defaultStyle(text::DefaultStyle()), defaultRuler(text::DefaultRuler()) {}

namespace text {
namespace {

struct Field {
  uint32_t mask;
  uint16_t offset;
  uint16_t size;
};

constexpr Field kStyleFields[] = {
    {kSelectFont, 6, 2},       {kSelectFace, 8, 2},         {kSelectSize, 10, 2},        {kSelectSize, 18, 2},
    {kSelectInk, 12, 4},       {kSelectCharStyleId, 44, 8}, {kSelectShift, 32, 4},       {kSelectKerning, 20, 4},
    {kSelectScaling, 24, 8},   {kSelectFlags, 36, 4},       {kSelectFrameStroke, 56, 4}, {kSelectFrameInk, 52, 4},
    {kSelectExtension, 40, 4},
};

constexpr Field kParagraphFields[] = {
    {kParaLeading, 12, 8},
    {kParaAlignment, 8, 2},
    {kParaLeftMargin, 32, 4},
    {kParaRightMargin, 36, 4},
    {kParaFirstLine, 28, 4},
    {kParaDropCap, 56, 8},
    {kParaSpaceBefore, 40, 4},
    {kParaSpaceAfter, 44, 4},
    {kParaLastLine, 64, 4},
    {kParaWordSpacingMin, 68, 4},
    {kParaWordSpacingDesired, 72, 4},
    {kParaWordSpacingMax, 76, 4},
    {kParaLetterSpacingMin, 80, 4},
    {kParaLetterSpacingDesired, 84, 4},
    {kParaLetterSpacingMax, 88, 4},
    {kParaHyphenAfterStart, 92, 2},
    {kParaHyphenBeforeEnd, 94, 2},
    {kParaHyphenMinWord, 96, 2},
    {kParaHyphenMaxLines, 98, 2},
    {kParaMinLineWidth, 112, 4},
    {kParaWidows, 116, 2},
    {kParaOrphans, 118, 2},
    {kParaRuler, 4, 4},
    {kParaWrapMargin, 52, 4},
    {kParaStyleId, 100, 8},  // the style id and the own-attribute mask
};

// Paragraph flags that the mask selects one bit at a time.
constexpr std::pair<uint32_t, uint32_t> kParagraphFlagBits[] = {
    {kParaHyphenate, kParagraphHyphenate},
    {kParaSkipCaps, kParagraphSkipCaps},
    {kParaKeepWithNext, kParagraphKeepWithNext},
    {kParaKeepTogether, kParagraphKeepTogether},
};

template <typename Record, size_t N>
uint32_t Compare(const Record& a, const Record& b, uint32_t mask, const Field (&fields)[N]) {
  uint32_t differing = 0;
  const auto* pa = reinterpret_cast<const std::byte*>(&a);
  const auto* pb = reinterpret_cast<const std::byte*>(&b);
  for (const Field& f : fields) {
    if ((mask & f.mask) && std::memcmp(pa + f.offset, pb + f.offset, f.size) != 0) differing |= f.mask;
  }
  return differing;
}

template <typename Record, size_t N>
void Copy(Record& to, const Record& from, uint32_t mask, const Field (&fields)[N]) {
  auto* pt = reinterpret_cast<std::byte*>(&to);
  const auto* pf = reinterpret_cast<const std::byte*>(&from);
  for (const Field& f : fields) {
    if (mask & f.mask) std::memcpy(pt + f.offset, pf + f.offset, f.size);
  }
}

// Equal ratios mean "no scaling" however they are written.
TextStyle Canonical(TextStyle style) {
  style.useCount = 0;
  for (int axis = 0; axis < 2; ++axis) {
    if (style.scaleNum[axis] == style.scaleDen[axis]) style.scaleNum[axis] = style.scaleDen[axis] = 1;
  }
  return style;
}

bool IsBreak(char c) { return c == '\r'; }

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return std::max(low, std::min(value, high)); }

// Finds a slot for `style` (equal one first, then a free one, else a new one).
int16_t Intern(std::vector<TextStyle>& table, std::vector<bool>& claimed, const TextStyle& style) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (SameStyle(table[i], style)) {
      claimed[i] = true;
      return int16_t(i);
    }
  }
  for (size_t i = 0; i < table.size(); ++i) {
    if (!claimed[i]) {
      table[i] = style;
      claimed[i] = true;
      return int16_t(i);
    }
  }
  table.push_back(style);
  claimed.push_back(true);
  return int16_t(table.size() - 1);
}

void RebuildHolds(TextContent& content) {
  std::set<std::pair<uint32_t, bool>> wanted;
  for (const TextStyle& style : content.styles) {
    if (style.useCount == 0) continue;
    if (style.ink != 0) wanted.insert({style.ink, false});
    if (style.frameInk != 0) wanted.insert({style.frameInk, false});
    if (style.frameStroke != 0) wanted.insert({style.frameStroke, true});
  }
  std::vector<std::shared_ptr<const TextRefHold>> holds;
  for (const auto& hold : content.holds) {
    if (wanted.erase({hold->ref(), hold->stroke()}) > 0) holds.push_back(hold);
  }
  for (const auto& [ref, stroke] : wanted) holds.push_back(std::make_shared<const TextRefHold>(ref, stroke));
  content.holds = std::move(holds);
}

}  // namespace

TextStyle DefaultStyle() {
  TextStyle style{};
  style.font = 1;
  style.size = 12;
  style.ownStyle = 1;
  style.scaleNum[0] = style.scaleNum[1] = style.scaleDen[0] = style.scaleDen[1] = 1;
  return style;
}

bool SameStyle(const TextStyle& a, const TextStyle& b) {
  const TextStyle ca = Canonical(a);
  const TextStyle cb = Canonical(b);
  return std::memcmp(&ca, &cb, sizeof(TextStyle)) == 0;
}

bool SameFormat(const ParagraphFormat& a, const ParagraphFormat& b) {
  return std::memcmp(reinterpret_cast<const std::byte*>(&a) + 4, reinterpret_cast<const std::byte*>(&b) + 4,
                     sizeof(ParagraphFormat) - 4) == 0;
}

uint32_t CompareStyleFields(const TextStyle& a, const TextStyle& b, uint32_t mask) {
  return Compare(a, b, mask, kStyleFields);
}

void CopyStyleFields(TextStyle& to, const TextStyle& from, uint32_t mask) { Copy(to, from, mask, kStyleFields); }

uint32_t CompareParagraphFields(const ParagraphFormat& a, const ParagraphFormat& b, uint32_t mask) {
  uint32_t differing = Compare(a, b, mask, kParagraphFields);
  for (const auto& [select, bit] : kParagraphFlagBits) {
    if ((mask & select) && ((a.flags ^ b.flags) & bit)) differing |= select;
  }
  return differing;
}

void CopyParagraphFields(ParagraphFormat& to, const ParagraphFormat& from, uint32_t mask) {
  Copy(to, from, mask, kParagraphFields);
  for (const auto& [select, bit] : kParagraphFlagBits) {
    if (mask & select) to.flags = (to.flags & ~bit) | (from.flags & bit);
  }
}

void ApplyStyleFields(TextStyle& target, uint32_t mode, const TextStyle& given, const StyleKeep& keep) {
  const TextStyle before = target;
  const bool keepMode = (mode & (kSelectOr | kSelectAnd)) == (kSelectOr | kSelectAnd);
  CopyStyleFields(target, given, mode & ~uint32_t(kSelectFlags));
  // Size 0 is no size: a raise that leaves the size alone passes it.
  if ((mode & kSelectSize) && given.size == 0 && given.sizeFraction == 0) {
    target.size = before.size;
    target.sizeFraction = before.sizeFraction;
  }
  if ((mode & kSelectFace) && keepMode) {
    target.face = uint8_t((before.face & keep.face) | (given.face & ~keep.face));
    target.ownStyle = before.ownStyle;
  }
  // A raise toggles the characters between the baseline and one point above
  // it (a negative shift is upward, as superscript is).
  if (mode & kSelectRaise) target.shift = before.shift == 0 ? Fixed(-(1 << 16)) : 0;
  // A pending reference marks the styles this change touched for the owner
  // of the extension records, which re-points them after the change and
  // needs the reference each had before (0 when none).
  if ((mode & kSelectExtension) && IsPendingExtension(given.extension)) {
    target.extension = int32_t(kPendingExtension | (uint32_t(before.extension) & ~kPendingExtension));
  }
  if (mode & kSelectFlags) {
    target.flags = keepMode ? (before.flags & keep.flags) | (given.flags & ~keep.flags)
                            : CombinedFlags(before.flags, given.flags, mode);
  }
}

uint32_t CombinedFlags(uint32_t flags, uint32_t given, uint32_t mode) {
  if (mode & kSelectClear) return flags & ~given;
  if (mode & kSelectOr) return flags | given;
  if (mode & kSelectAnd) return flags & given;
  return given;
}

ParagraphFormat FormatOf(const TextContent& content, int32_t index) {
  if (index >= 1 && size_t(index) <= content.paragraphs.size()) {
    ParagraphFormat format = content.paragraphs[size_t(index - 1)];
    format.inUse = 0;
    return format;
  }
  return ParagraphFormat{};
}

std::vector<TextStyle> Expand(const TextContent& content) {
  std::vector<TextStyle> perChar(content.chars.size());
  const int32_t length = int32_t(content.chars.size());
  for (size_t r = 0; r < content.runs.size(); ++r) {
    const int32_t from = Clamp(content.runs[r].first, 0, length);
    const int32_t to = r + 1 < content.runs.size() ? Clamp(content.runs[r + 1].first, from, length) : length;
    const TextStyle style = StyleAt(content, from);
    for (int32_t i = from; i < to; ++i) perChar[size_t(i)] = style;
  }
  return perChar;
}

TextStyle StyleAt(const TextContent& content, int32_t position) {
  size_t run = 0;
  for (size_t r = 0; r < content.runs.size(); ++r) {
    if (content.runs[r].first <= position) run = r;
  }
  if (run < content.runs.size()) {
    const int16_t index = content.runs[run].style;
    if (index >= 0 && size_t(index) < content.styles.size()) {
      TextStyle style = content.styles[size_t(index)];
      style.useCount = 0;
      return style;
    }
  }
  return DefaultStyle();
}

TextStyle InsertionStyleAt(const TextContent& content, int32_t position) {
  return StyleAt(content, std::max(0, position - 1));
}

void Rebuild(TextContent& content, std::vector<TextStyle> perChar, TextStyle empty, size_t keptFormats) {
  const std::string& chars = content.chars;
  // Every character of a paragraph takes the format of its first character.
  std::vector<uint32_t> inUse(content.paragraphs.size(), 0);
  auto countFormat = [&](int16_t& index) {
    if (index < 1 || size_t(index) > inUse.size()) index = 0;
    if (index > 0) ++inUse[size_t(index - 1)];
  };
  for (size_t start = 0; start < perChar.size();) {
    size_t end = start;
    while (end < perChar.size() && !IsBreak(chars[end])) ++end;
    if (end < perChar.size()) ++end;
    countFormat(perChar[start].paragraph);
    for (size_t i = start; i < end; ++i) perChar[i].paragraph = perChar[start].paragraph;
    start = end;
  }
  if (perChar.empty()) countFormat(empty.paragraph);
  for (size_t i = 0; i < inUse.size(); ++i) content.paragraphs[i].inUse = inUse[i];
  while (content.paragraphs.size() > keptFormats && content.paragraphs.back().inUse == 0) content.paragraphs.pop_back();

  // Runs of equal styles; an empty text keeps one run for its style.
  std::vector<std::pair<int32_t, TextStyle>> runs;
  for (size_t i = 0; i < perChar.size(); ++i) {
    // A character styled byte for byte as the one before stays in its run
    // without the canonical comparison.
    if (i > 0 && std::memcmp(&perChar[i], &perChar[i - 1], sizeof(TextStyle)) == 0) continue;
    if (runs.empty() || !SameStyle(runs.back().second, perChar[i])) runs.push_back({int32_t(i), Canonical(perChar[i])});
  }
  if (runs.empty()) runs.push_back({0, Canonical(empty)});

  // Styles already in the table keep their slot; new ones take free slots.
  std::vector<bool> claimed(content.styles.size(), false);
  std::vector<int16_t> slot(runs.size(), -1);
  for (size_t r = 0; r < runs.size(); ++r) {
    for (size_t i = 0; i < content.styles.size(); ++i) {
      if (SameStyle(content.styles[i], runs[r].second)) {
        slot[r] = int16_t(i);
        claimed[i] = true;
        break;
      }
    }
  }
  for (size_t r = 0; r < runs.size(); ++r) {
    if (slot[r] < 0) slot[r] = Intern(content.styles, claimed, runs[r].second);
  }
  for (TextStyle& style : content.styles) style.useCount = 0;
  content.runs.clear();
  for (size_t r = 0; r < runs.size(); ++r) {
    content.runs.push_back(TextRun{runs[r].first, slot[r], 0});
    ++content.styles[size_t(slot[r])].useCount;
  }
  RebuildHolds(content);
}

void Normalize(TextContent& content, size_t keptFormats) {
  // A format that names a ruler the text lacks has none.
  for (ParagraphFormat& format : content.paragraphs) {
    if (format.rulerIndex > content.rulers.size()) format.rulerIndex = 0;
  }
  const TextStyle empty = StyleAt(content, 0);
  Rebuild(content, Expand(content), empty, keptFormats);
}

TextContent Plain(std::string_view chars, const TextStyle& style) {
  TextContent content;
  content.chars = std::string(chars);
  Rebuild(content, std::vector<TextStyle>(chars.size(), style), style);
  return content;
}

void Insert(TextContent& content, int32_t at, std::string_view chars, const std::vector<TextStyle>& styles) {
  at = Clamp(at, 0, int32_t(content.chars.size()));
  std::vector<TextStyle> perChar = Expand(content);
  const TextStyle empty = StyleAt(content, 0);
  content.chars.insert(size_t(at), chars);
  perChar.insert(perChar.begin() + at, styles.begin(), styles.begin() + ptrdiff_t(chars.size()));
  Rebuild(content, std::move(perChar), empty);
}

void Insert(TextContent& content, int32_t at, std::string_view chars, const TextStyle& style) {
  Insert(content, at, chars, std::vector<TextStyle>(chars.size(), style));
}

void Erase(TextContent& content, int32_t from, int32_t to) {
  const int32_t length = int32_t(content.chars.size());
  from = Clamp(from, 0, length);
  to = Clamp(to, from, length);
  if (from == to) return;
  std::vector<TextStyle> perChar = Expand(content);
  // What is left of the first paragraph keeps its format.
  int32_t start = from;
  while (start > 0 && !IsBreak(content.chars[size_t(start - 1)])) --start;
  const int16_t paragraph = perChar[size_t(start)].paragraph;
  const TextStyle empty = perChar[size_t(from)];
  content.chars.erase(size_t(from), size_t(to - from));
  perChar.erase(perChar.begin() + from, perChar.begin() + to);
  if (size_t(start) < perChar.size()) perChar[size_t(start)].paragraph = paragraph;
  Rebuild(content, std::move(perChar), empty);
}

void ApplyStyle(TextContent& content, int32_t from, int32_t to, uint32_t mode, const TextStyle& given,
                const StyleKeep& keep) {
  const int32_t length = int32_t(content.chars.size());
  from = Clamp(from, 0, length);
  to = Clamp(to, from, length);
  std::vector<TextStyle> perChar = Expand(content);
  TextStyle empty = StyleAt(content, 0);
  for (int32_t i = from; i < to; ++i) ApplyStyleFields(perChar[size_t(i)], mode, given, keep);
  if (length == 0) ApplyStyleFields(empty, mode, given, keep);
  Rebuild(content, std::move(perChar), empty);
}

void ApplyParagraph(TextContent& content, int32_t from, int32_t to, uint32_t mask, const ParagraphFormat& given) {
  const int32_t length = int32_t(content.chars.size());
  from = Clamp(from, 0, length);
  to = Clamp(to, from, length);
  std::vector<TextStyle> perChar = Expand(content);
  TextStyle empty = StyleAt(content, 0);
  auto formatIndex = [&](int16_t old) -> int16_t {
    ParagraphFormat format = FormatOf(content, old);
    CopyParagraphFields(format, given, mask);
    if (SameFormat(format, ParagraphFormat{})) return 0;
    for (size_t i = 0; i < content.paragraphs.size(); ++i) {
      if (SameFormat(content.paragraphs[i], format)) return int16_t(i + 1);
    }
    format.inUse = 1;  // claimed until the counts are taken again
    for (size_t i = 0; i < content.paragraphs.size(); ++i) {
      if (content.paragraphs[i].inUse == 0) {
        content.paragraphs[i] = format;
        return int16_t(i + 1);
      }
    }
    content.paragraphs.push_back(format);
    return int16_t(content.paragraphs.size());
  };
  if (length == 0) {
    empty.paragraph = formatIndex(empty.paragraph);
  } else {
    // From the start of the paragraph that holds `from` to the end of the one holding `to`.
    int32_t start = std::min(from, length - 1);
    while (start > 0 && !IsBreak(content.chars[size_t(start - 1)])) --start;
    for (;;) {
      int32_t end = start;
      while (end < length && !IsBreak(content.chars[size_t(end)])) ++end;
      if (end < length) ++end;
      const int16_t index = formatIndex(perChar[size_t(start)].paragraph);
      for (int32_t i = start; i < end; ++i) perChar[size_t(i)].paragraph = index;
      if (end >= to || end >= length) break;
      start = end;
    }
  }
  Rebuild(content, std::move(perChar), empty);
}

}  // namespace text
}  // namespace lm::host

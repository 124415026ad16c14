#include "style_transfer.h"

#include <algorithm>
#include <cstring>

#include "shell/module_globals.h"

namespace lm::flowwrap {
namespace {

// The fields a moved run's style is applied with.
constexpr uint32_t kMovedStyleFields = 0xF1D1800F;
// Every field of a paragraph format, its ruler included.
constexpr uint32_t kAllFormatFields = 0x7FFFFFFE;

const RulerRecord* RulerOf(const TextStyleBlock* table, uint32_t index) {
  if (table == nullptr || index == 0) return nullptr;
  const RulerEntryHeader* entry = Host().GetRulerEntry(table, int32_t(index));
  return entry != nullptr ? reinterpret_cast<const RulerRecord*>(entry + 1) : nullptr;
}

// Two formats that lay text out alike: equal fields, equal ruler contents.
bool SameLook(const ParagraphFormat* a, const TextStyleBlock* aTable, const ParagraphFormat* b,
              const TextStyleBlock* bTable) {
  if (a == nullptr || b == nullptr) return a == b;
  ParagraphFormat x = *a, y = *b;
  x.inUse = y.inUse = 0;
  x.rulerIndex = y.rulerIndex = 0;
  if (std::memcmp(&x, &y, sizeof x) != 0) return false;
  const RulerRecord* rx = RulerOf(aTable, a->rulerIndex);
  const RulerRecord* ry = RulerOf(bTable, b->rulerIndex);
  if (rx == nullptr || ry == nullptr) return rx == ry;
  return rx->tabCount == ry->tabCount && std::memcmp(rx, ry, RulerSize(rx->tabCount)) == 0;
}

const ParagraphFormat* FormatIn(const TextStyleBlock* table, int32_t index) {
  if (table == nullptr || index < 1 || index > table->formatCount) return nullptr;
  return &FormatsOf(const_cast<TextStyleBlock*>(table))[index - 1];
}

// A slot of the target's style table for `style`: an equal style (one more
// run uses it), a free slot, or a new one at the end of the table (which the
// caller has grown).
int16_t PlaceStyle(TextRecord* target, TextStyle style) {
  const int32_t equal = Host().FindEqualStyle(&style, target);
  if (equal >= 0) {
    ++target->styles[equal].useCount;
    return int16_t(equal);
  }
  const int16_t slot = equal == -1 ? int16_t(target->runs->styleCount++) : int16_t(equal & 0xFFFF);
  style.useCount = 1;
  target->styles[slot] = style;
  return slot;
}

template <typename T>
bool Grow(T*& field, uint32_t size) {
  void* block = field;
  if (block == nullptr || Host().ResizeMemBlock(&block, size) != kMemNoError) return false;
  field = static_cast<T*>(block);
  return true;
}

}  // namespace

const TextStyle* StyledSource::StyleOfRun(int32_t index) const {
  if (index < 0 || index >= runCount) return nullptr;
  const int16_t style = runs[index].style;
  return style >= 0 && style < styleCount ? &styles[style] : nullptr;
}

const TextStyle* StyledSource::StyleAt(int32_t offset) const {
  int32_t run = -1;
  for (int32_t k = 0; k < runCount && runs[k].first <= offset; ++k) run = k;
  return StyleOfRun(run);
}

const ParagraphFormat* StyledSource::Format(int32_t index) const { return FormatIn(paragraphs, index); }

StyledSource SourceOf(const TextObjectInfo& info) {
  StyledSource source;
  if (info.runs != nullptr) {
    source.runs = RunsOf(info.runs);
    source.runCount = info.runs->runCount;
    source.styleCount = info.runs->styleCount;
  }
  source.styles = info.styles;
  source.paragraphs = info.paragraphs;
  return source;
}

RecordTables::RecordTables(const TextRecord& record) {
  const uint32_t runBytes = record.runs != nullptr ? Host().GetBlockSize(record.runs) : 0;
  if (runBytes >= sizeof(TextRunTable)) {
    const size_t room = (runBytes - sizeof(TextRunTable)) / sizeof(TextRun);
    const size_t count = std::min<size_t>(size_t(record.runs->runCount) + 1, room);
    runs_.assign(RunsOf(record.runs), RunsOf(record.runs) + count);
    const size_t styles =
        std::min<size_t>(record.runs->styleCount, Host().GetBlockSize(record.styles) / sizeof(TextStyle));
    styles_.assign(record.styles, record.styles + styles);
  }
  const uint32_t paragraphBytes = record.paragraphs != nullptr ? Host().GetBlockSize(record.paragraphs) : 0;
  if (paragraphBytes >= sizeof(TextStyleBlock)) {
    paragraphs_ = Host().AllocMemBlock(paragraphBytes, kMemFlagPlain);
    if (paragraphs_ != nullptr) std::memcpy(paragraphs_, record.paragraphs, paragraphBytes);
  }
}

RecordTables::~RecordTables() {
  if (paragraphs_ != nullptr) Host().FreeMemBlock(paragraphs_);
}

StyledSource RecordTables::source() const {
  StyledSource source;
  source.runs = runs_.data();
  // The last copied run ends the table.
  source.runCount = runs_.empty() ? 0 : int32_t(runs_.size()) - 1;
  source.styles = styles_.data();
  source.styleCount = int32_t(styles_.size());
  source.paragraphs = static_cast<const TextStyleBlock*>(paragraphs_);
  return source;
}

ParagraphFormat FormatForTarget(const StyledSource& source, int32_t index, TextRecord** target) {
  const ParagraphFormat* found = source.Format(index);
  ParagraphFormat format = found != nullptr ? *found : ParagraphFormat{};
  format.inUse = 0;
  const RulerRecord* ruler = RulerOf(source.paragraphs, format.rulerIndex);
  format.rulerIndex = ruler != nullptr ? Host().FindOrAddRuler(target, ruler) : 0;
  return format;
}

void StylesForTarget(std::vector<TextStyle>& styles, const StyledSource& source, TextRecord** target) {
  // Every ruler first: finding a ruler reads the whole record again, which
  // keeps only the formats that are in use.
  std::vector<ParagraphFormat> formats;
  for (const TextStyle& style : styles) {
    formats.push_back(style.paragraph != 0 ? FormatForTarget(source, style.paragraph, target) : ParagraphFormat{});
  }
  for (size_t i = 0; i < styles.size(); ++i) {
    if (styles[i].paragraph != 0) styles[i].paragraph = Host().FindOrAddTextStyle(target, &formats[i]);
  }
}

int16_t CountRunsToCopy(const StyledSource& source, TextRecord* target, int32_t count) {
  int16_t before = 0;
  for (int32_t i = 0; i < source.runCount && source.runs[i].first < count; ++i) ++before;
  before = std::max<int16_t>(before, 1);
  const TextStyle* first = source.StyleOfRun(0);
  const TextRunTable* table = target->runs;
  if (first == nullptr || table == nullptr || table->runCount == 0) return before;
  const int16_t lastIndex = RunsOf(table)[table->runCount - 1].style;
  if (lastIndex < 0 || lastIndex >= table->styleCount) return before;
  TextStyle a = *first, b = target->styles[lastIndex];
  const bool sameFormat = SameLook(source.Format(a.paragraph), source.paragraphs,
                                   FormatIn(target->paragraphs, b.paragraph), target->paragraphs);
  a.paragraph = b.paragraph = 0;
  return sameFormat && Host().TextStylesEqual(&a, &b) != 0 ? int16_t(1 - before) : before;
}

bool AppendStyleRuns(const StyledSource& source, TextRecord** target, int16_t n) {
  // Merging, the first run extends the target's last one and the |n| runs
  // after it are appended.
  const bool merge = n < 0;
  const int32_t count = merge ? -n : n;
  const int32_t first = merge ? 1 : 0;
  std::vector<TextStyle> styles;
  for (int32_t k = first; k < first + count; ++k) {
    const TextStyle* style = source.StyleOfRun(k);
    if (style == nullptr) return false;
    styles.push_back(*style);
  }
  StylesForTarget(styles, source, target);
  TextRecord* record = *target;
  TextRunTable* table = record->runs;
  if (table == nullptr) return false;
  const uint32_t runs = table->runCount;
  if (!Grow(record->styles, (uint32_t(count) + table->styleCount) * uint32_t(sizeof(TextStyle))) ||
      !Grow(record->runs, (uint32_t(count) + runs) * uint32_t(sizeof(TextRun)) + 36)) {
    return false;
  }
  table = record->runs;
  TextRun* out = RunsOf(table);
  const int32_t length = record->length;
  // An empty target's only run gives way to the first appended one.
  uint32_t at = runs;
  if (!merge && length == 0 && runs > 0) {
    const int16_t old = out[0].style;
    if (old >= 0 && old < table->styleCount && record->styles[old].useCount > 0) --record->styles[old].useCount;
    at = 0;
  }
  for (size_t i = 0; i < styles.size(); ++i) {
    const int32_t from = length + source.runs[first + int32_t(i)].first;
    const int16_t slot = PlaceStyle(record, styles[i]);
    out[at++] = TextRun{from, slot, 0};
  }
  table->runCount = uint16_t(at);
  out[at] = TextRun{length + 1, -1, 0};
  return true;
}

void InsertStyledText(const char* chars, int32_t count, TextRecord** target, const StyledSource& source, int32_t cut) {
  struct Piece {
    int32_t from, to;
    TextStyle style;
    ParagraphFormat format;
  };
  std::vector<Piece> pieces;
  for (int32_t k = 0; k < source.runCount; ++k) {
    const int32_t end = k + 1 < source.runCount ? source.runs[k + 1].first : cut + count;
    const int32_t from = std::max(source.runs[k].first, cut), to = std::min(end, cut + count);
    const TextStyle* style = source.StyleOfRun(k);
    if (from < to && style != nullptr) pieces.push_back({from - cut, to - cut, *style, ParagraphFormat{}});
  }
  for (Piece& piece : pieces) {
    if (piece.style.paragraph != 0) piece.format = FormatForTarget(source, piece.style.paragraph, target);
  }
  Host().RecalcTextLines(*target, 0);
  const int32_t start = (*target)->selStart, end = (*target)->selEnd;
  Host().InsertText(chars, count, target);
  for (const Piece& piece : pieces) {
    Host().SetTextSelection(start + piece.from, start + piece.to, target);
    Host().SetTextStyle(kMovedStyleFields, &piece.style, 0, target);
    if (piece.style.paragraph != 0) Host().SetParagraphFormat(target, kAllFormatFields, &piece.format);
  }
  Host().SetTextSelection(start, end, target);
  Host().RecalcTextFrom(target, 0);
  Host().SetTextSelectionRange(target, -1, -1, nullptr, 2);
  Host().RecalcTextLines(*target, 0);
}

void DeleteLeadingText(TextRecord** handle, int32_t count, const StyledSource& source) {
  const TextStyle* rest = source.StyleAt(count);
  const ParagraphFormat* format = rest != nullptr ? source.Format(rest->paragraph) : nullptr;
  TextRecord* record = *handle;
  record->selMode = 0;
  record->selStart = 0;
  record->selEnd = count;
  Host().DeleteTextSelection(handle);
  // The host gives what is left the format of the first paragraph it cut
  // into, which moved away.
  if (format != nullptr && (*handle)->length > 0) {
    Host().SetTextSelection(0, 0, handle);
    Host().SetParagraphFormat(handle, kAllFormatFields, format);
  }
}

void SetInsertionStyle(TextRecord* target, const TextStyle& style) {
  constexpr uint32_t kSize = 2 + sizeof(TextStyle);
  std::byte* block = target->insertionStyle;
  if (block != nullptr && Host().GetBlockSize(block) >= kSize) {
    uint16_t count;
    TextStyle current;
    std::memcpy(&count, block, 2);
    std::memcpy(&current, block + 2, sizeof current);
    if (count != 0 && Host().TextStylesEqual(&current, &style) != 0 && current.paragraph == style.paragraph) return;
  }
  if (!Grow(target->insertionStyle, kSize)) return;
  const uint16_t one = 1;
  std::memcpy(target->insertionStyle, &one, 2);
  std::memcpy(target->insertionStyle + 2, &style, sizeof style);
}

}  // namespace lm::flowwrap

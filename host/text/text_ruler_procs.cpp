// The text operations on paragraphs and rulers: the ruler entries of a
// paragraph table, the rulers of the selection, paragraph boundaries, and
// copies of a text's runs.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "host/documents.h"
#include "text_procs_internal.h"

namespace lm::host {
namespace {

using namespace textprocs;

uint32_t FindOrAddRuler(TextRecord** handle, const RulerRecord* ruler) {
  if (!Fits(ruler)) return 0;
  // The ruler's own count says how long it is; a host block must hold that much.
  const size_t size = ruler->tabCount >= 0 ? RulerSize(ruler->tabCount) : 0;
  if (size == 0 || !Fits(ruler, size)) return 0;
  const std::optional<RulerBytes> bytes = text::ReadRuler(ruler, size);
  if (!bytes) return 0;
  uint32_t index = 0;
  T().Edit(RecordOf(handle), [&](TextRecord&, TextContent& content, TextStyle&) -> const TextStyle* {
    index = text::FindOrAddRuler(content, *bytes);
    return nullptr;
  });
  return index;
}

// The offset of ruler entry `index` in a paragraph table, or -1; the table is
// believed only as far as its bytes reach.
int32_t RulerEntryOffset(const TextStyleBlock* block, int32_t index) {
  const uint32_t size = T().ParagraphTableSize(block);
  if (size < sizeof(TextStyleBlock) || index < 1 || index > block->rulerCount || block->formatCount < 0) return -1;
  uint64_t at = sizeof(TextStyleBlock) + uint64_t(block->formatCount) * sizeof(ParagraphFormat);
  const auto* bytes = reinterpret_cast<const std::byte*>(block);
  for (int32_t i = 1;; ++i) {
    if (at + sizeof(RulerEntryHeader) > size) return -1;
    RulerEntryHeader header;
    std::memcpy(&header, bytes + at, sizeof header);
    if (at + sizeof header + header.length > size) return -1;
    if (i == index) return int32_t(at);
    at += sizeof header + header.length;
  }
}

int32_t GetRulerEntryOffset(const TextStyleBlock* block, int32_t index) { return RulerEntryOffset(block, index); }

const RulerEntryHeader* GetRulerEntry(const TextStyleBlock* block, int32_t index) {
  const int32_t at = RulerEntryOffset(block, index);
  return at < 0 ? nullptr : reinterpret_cast<const RulerEntryHeader*>(reinterpret_cast<const std::byte*>(block) + at);
}

int32_t* GetSelectedRulerIndexes(TextRecord** handle) {
  TextRecord* record = RecordOf(handle);
  TextContent content;
  if (record == nullptr || !T().Load(*record, content)) return nullptr;
  std::vector<int32_t> indexes;
  for (const text::Span& span : text::ParagraphsOf(content, record->selStart, record->selEnd)) {
    indexes.push_back(int32_t(text::FormatOf(content, text::FormatIndexAt(content, span.from)).rulerIndex));
  }
  auto* block = static_cast<int32_t*>(CurrentHost().procs().AllocMemBlock(uint32_t(indexes.size() * 4), 0x42));
  if (block != nullptr) std::copy(indexes.begin(), indexes.end(), block);
  return block;
}

// The rulers of a SetParagraphRulers block, one per paragraph of `spans`,
// when every entry fits and names the ruler its paragraph has.
bool ReadParagraphRulers(const void* block, const TextContent& content, const std::vector<text::Span>& spans,
                         std::vector<RulerBytes>& rulers) {
  if (!Fits(block, sizeof(int32_t))) return false;
  const auto* bytes = static_cast<const std::byte*>(block);
  int32_t count = 0;
  std::memcpy(&count, bytes, sizeof count);
  if (count < 0 || size_t(count) != spans.size()) return false;
  size_t at = sizeof count;
  for (const text::Span& span : spans) {
    uint32_t head[2];
    if (!Fits(block, at + sizeof head)) return false;
    std::memcpy(head, bytes + at, sizeof head);
    at += sizeof head;
    const uint32_t index = text::FormatOf(content, text::FormatIndexAt(content, span.from)).rulerIndex;
    if (head[0] != index || head[1] > RulerSize(text::kMaxTabStops) || !Fits(block, at + head[1])) return false;
    std::optional<RulerBytes> ruler = text::ReadRuler(bytes + at, head[1]);
    if (!ruler || ruler->size() != head[1]) return false;
    rulers.push_back(std::move(*ruler));
    at += head[1];
  }
  return true;
}

int32_t SetParagraphRulers(TextRecord** handle, const void* block) {
  TextRecord* record = RecordOf(handle);
  TextContent content;
  if (record == nullptr || !T().Load(*record, content)) return kResultRefused;
  const std::vector<text::Span> spans = text::ParagraphsOf(content, record->selStart, record->selEnd);
  std::vector<RulerBytes> rulers;
  if (!ReadParagraphRulers(block, content, spans, rulers)) return kResultRefused;
  T().FlushTyped(*record);
  ParagraphUndoData data{};
  data.mask = kParaRuler;
  T().NewUndoSnapshot(record, &data, sizeof data);
  T().Edit(record, [&](TextRecord&, TextContent& text, TextStyle&) -> const TextStyle* {
    for (size_t i = 0; i < spans.size(); ++i) {
      ParagraphFormat format = text::FormatOf(text, text::FormatIndexAt(text, spans[i].from));
      format.rulerIndex = text::FindOrAddRuler(text, rulers[i]);
      text::ApplyParagraph(text, spans[i].from, spans[i].from, kParaRuler, format);
    }
    return nullptr;
  });
  return kResultOk;
}

// The record's text, for the operations that take a record itself.
bool ContentOf(TextRecord* record, TextContent& content) { return T().IsRecord(record) && T().Load(*record, content); }

int32_t FindParagraphBoundaryBefore(TextRecord* record, int32_t offset) {
  TextContent content;
  if (!ContentOf(record, content)) return 0;
  const int32_t start = text::ParagraphStart(content, offset);
  return start > 0 ? start - 1 : 0;
}

int32_t FindParagraphBoundaryAfter(TextRecord* record, int32_t from, int32_t limit) {
  TextContent content;
  if (!ContentOf(record, content)) return 0;
  const int32_t length = int32_t(content.chars.size());
  return std::min(text::ParagraphEnd(content, from), std::clamp(limit, 0, length));
}

void PrepareTextRulerEdit() {
  if (TextRecord* record = T().editRecord()) T().FlushTyped(*record);
}

int16_t GetParagraphAt(TextRecord* record, int32_t offset, int32_t* run) {
  TextContent content;
  if (!ContentOf(record, content)) return 0;
  if (Fits(run)) *run = text::RunAt(content, text::ParagraphStart(content, offset));
  return int16_t(text::FormatIndexAt(content, offset));
}

// A copy of the runs and styles in one memory block (RunStylesOf).
TextRunTable* CopyRuns(const TextContent& content) {
  const size_t runs = content.runs.size();
  const size_t size = sizeof(TextRunTable) + (runs + 1) * sizeof(TextRun) + content.styles.size() * sizeof(TextStyle);
  auto* table = static_cast<TextRunTable*>(CurrentHost().procs().AllocMemBlock(uint32_t(size), 0x42));
  if (table == nullptr) return nullptr;
  table->runCount = uint16_t(runs);
  table->styleCount = uint16_t(content.styles.size());
  std::copy(content.runs.begin(), content.runs.end(), RunsOf(table));
  RunsOf(table)[runs] = TextRun{int32_t(content.chars.size()) + 1, -1, 0};
  std::copy(content.styles.begin(), content.styles.end(), const_cast<TextStyle*>(RunStylesOf(table)));
  return table;
}

TextRunTable* GetTextObjectRuns(ObjectRef ref) {
  DrawingObject* object = TextObject(ref);
  return object != nullptr ? CopyRuns(object->extras().text) : nullptr;
}

TextRunTable* GetEditTextRuns(TextRecord** handle) {
  TextContent content;
  return ContentOf(RecordOf(handle), content) ? CopyRuns(content) : nullptr;
}

void EndEditTextRuns(TextRecord** /*handle*/) {}

void FreeTextRuns(TextRunTable* runs) {
  if (IsBlock(runs)) CurrentHost().procs().FreeMemBlock(runs);
}

}  // namespace

void textprocs::InstallRulerProcs(HostProcs& procs) {
  procs.FindOrAddRuler = &FindOrAddRuler;
  procs.GetRulerEntry = &GetRulerEntry;
  procs.GetRulerEntryOffset = &GetRulerEntryOffset;
  procs.GetSelectedRulerIndexes = &GetSelectedRulerIndexes;
  procs.SetParagraphRulers = &SetParagraphRulers;
  procs.FindParagraphBoundaryBefore = &FindParagraphBoundaryBefore;
  procs.FindParagraphBoundaryAfter = &FindParagraphBoundaryAfter;
  procs.PrepareTextRulerEdit = &PrepareTextRulerEdit;
  procs.GetParagraphAt = &GetParagraphAt;
  procs.FindStyle = &GetParagraphAt;
  procs.GetTextObjectRuns = &GetTextObjectRuns;
  procs.GetEditTextRuns = &GetEditTextRuns;
  procs.EndEditTextRuns = &EndEditTextRuns;
  procs.FreeTextRuns = &FreeTextRuns;
}

}  // namespace lm::host

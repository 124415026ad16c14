#include "frame_fit.h"

#include <algorithm>
#include <cstring>

#include "flow_chain.h"
#include "flow_state.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {
namespace {

constexpr char kReturn = '\r';

int32_t LineStart(const TextRecord* record, int32_t line) {
  return record->lineStarts != nullptr ? record->lineStarts[line] : 0;
}

// The first character of the paragraph that holds `offset`.
int32_t ParagraphStartAt(const TextRecord* record, int32_t offset) {
  int32_t at = std::clamp(offset, 0, record->length);
  while (at > 0 && record->chars[at - 1] != kReturn) --at;
  return at;
}

const ParagraphFormat* FormatOf(const TextRecord* record, int32_t index) {
  const TextStyleBlock* table = record->paragraphs;
  if (table == nullptr || index < 1 || index > table->formatCount) return nullptr;
  return &FormatsOf(const_cast<TextStyleBlock*>(table))[index - 1];
}

// Whether the frame before the record's frame ends in a style of paragraph
// format 0. A frame that cannot be read does not; the frame being cut by a
// push is read from its record.
bool PreviousEndsInFormatZero(const TextRecord* record) {
  const TextLinkData* link = Host().GetTextLinkData(record->shapeBlock);
  if (link == nullptr || link->previous <= 0) return false;
  const FlowState& flow = Flow();
  const TextStyle* last = nullptr;
  TextObjectInfo info{};
  if (flow.sourceRecord != nullptr && flow.sourceFrame == link->previous) {
    const TextRecord* source = flow.sourceRecord;
    last = LastStyleOf(source->runs, source->styles, source->runs != nullptr ? source->runs->styleCount : 0);
  } else if (GetTextInfoAny(link->previous, &info) == 0 && (info.flags & kTextLinked) != 0) {
    last = LastStyleOf(info.runs, info.styles, info.runs != nullptr ? info.runs->styleCount : 0);
  }
  return last != nullptr && last->paragraph == 0;
}

// The paragraph at the cut after `lines` lines: its format and first character.
struct CutParagraph {
  int32_t cut = 0;
  int32_t start = 0;
  const ParagraphFormat* format = nullptr;
};

CutParagraph ParagraphAtCut(TextRecord* record, int32_t lines) {
  CutParagraph at;
  at.cut = LineStart(record, lines);
  int16_t index = record->paragraph;
  if (lines > 0) {
    int32_t run = 0;
    const int32_t offset = std::max(at.cut - 2, 0);
    index = Host().GetParagraphAt(record, offset, &run);
    at.start = ParagraphStartAt(record, offset);
  }
  at.format = FormatOf(record, index);
  return at;
}

}  // namespace

const TextStyle* LastStyleOf(const TextRunTable* runs, const TextStyle* styles, int32_t styleCount) {
  if (runs == nullptr || styles == nullptr || runs->runCount == 0) return nullptr;
  const int16_t style = RunsOf(runs)[runs->runCount - 1].style;
  return style >= 0 && style < styleCount ? &styles[style] : nullptr;
}

int32_t LineOfOffset(const TextRecord* record, int32_t offset, int32_t firstLine) {
  const int32_t lines = record->lineCount;
  if (lines <= 0) return 0;
  for (int32_t k = std::max(firstLine, 0); k < lines; ++k) {
    if (LineStart(record, k + 1) > offset) return k;
  }
  return lines;
}

int16_t LineOfOffsetInTable(const TextObjectInfo* info, int32_t offset) {
  const int16_t count = info->lineCount;
  if (count <= 0 || info->lineStarts == nullptr) return 0;
  for (int16_t i = 1; i <= count; ++i) {
    if (info->lineStarts[i] > offset) return i;
  }
  return int16_t(count + 1);
}

int16_t EnsureLayoutBlock(TextRecord* record) {
  // The host keeps the per-character layout of a record only when it made a
  // block for it.
  if (record->layout == nullptr) return 0;
  const uint32_t needed = uint32_t(std::max(record->length, 0)) * 36 + 32;
  if (Host().GetBlockSize(record->layout) >= needed) return 0;
  void* block = record->layout;
  const int16_t status = Host().ResizeMemBlock(&block, needed);
  if (status == kMemNoError) record->layout = block;
  return status;
}

void TruncateText(TextRecord* record, int32_t length) {
  length = std::clamp(length, 0, record->length);
  void* chars = record->chars;
  // The block keeps the characters and the zero after them.
  if (Host().ResizeMemBlock(&chars, uint32_t(length) + 1) == kMemNoError) {
    record->chars = static_cast<char*>(chars);
    record->chars[length] = '\0';
  }
  record->length = length;
  EnsureLayoutBlock(record);
  TextRunTable* table = record->runs;
  if (table == nullptr || table->runCount == 0) return;
  TextRun* runs = RunsOf(table);
  if (runs[table->runCount - 1].first < length) {
    runs[table->runCount].first = length + 1;
  } else {
    int16_t removed = 0;
    int32_t oldStart = 0;
    TrimStyleRuns(table, record, &removed, &oldStart);
  }
}

void UpdateTextSummary(TextRecord* record, int32_t length) {
  Host().PrepareTextRecord(record);
  record->summary = Host().ComputeTextSummary(record->chars, length);
}

int16_t TrimStyleRuns(TextRunTable* table, TextRecord* record, int16_t* removed, int32_t* oldStart) {
  *removed = 0;
  *oldStart = 0;
  if (table == nullptr || table->runCount == 0) return -1;
  TextRun* runs = RunsOf(table);
  const int32_t styleCount = std::min<int32_t>(table->styleCount, int32_t(Host().GetBlockSize(record->styles) / 60));
  int32_t count = table->runCount;
  while (count > 1 && runs[count - 1].first >= record->length) {
    const int16_t style = runs[count - 1].style;
    if (style >= 0 && style < styleCount && record->styles[style].useCount > 0) --record->styles[style].useCount;
    --count;
    ++*removed;
  }
  table->runCount = uint16_t(count);
  TextRun& end = runs[count];
  const int16_t answer = *removed > 0 ? end.style : runs[count - 1].style;
  *oldStart = end.first;
  end.first = record->length + 1;
  end.style = -1;
  return answer;
}

int16_t LaidTextExtent(TextRecord* record) {
  Host().RecalcTextLines(record, 0);
  const auto* heights = static_cast<const TextLineEntry*>(record->lineHeights);
  if (heights == nullptr) return 0;
  Fixed sum = 0;
  for (int32_t k = 0; k < record->lineCount; ++k) sum += heights[k].height;
  return Host().RoundFixedToShort(sum);
}

int16_t FitTextToFrame(TextRecord* record, int16_t capacity, bool shrinkText, bool nextEmpty) {
  FlowState& flow = Flow();
  int16_t result = 0;
  Host().RecalcTextLines(record, 0);
  const int32_t laidLines = record->lineCount;
  int32_t lines = laidLines;
  if (flow.cutTarget != 0) {
    if (record->length > flow.cutTarget) record->length = flow.cutTarget;
    flow.cutTarget = 0;
  } else {
    // Whole lines while their rounded heights, added from the first, stay
    // within the capacity.
    const auto* heights = static_cast<const TextLineEntry*>(record->lineHeights);
    Fixed sum = 0;
    int32_t fit = 0;
    for (int32_t k = 1; k <= laidLines; ++k) {
      sum += heights[k - 1].height;
      if (Host().RoundFixedToShort(sum) > capacity) break;
      fit = k;
    }
    lines = fit;
    if (flow.flowMode == kFlowNormal) {
      const CutParagraph at = ParagraphAtCut(record, lines);
      const uint32_t flags = at.format != nullptr ? at.format->flags : 0;
      const bool ruleApplies = (flags & (kParagraphKeepTogether | kParagraphKeepWithNext)) != 0 &&
                               (at.start > 0 || !PreviousEndsInFormatZero(record));
      bool moved = false;
      if (ruleApplies) {
        int32_t end = Host().FindParagraphBoundaryAfter(record, at.start + 1, record->length);
        const bool endIsLength = end == record->length;
        if (endIsLength && !nextEmpty) ++end;
        const int32_t before = at.start == 0 ? 0 : LineOfOffset(record, at.start + 1, 1);
        if (flags & kParagraphKeepTogether) {
          if (endIsLength && nextEmpty) result = 1;
          if (at.start < at.cut && at.cut < end) {
            lines = before;
            moved = true;
          }
        }
        if (!moved && (flags & kParagraphKeepWithNext)) {
          if (endIsLength && nextEmpty && at.cut == record->length) {
            end = at.cut - 2;
            result = 1;
          }
          if (end + 1 >= at.cut) {
            lines = before;
            moved = true;
          }
        }
      }
      // A paragraph a rule moved on starts the next frame whole; otherwise
      // the least lines of a paragraph before a break apply. A paragraph
      // that ends in this frame has no break.
      if (!moved && at.format != nullptr && at.format->orphans != 0 && at.cut > 0 &&
          record->chars[at.cut - 1] != kReturn) {
        const int32_t first = LineOfOffset(record, ParagraphStartAt(record, at.cut - 1), 0);
        if (first < lines && first + at.format->orphans > lines) {
          const bool allPlaced = lines == laidLines && LineStart(record, lines) >= record->length;
          if (allPlaced && nextEmpty) {
            result = 1;
          } else {
            lines = first;
          }
        }
      }
      record->length = LineStart(record, lines);
    }
  }
  record->lineCount = lines;
  EnsureLayoutBlock(record);
  if (flow.flowMode == kFlowPushAll) {
    record->length = 0;
    record->lineCount = 0;
    flow.flowMode = kFlowNormal;
  }
  if (shrinkText) TruncateText(record, record->length);
  UpdateTextSummary(record, record->length);
  return result;
}

}  // namespace lm::flowwrap

// Pull and give back: the first lines of the next frame that fit are
// appended to a frame, and a frame's first line goes back to the previous
// frame when it fits there and the continued paragraph keeps its least lines.
#include <algorithm>
#include <cstring>
#include <optional>

#include "flow_chain.h"
#include "flow_markers.h"
#include "flow_state.h"
#include "frame_fit.h"
#include "frame_text.h"
#include "reflow.h"
#include "reflow_queue.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"
#include "style_transfer.h"
#include "text_movers.h"
#include "text_snapshot.h"

namespace lm::flowwrap {
namespace {

ObjectRef NextFrameOf(ObjectRef frame) { return GetPrevNext(frame, nullptr).next; }

// Appends `count` characters of `info`'s text, with their runs, to the
// record; false (the record as it was) when its tables or characters cannot grow.
bool AppendText(TextRecord** handle, const TextObjectInfo& info, int32_t count) {
  TextRecord* record = *handle;
  const int32_t old = record->length;
  const StyledSource source = SourceOf(info);
  const int16_t runs = CountRunsToCopy(source, record, count);
  if (runs != 0 && !AppendStyleRuns(source, handle, runs)) return false;
  void* chars = record->chars;
  if (Host().ResizeMemBlock(&chars, uint32_t(old + count) + 1) != kMemNoError) {
    TruncateText(record, old);
    return false;
  }
  record->chars = static_cast<char*>(chars);
  std::memcpy(record->chars + old, info.chars, size_t(count));
  record->length = old + count;
  record->chars[record->length] = '\0';
  RunsOf(record->runs)[record->runs->runCount].first = record->length + 1;
  record->summary = Host().ComputeTextSummary(record->chars, record->length);
  Host().RecalcTextLines(record, 0);
  EnsureLayoutBlock(record);
  Host().RecalcTextFrom(handle, old);
  return true;
}

// The record back at `length` characters after a fit took less than was
// appended (or cut into the record's own text).
void BackTo(TextRecord* record, int32_t length, int32_t lines) {
  record->length = length;
  record->lineCount = lines;
  EnsureLayoutBlock(record);
  TruncateText(record, length);
  Host().RecalcTextLines(record, 0);
  UpdateTextSummary(record, length);
}

}  // namespace

int16_t CountLinesToPull(TextRecord* record, int16_t step, TextObjectInfo* info, ObjectRef next) {
  FlowState& flow = Flow();
  const TextLinkData* link = Host().GetTextLinkData(record->shapeBlock);
  if (link == nullptr) return 0;
  const int64_t freeArea = int64_t(link->capacity - link->usedHeight) * (record->rect.right - record->rect.left);
  if (GetTextInfoAny(next, info) != 0) return 0;
  const bool hasText = info->length > 0;
  const int32_t lines = info->lineCount;
  int16_t n = 0;
  if (flow.characterTarget != 0) {
    for (int32_t i = 1; i < lines; ++i) {
      if (info->lineStarts[i] > flow.characterTarget) {
        n = int16_t(i);
        break;
      }
    }
    if (n != 0 && n < lines) ++n;
    flow.characterTarget = 0;
  } else {
    const auto* heights = static_cast<const TextLineEntry*>(info->lineHeights);
    const int64_t width = info->right - info->left;
    int64_t area = 0;
    while (lines - n > 1 && area < freeArea) {
      area += int64_t(Host().RoundFixedToShort(heights[n].height)) * width;
      ++n;
    }
    if (n != 0 && lines - n > 1) ++n;
  }
  if (n == 0 && hasText) n = 1;
  if (n == 0 && step == 2 && hasText) n = 1;
  return n;
}

int16_t PullFromNext(TextRecord* record, ReflowRequest* request, int16_t step) {
  const TextLinkData* link = Host().GetTextLinkData(record->shapeBlock);
  if (link == nullptr || link->next <= 0) return 0;
  const ObjectRef frame = link->self, next = link->next;
  const int16_t capacity = link->capacity;
  Host().RecalcTextLines(record, 0);
  TextObjectInfo info{};
  ObjectRef source = next;
  int16_t lines = CountLinesToPull(record, step, &info, next);
  if (lines == 0) {
    // An empty next frame is passed over for the next one with text.
    ObjectRef later = 0;
    if (FindFrameWithText(next, &later) && later != next) {
      info = TextObjectInfo{};
      lines = CountLinesToPull(record, step, &info, later);
      source = later;
    }
    if (lines == 0) {
      QueueChainReflow(frame);
      return 0;
    }
  }
  const TextSnapshot copy(info);
  const TextObjectInfo& text = copy.info();
  if (text.lineCount <= 0) return 0;
  lines = std::clamp<int16_t>(lines, 0, int16_t(text.lineCount - 1));
  const int32_t offered = std::min(text.lineStarts[lines + 1], text.length);
  const bool exhausted = offered >= text.length;
  const bool chainWanted = !(exhausted && FindFrameWithText(NextFrameOf(source), nullptr));
  // The source is opened before anything moves, so that what the frame
  // takes is always taken away from it.
  std::optional<FrameText> opened(std::in_place, source);
  FrameText& from = *opened;
  if (!from || offered <= 0) return 0;

  TextRecord* self = record;
  const int32_t oldLength = record->length, oldLines = record->lineCount;
  if (!AppendText(&self, text, offered)) return 0;
  bool queueFrame = FitTextToFrame(record, capacity, false, exhausted) == 1 && chainWanted;
  if (request != nullptr && request->editState != nullptr) {
    request->editState->caretLine = int16_t(std::max(record->lineCount - 1, 0));
  }
  const int32_t taken = record->length - oldLength;
  int16_t result = 0;
  if (taken < 1) {
    BackTo(record, oldLength, oldLines);
    if (taken < 0) {
      // The fit cut into the frame's own text: that goes on. The source,
      // which gave nothing, is closed first: the push would otherwise put
      // the text into its record, which is never stored.
      opened.reset();
      PushOverflow(record, request);
    } else if (IsEmptyOrUnlinked(source) && FindFrameWithText(source, nullptr)) {
      queueFrame = true;
    }
    if (taken == 0 && step == 2) Services().document->RefreshObject(source);
  } else {
    TruncateText(record, record->length);
    Host().RecalcTextLines(record, 0);
    Host().RecalcTextLines(from.record(), 0);
    if (taken == text.length || taken == offered) result = 1;
    DeleteLeadingText(from.handle(), taken, SourceOf(text));
    if (from.record()->length == 0) InvalidateFlowMarker(source, from.record());
    from.Store();
    QueueChainReflow(next);
  }
  if (queueFrame) QueueChainReflow(frame);
  return result;
}

void GiveBackToPrevious(ObjectRef previous, TextRecord** handle) {
  TextRecord* record = *handle;
  if (record == nullptr || record->length == 0) return;
  FlowState& flow = Flow();
  ScopedValue<int16_t> giveBack(flow.giveBackEnabled, 0);
  const TextLinkData* link = Host().GetTextLinkData(record->shapeBlock);
  if (link == nullptr) return;
  const ObjectRef frame = link->self;
  FrameText to(previous);
  if (!to) return;
  Host().RecalcTextLines(record, 0);
  if (record->lineCount <= 0) return;
  const int32_t firstLine = std::min(record->lineStarts[1], record->length);
  const bool whole = firstLine >= record->length;
  const bool chainWanted = !(whole && FindFrameWithText(link->next, nullptr));
  TextObjectInfo edited{};
  if (Host().GetTextEditInfo(handle, &edited) != 0) return;
  const TextSnapshot copy(edited);
  const TextObjectInfo& info = copy.info();
  TextRecord* before = to.record();
  const TextLinkData* previousLink = Host().GetTextLinkData(before->shapeBlock);
  if (previousLink == nullptr) return;
  const int16_t capacity = previousLink->capacity;
  const int32_t kept = before->length;
  const int32_t previousLast = kept > 0 ? uint8_t(before->chars[kept - 1]) : -1;
  const int32_t keptLines = before->lineCount;
  ScopedValue<TextRecord*> filling(flow.fillingRecord, before);
  if (!AppendText(to.handle(), info, firstLine)) return;
  const bool queuePrevious = FitTextToFrame(to.record(), capacity, false, whole) == 1 && chainWanted;
  int32_t accepted = to.record()->length - kept;
  if (accepted > 0 && accepted < record->length && SplitParagraphTooShort(frame, info, previousLast, accepted) &&
      accepted < Host().FindParagraphEndInInfo(&info, 0, record->length)) {
    // The continued paragraph would keep too few lines here.
    accepted = 0;
    const TextStyleBlock* table = info.paragraphs;
    const int16_t index = info.paragraphAtStart;
    const int32_t end = Host().FindParagraphEndInInfo(&info, 0, info.length);
    if (table != nullptr && index >= 1 && index <= table->formatCount &&
        std::min<int32_t>(LineOfOffsetInTable(&info, end), info.lineCount) >
            FormatsOf(const_cast<TextStyleBlock*>(table))[index - 1].widows) {
      QueueChainReflow(previous);
    }
  }
  if (accepted > 0) {
    TruncateText(to.record(), to.record()->length);
    Host().RecalcTextLines(to.record(), 0);
    RedrawFlowMarkerOf(previous);
    to.Store();
    const int32_t selStart = record->selStart, selEnd = record->selEnd, selMode = record->selMode;
    DeleteLeadingText(handle, accepted, SourceOf(info));
    record = *handle;
    record->selMode = selMode;
    if (selStart > accepted) {
      record->selStart = selStart - accepted;
      record->selEnd = selEnd - accepted;
    }
  } else {
    BackTo(to.record(), kept, keptLines);
  }
  if (queuePrevious) QueueChainReflow(previous);
}

}  // namespace lm::flowwrap

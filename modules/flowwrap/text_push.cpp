// Push: the characters a frame cannot hold go to the start of the next
// frame. When the caret is among them it goes with them, and the next frame
// becomes the text in edit; typing into the last frame of a chain ends.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "flow_chain.h"
#include "flow_markers.h"
#include "flow_state.h"
#include "frame_fit.h"
#include "frame_text.h"
#include "reflow_queue.h"
#include "shell/module_globals.h"
#include "style_transfer.h"
#include "text_geometry.h"
#include "text_movers.h"

namespace lm::flowwrap {
namespace {

constexpr uint32_t kArrowTool = FourCC("ARRW");

// Where the caret goes when it moves into the next frame with the text.
struct CaretMove {
  bool moves = false;
  int32_t start = 0;
  int32_t end = 0;
};

// The selection of the frame that is cut at `cut`.
CaretMove CutSelection(TextRecord* record, int32_t cut) {
  CaretMove caret;
  if (record->selStart <= cut) {
    record->selEnd = std::min(record->selEnd, cut);
    return caret;
  }
  if (record != Context().activeText) {
    record->selStart = record->selEnd = cut;
    return caret;
  }
  const int32_t width = record->selEnd - record->selStart;
  caret.moves = true;
  caret.start = record->selStart - cut;
  caret.end = record->selEnd - cut;
  if (record->pendingCaret < 0) {
    const int32_t pending = -record->pendingCaret;
    caret.start = pending - cut;
    caret.end = caret.start + width;
    if (caret.start < 0) {
      // The caret the host is to show stays in this frame.
      caret.moves = false;
      const int32_t shift = pending - record->selStart;
      record->selStart = pending;
      record->selEnd = std::min(record->selEnd + shift, cut);
      return caret;
    }
  }
  record->selStart = record->selEnd = cut;
  return caret;
}

void EndTypingAtChainEnd() {
  Host().UpdateTextObject();
  Host().EndTextEdit();
  if (PaletteTool* arrow = Host().FindPaletteTool(kArrowTool)) Host().SelectPaletteTool(arrow);
}

}  // namespace

int16_t PushOverflow(TextRecord* record, ReflowRequest* request) {
  const TextLinkData* link = Host().GetTextLinkData(record->shapeBlock);
  if (link == nullptr) return 0;
  const ObjectRef frame = link->self, next = link->next;
  const int32_t length = record->length;
  if (length == 0) return 0;
  const bool nextEmpty = IsEmptyOrUnlinked(next);
  bool queueChain = false;
  if (FitTextToFrame(record, link->capacity, false, nextEmpty) == 1 && FindFrameWithText(next, nullptr)) {
    queueChain = true;
  }
  const int32_t cut = record->length;
  if (cut >= length || next <= 0) {
    record->length = length;
    if (queueChain) QueueChainReflow(frame);
    return 0;
  }
  // Everything the cut-off characters need is had before the frame is cut,
  // so that they are never lost: their copy, the tables that describe them
  // and, unless they go with the caret into the frame in edit, the record of
  // the next frame.
  const std::string overflow(record->chars + cut, size_t(length - cut));
  const RecordTables tables(*record);
  const StyledSource source = tables.source();
  const bool caretInOverflow = record == Context().activeText && record->selStart > cut;
  std::unique_ptr<FrameText> opened;
  if (!caretInOverflow) opened = std::make_unique<FrameText>(next);
  const bool targetReady = opened != nullptr ? bool(*opened) : Host().GetObjectKind(next) == kObjectText;
  if (!tables.complete() || !targetReady) {
    record->length = length;
    Host().RecalcTextLines(record, 0);
    return 0;
  }
  if (nextEmpty) InvalidateFlowMarker(frame, record);
  if (request != nullptr && request->editState != nullptr) {
    request->editState->caretLine =
        int16_t(std::min<int32_t>(request->editState->caretLine, std::max(record->lineCount - 1, 0)));
  }

  // The runs end at the cut.
  const TextStyle* first = source.StyleAt(cut);
  const int16_t formatIndex = first != nullptr ? first->paragraph : int16_t(0);
  TextRunTable* runs = record->runs;
  TextRun* table = RunsOf(runs);
  int16_t removed = 0;
  int32_t firstRemoved = 0;
  int16_t cutStyle = table[runs->runCount - 1].style;
  if (table[runs->runCount - 1].first >= cut) {
    cutStyle = TrimStyleRuns(runs, record, &removed, &firstRemoved);
  } else {
    table[runs->runCount].first = cut + 1;
  }
  const CaretMove caret = CutSelection(record, cut);
  TruncateText(record, cut);

  TextRecord** target = nullptr;
  if (caret.moves) {
    if (request != nullptr && request->editState != nullptr) {
      Host().PrepareTextRecord(record);
      std::memcpy(request->editState->rect, &record->rect, sizeof request->editState->rect);
      request->editState->caretLine = -1;
    }
    RedrawFlowMarkerOf(frame);
    StoreTextOrUpdate(nullptr, frame);
    // From here the frame's record is gone: the next frame is in edit.
    Host().SetEditObject(next);
    target = &Context().activeText;
    (*target)->pendingCaret = -caret.start;
  } else {
    target = opened->handle();
    Flow().sourceRecord = record;
    Flow().sourceFrame = frame;
  }

  // The paragraph at the cut goes on in the next frame.
  ScopedValue<TextRecord*> filling(Flow().fillingRecord, *target);
  (*target)->paragraph = 0;
  if (formatIndex != 0) {
    const ParagraphFormat format = FormatForTarget(source, formatIndex, target);
    (*target)->paragraph = Host().FindOrAddTextStyle(target, &format);
  }
  if (removed == 0) {
    TextStyle style = source.styles[std::clamp<int32_t>(cutStyle, 0, source.styleCount - 1)];
    style.paragraph = (*target)->paragraph;
    SetInsertionStyle(*target, style);
    Host().InsertText(overflow.data(), int32_t(overflow.size()), target);
  } else {
    InsertStyledText(overflow.data(), int32_t(overflow.size()), target, source, cut);
  }
  Flow().sourceRecord = nullptr;
  Flow().sourceFrame = 0;
  Flow().fillingRecord = nullptr;

  if (caret.moves) {
    // The caret goes on where it was in the moved text; typing into the last
    // frame of a chain, the overflow holder, ends.
    (*target)->pendingCaret = 0;
    if (Context().editObject == next) {
      Host().SetTextSelection(caret.start, caret.end, target);
      Host().BeginTextEditing(target);
    }
    if (GetPrevNext(next, nullptr).next == 0) EndTypingAtChainEnd();
  } else {
    Host().RecalcTextLines(record, 0);
    opened->Store();
  }
  if (queueChain) QueueChainReflow(frame);
  return 1;
}

}  // namespace lm::flowwrap

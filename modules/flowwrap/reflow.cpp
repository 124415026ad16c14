#include "reflow.h"

#include <algorithm>
#include <iterator>

#include "chain_repair.h"
#include "flow_chain.h"
#include "flow_state.h"
#include "frame_fit.h"
#include "reflow_queue.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "text_movers.h"
#include "text_snapshot.h"

namespace lm::flowwrap {
namespace {

constexpr char kReflowReturn = '\r';

// Whether the neighbours of the frame in edit can be read as linked frames;
// when they cannot, the chain is out of step with the record being edited.
bool NeighboursInStep(const TextLinkData& link) {
  if (link.self != Context().editObject) return false;
  for (ObjectRef side : {link.previous, link.next}) {
    if (side == 0) continue;
    TextObjectInfo info{};
    if (Host().GetTextObjectInfo(side, &info) != 0 || (info.flags & kTextLinked) == 0) return false;
  }
  return true;
}

// The text needs more height than the frame holds: the host's layout placed
// it higher than the capacity, or could not place all of it.
bool Overflows(const TextRecord* record, const TextLinkData& link) {
  if (link.usedHeight > link.capacity) return true;
  return record->lineStarts != nullptr && record->lineStarts[std::max(record->lineCount, 0)] < record->length;
}

const ParagraphFormat* FirstFormatOf(const TextObjectInfo& info) {
  const TextStyleBlock* table = info.paragraphs;
  const int16_t index = info.paragraphAtStart;
  if (table == nullptr || index < 1 || index > table->formatCount) return nullptr;
  return &FormatsOf(const_cast<TextStyleBlock*>(table))[index - 1];
}

// The lines the first paragraph of a frame's text takes in the frame.
int32_t FirstParagraphLines(const TextObjectInfo& info) {
  const int32_t end = Host().FindParagraphEndInInfo(&info, 0, info.length);
  return std::min<int32_t>(LineOfOffsetInTable(&info, end), info.lineCount);
}

// The pull loop of a reflow that has room left (or a target to reach).
// `stillAlive` tells whether the record is still there: a pull that pushes
// the caret on into the next frame ends the record in edit.
template <typename StillAlive>
void FillFromNext(TextRecord* record, ReflowRequest* request, StillAlive stillAlive) {
  FlowState& flow = Flow();
  ScopedValue<int16_t> deferral(flow.deferralMode, flow.deferralMode);
  const TextLinkData* link = Host().GetTextLinkData(record->shapeBlock);
  const ObjectRef oldNext = link != nullptr ? link->next : 0;
  int32_t target = 0;
  if (flow.flowMode == kFlowPullToTarget && flow.characterTarget != 0) {
    target = flow.characterTarget;
    flow.deferralMode = kDeferNever;
    flow.cutTarget = target;
    flow.characterTarget = target - record->length;
  }
  flow.flowMode = kFlowNormal;
  int16_t step = 0;
  for (;;) {
    const int32_t before = record->length;
    const int16_t more = PullFromNext(record, request, step);
    if (!stillAlive()) break;
    const bool moved = record->length > before;
    step = moved ? 2 : 0;
    if (target != 0) {
      if (record->length >= target || !moved || !FindFrameWithText(oldNext, nullptr)) break;
      flow.characterTarget = target - record->length;
      flow.cutTarget = target;
      step = 0;
    } else if (more == 0 || !moved) {
      break;
    }
  }
  flow.characterTarget = 0;
  flow.cutTarget = 0;
}

}  // namespace

int32_t LastCharOf(ObjectRef frame) {
  TextObjectInfo info{};
  if (frame <= 0 || GetTextInfoAny(frame, &info) != 0 || info.length == 0) return -1;
  return uint8_t(info.chars[info.length - 1]);
}

void ReflowLinkedText(ReflowRequest* request, void* shapeBlock) {
  if (request == nullptr || request->record == nullptr || *request->record == nullptr || shapeBlock == nullptr) return;
  const auto* header = static_cast<const TextShapeHeader*>(shapeBlock);
  if ((header->kind & kShapeLinked) == 0) return;
  const TextLinkData* linkData = Host().GetTextLinkData(shapeBlock);
  if (linkData == nullptr) return;
  const TextLinkData link = *linkData;
  FlowState& flow = Flow();
  if (flow.fillingRecord != nullptr && *request->record == flow.fillingRecord) {
    QueueReflow(*request, link.self);
    return;
  }
  if (((flow.reflowRunning != 0 && flow.deferralMode != kDeferNever) || flow.deferralMode == kDeferAlways) &&
      QueueReflow(*request, link.self) != 0) {
    return;
  }
  TextRecord* record = *request->record;
  const ObjectRef keepLinesOf = flow.flowMode == kFlowNormal ? link.self : 0;
  {
    ScopedValue<int16_t> running(flow.reflowRunning, 1);
    const bool active = record == Context().activeText;
    if (active && !NeighboursInStep(link)) {
      CheckAllChains(1);
      RefreshActiveLinkBlock();
      Rect16 view{};
      Host().GetViewRect(&view);
      InvalidateTextRect(&view);
      return;
    }
    // A record in edit is gone once a push took the caret into the next frame.
    bool alive = true;
    auto stillAlive = [&] { return alive = !active || Context().activeText == record; };
    const uint16_t flags = flow.flowMode != kFlowNormal ? uint16_t(kReflowFillFromNext) : request->flags;
    if (link.previous != 0 && flow.giveBackEnabled != 0 && (flags & kReflowGiveBack) != 0) {
      GiveBackToPrevious(link.previous, request->record);
    }
    ScopedValue<int16_t> giveBack(flow.giveBackEnabled, 0);
    const TextLinkData* now = Host().GetTextLinkData(record->shapeBlock);
    if ((flags & kReflowFillFromNext) != 0 && now != nullptr && now->next != 0) {
      const int16_t capacity = now->capacity;
      const int16_t used = record->length == 0 ? int16_t(0) : now->usedHeight;
      bool pull = true;
      if (record->length != 0 &&
          (Overflows(record, *now) || flow.flowMode == kFlowPushAll || flow.flowMode == kFlowCutAtTarget)) {
        pull = PushOverflow(record, request) == 0 && request->lineCount == kReflowPullAll;
      }
      if (pull && stillAlive()) {
        if (request->lineCount == kReflowPullAll && flow.flowMode != kFlowPullToTarget) {
          for (int16_t step = 1; PullFromNext(record, request, step) != 0 && stillAlive(); step = 3) {
          }
        } else if (flow.flowMode == kFlowPullToTarget || capacity > used || request->lineCount > record->lineCount) {
          FillFromNext(record, request, stillAlive);
        }
      }
    }
  }
  if (keepLinesOf != 0) EnforceKeepLines(keepLinesOf);
}

bool SplitParagraphTooShort(ObjectRef frame, const TextObjectInfo& info, int32_t previousLast, int32_t offset) {
  if (Flow().flowMode != kFlowNormal || info.length == 0 || info.chars == nullptr) return false;
  const ParagraphFormat* format = FirstFormatOf(info);
  if (format == nullptr || format->widows == 0) return false;
  const PrevNext neighbours = GetPrevNext(frame, nullptr);
  if (neighbours.previous == 0 || neighbours.next == 0) return false;
  // A paragraph runs across the break.
  if (previousLast < 0 || previousLast == kReflowReturn || info.chars[0] == kReflowReturn) return false;
  const int32_t before = offset > 0 ? LineOfOffsetInTable(&info, offset) : 0;
  return FirstParagraphLines(info) < format->widows + before;
}

void EnforceKeepLines(ObjectRef frame) {
  FlowState& flow = Flow();
  if (flow.keepLinesRunning != 0 || flow.distributionRunning != 0) return;
  ScopedValue<int16_t> guard(flow.keepLinesRunning, 1);
  const ObjectRef previous = GetPrevNext(frame, nullptr).previous;
  if (previous == 0) return;
  auto tooShort = [&] {
    const int32_t previousLast = LastCharOf(previous);
    TextObjectInfo info{};
    if (GetTextInfoAny(frame, &info) != 0) return false;
    const TextSnapshot copy(info);
    return SplitParagraphTooShort(frame, copy.info(), previousLast, 0);
  };
  if (!tooShort()) {
    // A paragraph with lines to spare lets the previous frame take some back.
    const int32_t previousLast = LastCharOf(previous);
    TextObjectInfo found{};
    if (GetTextInfoAny(frame, &found) != 0 || found.length == 0) return;
    const TextSnapshot copy(found);
    const TextObjectInfo& info = copy.info();
    const ParagraphFormat* format = FirstFormatOf(info);
    if (format != nullptr && format->widows != 0 && previousLast >= 0 && previousLast != kReflowReturn &&
        info.chars[0] != kReflowReturn && FirstParagraphLines(info) > format->widows) {
      QueueChainReflow(previous);
      Services().document->RefreshObject(previous);
    }
    return;
  }
  // The previous frame is the text in edit while it gives up lines, so that
  // each of its reflows pushes them on at once.
  TextRecord** handle = Host().FindOpenTextRecord(previous);
  const bool switched = handle == nullptr;
  if (switched) {
    Host().SaveEditContext();
    if (Host().SetEditObject(previous) != 0) {
      Host().RestoreEditContext();
      return;
    }
    handle = &Context().activeText;
  }
  ScopedValue<int16_t> deferral(flow.deferralMode, kDeferNever);
  TextLinkData* link = Host().GetTextLinkData((*handle)->shapeBlock);
  if (link != nullptr) {
    const int16_t capacity = link->capacity;
    const Rect16 rect = (*handle)->rect;
    uint16_t fractions[4];
    std::copy(std::begin((*handle)->rectFraction), std::end((*handle)->rectFraction), fractions);
    while ((*handle)->lineCount > 0 && link != nullptr && link->capacity > 0 && tooShort()) {
      const auto* heights = static_cast<const TextLineEntry*>((*handle)->lineHeights);
      link->capacity =
          int16_t(link->capacity - (Host().RoundFixedToShort(heights[(*handle)->lineCount - 1].height) + 1));
      Host().RecalcText(handle);
      link = Host().GetTextLinkData((*handle)->shapeBlock);
    }
    // The frame keeps its size: the lines it gave up stay in the next frame
    // until it is reflowed again.
    if (link != nullptr) link->capacity = capacity;
    (*handle)->rect = rect;
    std::copy(std::begin(fractions), std::end(fractions), (*handle)->rectFraction);
  }
  if (switched) {
    ScopedValue<uint8_t> update(ModuleHostGlobals->inTextUpdate, 1);
    Host().UpdateTextObject();
    Host().RestoreEditContext();
  }
}

}  // namespace lm::flowwrap

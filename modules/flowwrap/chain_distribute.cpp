// The chain walks here read links from the frames' stored data and stop
// after as many steps as a chain may have frames, so a chain read from a
// document that loops cannot hold them.
#include "chain_distribute.h"

#include <algorithm>

#include "chain_repair.h"
#include "flow_chain.h"
#include "flow_state.h"
#include "reflow.h"
#include "reflow_queue.h"
#include "shell/module_globals.h"
#include "text_geometry.h"

namespace lm::flowwrap {

namespace {

constexpr int kLongestWalk = 100000;

ObjectRef StoredNext(ObjectRef frame) {
  const TextLinkData* link = StoredFrameLink(frame);
  return link != nullptr && link->next > 0 && link->next != frame ? link->next : 0;
}

ObjectRef StoredPrevious(ObjectRef frame) {
  const TextLinkData* link = StoredFrameLink(frame);
  return link != nullptr && link->previous > 0 && link->previous != frame ? link->previous : 0;
}

// The frame is put in edit and reflowed once in `mode`, with `set` giving
// the target that mode reads; false when it could not be put in edit.
template <typename SetTarget>
bool ReflowInEdit(ObjectRef frame, int16_t mode, SetTarget set) {
  if (Host().SetEditObject(frame) != 0 || Context().activeText == nullptr) return false;
  FlowState& flow = Flow();
  set(flow);
  flow.flowMode = mode;
  RequestReflow(&Context().activeText);
  flow.flowMode = kFlowNormal;
  // A cut the reflow did not reach (it was queued, or the frame was out of
  // step with its neighbours) must not cut a later, unrelated fit.
  flow.cutTarget = 0;
  Host().UpdateTextObject();
  return true;
}

// The frame pulls until it holds `target` characters.
void PullTo(ObjectRef frame, int32_t target) {
  ReflowInEdit(frame, kFlowPullToTarget, [&](FlowState& flow) { flow.characterTarget = target; });
}

// From `first` forwards while `need` covers the frame's length, taking each
// length off; the frame reached. At the chain's end the walk stays on the
// last frame and `need` becomes `atEnd(last frame)`.
template <typename AtEnd>
ObjectRef WalkForwardCovering(ObjectRef first, int32_t& need, AtEnd atEnd) {
  ObjectRef f = first;
  for (int steps = 0; steps < kLongestWalk; ++steps) {
    const int32_t length = StoredTextLength(f);
    if (need < length) break;
    const ObjectRef next = StoredNext(f);
    if (next == 0) {
      need = atEnd(f);
      break;
    }
    need -= length;
    f = next;
  }
  return f;
}

// Walks back from the frame before `reached` to the one after `stop`,
// pulling each to what it holds plus what the frames after it still owe.
void PullBackTo(ObjectRef stop, ObjectRef reached, int32_t need) {
  ObjectRef f = StoredPrevious(reached);
  for (int steps = 0; f != 0 && f != stop && steps < kLongestWalk; ++steps) {
    need += StoredTextLength(f);
    PullTo(f, need);
    f = StoredPrevious(f);
  }
}

// The frame lost characters at its end: its last line is laid out again
// with the text after it, which it passes on and then takes back as it
// fits. A pull of an exact count would cut the next frame's first word in
// two, and a plain pull would leave a word the two frames now share cut at
// the frame's end.
void RefitLastLine(ObjectRef frame) {
  TextObjectInfo info{};
  if (GetTextInfoAny(frame, &info) != 0 || info.lineCount < 1 || info.lineStarts == nullptr) return;
  const int32_t lastLine = info.lineStarts[info.lineCount - 1];
  if (lastLine > 0) {
    ReflowInEdit(frame, kFlowCutAtTarget, [&](FlowState& flow) { flow.cutTarget = lastLine; });
  } else {
    PushOverflowOn(frame, true);
  }
  ReflowInEdit(frame, kFlowNormal, [](FlowState&) {});
}

// The layout may begin a line after a space, a tab or a return.
bool BeginsAWord(const char* chars, int32_t at) {
  if (at <= 0) return true;
  const char before = chars[at - 1];
  return before == ' ' || before == '\t' || before == '\r';
}

// The last place at or before `at` where the frame's text may begin a
// line: the start of the word `at` falls in, or a line start the layout
// chose inside a word too long for one line (which is always between whole
// characters, double-byte ones included).
int32_t WordStartAtOrBefore(const TextObjectInfo& info, int32_t at) {
  int32_t start = std::clamp(at, 0, info.length);
  while (start > 0 && !BeginsAWord(info.chars, start)) --start;
  // The table ends with where the line after the last one placed begins.
  for (int32_t k = 1; k <= info.lineCount; ++k) {
    if (info.lineStarts[k] > start && info.lineStarts[k] <= at) start = info.lineStarts[k];
  }
  return start;
}

// The frame gives up at least `amount` characters from its end to the
// frames after it, cut where a word begins: a cut at the exact count would
// leave the word it falls in split across two frames. A frame with no word
// start after its first character gives up all it holds.
void CutAtWordStart(ObjectRef frame, int32_t length, int32_t amount) {
  TextObjectInfo info{};
  int32_t cut = length - amount;
  if (GetTextInfoAny(frame, &info) == 0 && info.chars != nullptr && info.lineStarts != nullptr && info.length == length)
    cut = WordStartAtOrBefore(info, cut);
  if (cut > 0) {
    ReflowInEdit(frame, kFlowCutAtTarget, [&](FlowState& flow) { flow.cutTarget = cut; });
  } else {
    PushOverflowOn(frame, true);
  }
}

}  // namespace

int16_t RequestReflow(TextRecord** record) {
  if (record == nullptr || *record == nullptr) return 0;
  ReflowEditState state{};
  state.caretLine = -1;
  ReflowRequest request{record, kReflowPullAll, &state, kReflowFillFromNext, 0};
  ReflowLinkedText(&request, (*record)->shapeBlock);
  return 1;
}

void CutChainFromEnd(ObjectRef last, int32_t amount) {
  ObjectRef f = StoredPrevious(last);
  ObjectRef stop = 0;
  bool exact = false;
  ObjectRef seen = last;
  for (int steps = 0; f != 0 && steps < kLongestWalk; ++steps) {
    const int32_t length = StoredTextLength(f);
    if (length > amount) {
      if (amount > 0) {
        CutAtWordStart(f, length, amount);
      } else {
        RefitLastLine(f);
      }
      stop = f;
      break;
    }
    if (length == amount) {
      stop = f;
      exact = true;
      break;
    }
    amount -= length;
    seen = f;
    f = StoredPrevious(f);
  }
  if (stop == 0) stop = seen;
  ObjectRef g = exact ? stop : StoredNext(stop);
  for (int steps = 0; g != 0 && g != last && steps < kLongestWalk; ++steps) {
    PushOverflowOn(g, true);
    g = StoredNext(g);
  }
}

void DistributeText(int32_t target, int32_t newLength, int32_t oldLength) {
  FlowState& flow = Flow();
  ScopedValue<int16_t> running(flow.distributionRunning, 1);
  ScopedValue<int16_t> deferral(flow.deferralMode, kDeferNever);
  const ObjectRef d = Context().editObject;
  if (d == kNoObject || Context().activeText == nullptr) return;
  if (oldLength != 0) {
    const int32_t length = Context().activeText->length;
    Host().UpdateTextObject();
    const int32_t diff = newLength - oldLength;
    if (diff < 0) {
      int32_t need = -diff + target - length;
      const ObjectRef next = StoredNext(d);
      if (next != 0 && need > StoredTextLength(next)) {
        const ObjectRef reached = WalkForwardCovering(next, need, [](ObjectRef) { return 0; });
        PullBackTo(d, reached, need);
      }
      const int32_t c = -diff + target - StoredTextLength(d);
      if (c > StoredTextLength(d)) {
        PullTo(d, c);
      } else {
        flow.characterTarget = 0;
      }
      CutChainFromEnd(d, diff);
    } else if (diff > 0) {
      CutChainFromEnd(d, diff);
    }
    if (Host().SetEditObject(d) != 0 || Context().activeText == nullptr) return;
  }
  const ObjectRef next = StoredNext(d);
  if (Context().activeText->length < target && next != 0) {
    int32_t need = target - Context().activeText->length;
    if (need > StoredTextLength(next)) {
      Host().UpdateTextObject();
      const ObjectRef reached = WalkForwardCovering(next, need, [](ObjectRef f) { return StoredTextLength(f); });
      PullBackTo(d, reached, need);
      if (Host().SetEditObject(d) != 0 || Context().activeText == nullptr) return;
    }
  }
  for (int round = 0; round < 2 && Context().activeText != nullptr; ++round) {
    flow.characterTarget = target;
    flow.flowMode = kFlowPullToTarget;
    RequestReflow(&Context().activeText);
    flow.flowMode = kFlowNormal;
    if (Context().activeText == nullptr || Context().activeText->length >= target) break;
  }
}

}  // namespace lm::flowwrap

// The tools that make or restyle text: the Text Object, Vertical Text Object
// and Text Form Field tools make a text through the host's text tool at the
// click and leave it for typing; the Text Format Brush picks up the style of
// the text under one click and gives it to the word (or, with the modifier
// key, the whole text) under the next. Events the tools do not take
// themselves go on to the host's text tool.
#include <cstring>
#include <set>
#include <utility>

#include "flow_text.h"
#include "flowwrap_ids.h"
#include "later_parts.h"
#include "linked_frame_locks.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/selection_service.h"
#include "sdk/text_tool_messages.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "tool_events.h"

namespace lm::flowwrap {
namespace {

constexpr int32_t kFormFieldCursor = 11494;
constexpr int32_t kBrushEmptyCursor = 11495;
constexpr int32_t kBrushLoadedCursor = 11496;
// The style fields the brush carries: font, face, size, ink, the character
// style, shift, kerning and the flags, frame ink and stroke, extension.
constexpr uint32_t kBrushStyleMask = 0xF151800Fu;
// Set on the record of every text a tool of this module made.
constexpr uint32_t kMadeByTextTool = 0x8;

struct Brush {
  TextStyle style{};
  int32_t loaded = 0;
};
Brush& TheBrush() {
  static Brush brush;
  return brush;
}

ViewProcs& View() { return *Context().viewProcs; }

// An event handed on to the host's text tool, inside the view's bracket.
int32_t PassToHostTextTool(uint32_t code, void* data) {
  View().BeginViewDrawing();
  if (PaletteTool* tool = Host().FindPaletteTool(kHostTextTool)) Host().DeliverMessage(tool, code, data);
  View().EndViewDrawing();
  return 1;
}

std::set<ObjectRef>& MadeTexts() {
  static std::set<ObjectRef> made;
  return made;
}

// A click of a creating tool: the host makes (or edits) a text at the
// point; it is marked as made here (and as a form field) and becomes a flow
// text, and FinishToolClick hands it back to the host for typing. The new
// text and its flow are one undo step: a flow made without a record would
// leave its holder behind when the new text is undone.
void TextToolClick(const ToolMouseEvent& event, bool vertical, bool formField) {
  View().BeginViewDrawing();
  Host().BeginUndoStep();
  WindowPoint window{};
  Host().DocToWindowPoint(&event.point, &window);
  if (vertical) Host().SetVerticalTextCreation(1);
  Host().CreateTextAtPoint(window, event.modifiers);
  if (vertical) {
    Host().SetVerticalTextCreation(0);
    Host().UseVerticalTextEntry(1);
  } else {
    Host().UseHorizontalTextEntry(1);
  }
  const ObjectRef made = Context().editObject;
  if (made != kNoObject) {
    if (TextRecord* record = Context().activeText) {
      record->copyFlags |= kMadeByTextTool;
      if (formField) record->flags |= kTextFormField;
    }
    Host().UpdateTextObject();
    Host().SetEditObject(made);
    MadeTexts().insert(made);
    if (Context().editObject != kNoObject) FlowTextHandler(Context().editObject, kFlowAsked);
    Host().BeginObjectChanges();
    Host().EndTextEdit();
  } else {
    Host().MessageBeep(0);  // a locked layer or text, or no document
  }
  Host().EndUndoStep();
  View().EndViewDrawing();
}

void StagePickedStyle() {
  ModuleHostGlobals->pendingStyleMask = kBrushStyleMask;
  ModuleHostGlobals->pendingTextStyle = TheBrush().style;
}

// The loaded brush on the word under the click (or the range dragged over):
// the host's text tool places the caret, a caret becomes its word, and the
// brush stays the current tool. One undo step.
void BrushTheWord(PaletteTool* tool, void* event) {
  Host().BeginUndoStep();
  PassToHostTextTool(TM_TOOL_MOUSE_DOWN, event);
  if (Context().editObject != kNoObject && Context().activeText != nullptr) {
    TextRecord* record = Context().activeText;
    if (record->selStart == record->selEnd) {
      int32_t start = Host().FindWordBoundary(record, record->selStart, -1);
      int32_t end = Host().FindWordBoundary(record, record->selStart, 1);
      if (start > end) std::swap(start, end);
      if (start >= 0) record->selStart = start, record->selEnd = end;
    }
    StagePickedStyle();
    Host().RequestViewUpdate(kApplyPendingStyle, 0);
    Host().UpdateTextObject();
    Host().BeginObjectChanges();
    Host().EndTextEdit();
    Host().SelectPaletteTool(tool);
  }
  Host().EndUndoStep();
}

// The loaded brush with the modifier key: the whole text object takes the
// style and is selected. The host applies a pending style to text in edit,
// so the whole text is put in edit, selected, for the change.
void BrushTheObject(ObjectRef object) {
  Host().BeginUndoStep();
  Host().BeginObjectChanges();
  const uint8_t where[12] = {};
  Services().selection->SelectObject(object, where, 1, 0);
  if (Host().SetEditObject(object) == 0 && Context().activeText != nullptr) {
    Host().SetTextSelection(0, Context().activeText->length, &Context().activeText);
    StagePickedStyle();
    Host().RequestViewUpdate(kApplyPendingStyle, 0);
    Host().UpdateTextObject();
    Host().EndTextEdit();
  }
  Host().EndUndoStep();
}

void BrushClick(PaletteTool* tool, const ToolMouseEvent& event) {
  WindowPoint window{};
  Host().DocToWindowPoint(&event.point, &window);
  const ObjectRef object = Host().ObjectAtWindowPoint(window);
  // Beside a text the brush keeps what it holds.
  if (object == kNoObject || Host().GetObjectKind(object) != kObjectText) return;
  Brush& brush = TheBrush();
  if (brush.loaded == 0) {
    int32_t offset = 0, line = 0, run = 0;
    if (Host().PickUpTextStyle(window, object, &offset, &line, &run, &brush.style) == 0) brush.loaded = 1;
    return;
  }
  if (Host().IsModifierKeyDown() != 0) {
    BrushTheObject(object);
  } else {
    BrushTheWord(tool, const_cast<ToolMouseEvent*>(&event));
  }
  brush.loaded = 0;
}

int32_t AnswerLayerState(const LayerStateNotice& notice) {
  SetLinkedTextFlags(notice);
  return 1;
}

// The events of the Text Object and Vertical Text Object tools: the tool,
// and whether it makes vertical text.
using CreatingToolEvents = ContextMessageTable<PaletteTool*, bool>;

int32_t PassOn(PaletteTool*, bool, ToolParams& params) {
  return PassToHostTextTool(params.messageCode, params.messageData);
}

int32_t CreatingToolClick(PaletteTool* tool, bool vertical, const ToolMouseEvent& event) {
  TextToolClick(event, vertical, false);
  Host().FinishToolClick(tool);
  return 1;
}

// What the host's text tool answers for these tools is passed on to it
// untouched, records included.
const CreatingToolEvents kCreatingToolEvents =
    CreatingToolEvents{}
        .On<TM_TOOL_DESELECT>(&PassOn)
        .On<TM_TOOL_KEY_DOWN>(&PassOn)
        .On<TM_EDIT_OBJECT>(&PassOn)
        .On<TM_HOOK_FINISH>(&PassOn)
        .On<0x08000001>(&PassOn)
        .On<TM_OBJECT_EDITED>(&PassOn)
        .On<0x1D000010>(&PassOn)
        .On<kToolCursorAgain>(&PassOn)
        .On<TM_TOOL_SET_CURSOR>([](PaletteTool* tool, bool vertical, ToolParams& params) {
          if (!vertical) return PassOn(tool, vertical, params);
          Host().SetTextToolCursor(params.messageData, 1);
          return 1;
        })
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>(&CreatingToolClick)
        .On<TM_TOOL_DOUBLE_CLICK, ToolMouseEvent>(&CreatingToolClick)
        .On<TM_NOTIFY_LAYER_STATE_CHANGED, LayerStateNotice>(
            [](PaletteTool*, bool vertical, const LayerStateNotice& notice) {
              return vertical ? 0 : AnswerLayerState(notice);
            })
        .Otherwise([](PaletteTool*, bool vertical, ToolParams& params) {
          return AnswerToolTexts(params.messageCode, params.messageData,
                                 vertical ? kStrVerticalTextTool : kStrTextObjectTool,
                                 vertical ? kStrVerticalTextToolName : kStrTextObjectToolName);
        });

// The Text Form Field tool's and the Text Format Brush's events, with the tool.
using OwnToolEvents = ContextMessageTable<PaletteTool*>;

int32_t ToolLayerState(PaletteTool*, const LayerStateNotice& notice) { return AnswerLayerState(notice); }

int32_t FormFieldClick(PaletteTool* tool, const ToolMouseEvent& event) {
  TextToolClick(event, false, true);
  Host().FinishToolClick(tool);
  return 1;
}

int32_t FormFieldCursor() {
  SetModuleCursor(kFormFieldCursor);
  return 1;
}

const OwnToolEvents kFormFieldEvents =
    OwnToolEvents{}
        .On<TM_TOOL_SET_CURSOR>(&FormFieldCursor)
        .On<kToolCursorAgain>(&FormFieldCursor)
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>(&FormFieldClick)
        .On<TM_TOOL_DOUBLE_CLICK, ToolMouseEvent>(&FormFieldClick)
        .On<TM_NOTIFY_LAYER_STATE_CHANGED, LayerStateNotice>(&ToolLayerState)
        .Otherwise([](PaletteTool*, ToolParams& params) {
          return AnswerToolTexts(params.messageCode, params.messageData, kStrFormFieldTool, kStrFormFieldTool);
        });

int32_t BrushEvent(PaletteTool* tool, const ToolMouseEvent& event) {
  BrushClick(tool, event);
  return 1;
}

int32_t BrushCursor() {
  SetModuleCursor(TheBrush().loaded != 0 ? kBrushLoadedCursor : kBrushEmptyCursor);
  return 1;
}

const OwnToolEvents kFormatBrushEvents =
    OwnToolEvents{}
        .On<TM_TOOL_SET_CURSOR>(&BrushCursor)
        .On<kToolCursorAgain>(&BrushCursor)
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>(&BrushEvent)
        .On<TM_TOOL_DOUBLE_CLICK, ToolMouseEvent>(&BrushEvent)
        .On<TM_NOTIFY_LAYER_STATE_CHANGED, LayerStateNotice>(&ToolLayerState)
        .Otherwise([](PaletteTool*, ToolParams& params) {
          return AnswerToolTexts(params.messageCode, params.messageData, kStrFormatBrush, kStrFormatBrush);
        });

}  // namespace

bool IsMadeByTextTool(ObjectRef object) { return MadeTexts().count(object) != 0; }

int32_t TextObjectToolProc(PaletteTool* tool, uint32_t code, void* data) {
  return kCreatingToolEvents.Dispatch(code, data, 0, tool, false);
}

int32_t VerticalTextToolProc(PaletteTool* tool, uint32_t code, void* data) {
  return kCreatingToolEvents.Dispatch(code, data, 0, tool, true);
}

int32_t FormFieldToolProc(PaletteTool* tool, uint32_t code, void* data) {
  return kFormFieldEvents.Dispatch(code, data, 0, tool);
}

int32_t FormatBrushToolProc(PaletteTool* tool, uint32_t code, void* data) {
  return kFormatBrushEvents.Dispatch(code, data, 0, tool);
}

}  // namespace lm::flowwrap

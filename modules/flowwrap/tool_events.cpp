#include "tool_events.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "chain_cut.h"
#include "chain_link.h"
#include "flowwrap_ids.h"
#include "later_parts.h"
#include "link_info.h"
#include "platform/cursors.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/text_tool_messages.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "text_geometry.h"

namespace lm::flowwrap {
namespace {

constexpr int32_t kUnlinkCursor = 2005;
constexpr int32_t kLinkCursor = 2002;
constexpr int32_t kLinkingCursor = 2003;
constexpr int32_t kLinkInfoCursor = 2012;

// The Text Link tool between clicks: the object a link starts from, and the
// last object linked (in its document), which a click with the shift key
// links from.
struct LinkToolState {
  ObjectRef pending = 0;
  ObjectRef lastLinked = kNoObject;
  DocumentRef lastDocument = 0;
};
LinkToolState& LinkTool() {
  static LinkToolState state;
  return state;
}

DocumentRef CurrentDocument() {
  DocumentRef document = 0;
  Services().document->GetCurrentDocument(&document);
  return document;
}

bool Linkable(ObjectRef object) {
  return object != kNoObject && (Host().GetObjectFlags(object) & kObjectHidden) == 0 &&
         Host().IsObjectProtected(object) == 0;
}

// Links every object after the first to it as one "Undo Text Link" step;
// a link that fails takes the whole step back.
void LinkAsOneStep(const std::vector<ObjectRef>& objects) {
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return;
  undo.SetUndoText(ToolString().FromResource(kStrUndoLink).Text(), ToolString().FromResource(kStrRedoLink).Text());
  const bool linked = LinkObjectList(objects, true);
  undo.EndUndoGroup(linked ? kResultOk : kResultRefused);
}

// One object of a click: it starts a link, or ends the link in progress
// after the object it started from.
void ProcessLinkClick(ObjectRef object) {
  LinkToolState& tool = LinkTool();
  ObjectRef resolved = object;
  if (!Linkable(object) || !ResolveLinkable(&resolved, tool.pending) || resolved == tool.pending) {
    Host().MessageBeep(0);
    tool.pending = 0;
    return;
  }
  tool.lastLinked = resolved;
  tool.lastDocument = CurrentDocument();
  if (tool.pending == 0) {
    tool.pending = resolved;
    SetModuleCursor(kLinkingCursor);
    return;
  }
  const ObjectRef first = tool.pending;
  tool.pending = 0;
  Host().AnimateBusyCursor();
  LinkAsOneStep({first, resolved});
}

// While the button is held on a frame, its chain's links are shown and the
// frame is framed; the same drawing once more takes them away.
void ShowWhileHeld(ObjectRef object) {
  const auto show = [object] {
    DrawChainLinks({object});
    DrawFrameHighlight(object);
  };
  show();
  while (Host().IsMouseButtonDown() != 0) {
  }
  show();
}

void LinkClick(const ToolMouseEvent& event) {
  if (Host().HasActiveDocument() == 0) return;
  const ObjectRef object = Host().ObjectAtWindowPoint(event.window);
  LinkToolState& tool = LinkTool();
  if (object == kNoObject) return;
  ShowWhileHeld(object);
  if ((event.modifiers & kEventAddKey) != 0 && tool.pending == 0 && tool.lastLinked != kNoObject &&
      tool.lastDocument == CurrentDocument()) {
    ProcessLinkClick(tool.lastLinked);
  }
  ProcessLinkClick(object);
}

// A click now ends a link: one is in progress, or the shift key would
// link on from the last object linked in this document.
bool ClickLinks() {
  const LinkToolState& tool = LinkTool();
  return tool.pending != 0 ||
         (Host().IsShiftKeyDown() != 0 && tool.lastLinked != kNoObject && tool.lastDocument == CurrentDocument());
}

void ShowStatus(uint32_t textId) {
  Host().SetStatusText(ToolString().FromResource(textId).Text(), 1, 1);
  Host().SetStatusText("", 2, 1);
}

// A click of the Text Unlink tool cuts the chain after the frame under the
// pointer; a click beside any frame that can be cut beeps.
void UnlinkClick(const ToolMouseEvent& event) {
  if (Host().HasActiveDocument() == 0) return;
  const ObjectRef object = Host().ObjectAtWindowPoint(event.window);
  if (object == kNoObject || Host().IsObjectProtected(object) != 0 || !CanUnlink(object) || UnlinkAfter(object) != 0)
    Host().MessageBeep(0);
}

// A press on a frame of a chain shows its links while the button is held.
void LinkInfoClick(const ToolMouseEvent& event) {
  if (Host().HasActiveDocument() == 0) return;
  const ObjectRef object = Host().ObjectAtWindowPoint(event.window);
  if (object != kNoObject && HasLinkInfo(object)) ShowWhileHeld(object);
}

// A tool whose only work is its click: its cursor, tip, status text and
// name, and the click.
struct ClickTool {
  int32_t cursor;
  void (*click)(const ToolMouseEvent&);
  uint32_t textId;
  uint32_t nameId;
};
int32_t ClickToolEvent(uint32_t code, void* data, const ClickTool& tool) {
  switch (code) {
    case TM_TOOL_SET_CURSOR:
    case 0x0300000E: SetModuleCursor(tool.cursor); return 1;
    case TM_TOOL_MOUSE_DOWN:
      if (data != nullptr) tool.click(*static_cast<const ToolMouseEvent*>(data));
      return 1;
    default: return AnswerToolTexts(code, data, tool.textId, tool.nameId);
  }
}

}  // namespace

void LinkRequestedObjects(const void* message) {
  const auto* request = static_cast<const LinkTextObjectsRequest*>(message);
  if (request == nullptr || request->objects == nullptr) return;
  const auto* listed = static_cast<const ObjectRef*>(request->objects);
  const uint32_t count = Host().GetBlockSize(request->objects) / sizeof(ObjectRef);
  std::vector<ObjectRef> objects;
  for (uint32_t i = 0; i < count; ++i) {
    ObjectRef object = listed[i];
    // As with the tool, an object that cannot be linked, or one listed twice
    // (a chain would run into itself), beeps and nothing is linked.
    if (!Linkable(object) || !ResolveLinkable(&object, objects.empty() ? 0 : objects.front()) ||
        std::find(objects.begin(), objects.end(), object) != objects.end()) {
      Host().MessageBeep(0);
      return;
    }
    objects.push_back(object);
  }
  if (objects.size() >= 2) LinkAsOneStep(objects);
}

int32_t AnswerToolTexts(uint32_t code, void* data, uint32_t textId, uint32_t nameId) {
  switch (code) {
    case TM_TOOL_SHOW_TIP: Host().SetStatusText(ToolString().FromResource(textId).Text(), 3, 1); return 1;
    case TM_TOOL_STATUS: ShowStatus(textId); return 1;
    case TM_TOOL_GET_NAME: return AnswerToolName(static_cast<ToolNameRecord*>(data), nameId);
    default: return 0;
  }
}

int32_t AnswerToolName(ToolNameRecord* record, uint32_t nameId) {
  if (record == nullptr || record->buffer == nullptr || record->size <= 0) return 1;
  ToolString name;
  name.FromResource(int32_t(nameId));
  const size_t length = std::strlen(name.Text());
  if (int32_t(length) < record->size) {
    std::memcpy(record->buffer, name.Text(), length + 1);
    record->given = 1;
  } else {
    record->buffer[0] = '\0';
  }
  return 1;
}

void SetModuleCursor(int32_t id) {
  platform::SetCursor(platform::LoadCursorA(ModuleInstance, reinterpret_cast<platform::LPCSTR>(intptr_t(id))));
}

int32_t TextLinkToolProc(PaletteTool*, uint32_t code, void* data) {
  LinkToolState& tool = LinkTool();
  switch (code) {
    case TM_TOOL_SET_CURSOR:
    case 0x0300000E: SetModuleCursor(ClickLinks() ? kLinkingCursor : kLinkCursor); return 1;
    case TM_TOOL_MOUSE_DOWN:
      if (data != nullptr) LinkClick(*static_cast<const ToolMouseEvent*>(data));
      return 1;
    case TM_TOOL_SELECTED:
      tool.lastLinked = kNoObject;
      tool.lastDocument = 0;
      return 1;
    case TM_TOOL_DESELECT: tool.pending = 0; return 0;
    case TM_TOOL_SHOW_TIP: Host().SetStatusText(ToolString().FromResource(kStrTextLinkTool).Text(), 3, 1); return 1;
    case TM_TOOL_STATUS: ShowStatus(kStrTextLinkTool); return 1;
    case TM_TOOL_GET_NAME: return AnswerToolName(static_cast<ToolNameRecord*>(data), kStrTextLinkToolName);
    case TM_HOOK_KEY_DOWN: {
      const auto* key = static_cast<const ToolKeyRecord*>(data);
      if (key == nullptr || (key->key != 27 && key->key != 3)) return 0;
      tool.pending = 0;
      return 1;
    }
    default: return 0;
  }
}

int32_t TextUnlinkToolProc(PaletteTool*, uint32_t code, void* data) {
  return ClickToolEvent(code, data, {kUnlinkCursor, &UnlinkClick, kStrTextUnlinkTool, kStrTextUnlinkToolName});
}

int32_t LinkInfoToolProc(PaletteTool*, uint32_t code, void* data) {
  return ClickToolEvent(code, data, {kLinkInfoCursor, &LinkInfoClick, kStrLinkInfoTool, kStrLinkInfoToolName});
}

}  // namespace lm::flowwrap

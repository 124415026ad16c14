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
#include "shell/message_table.h"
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

int32_t ClickToolCursor(const ClickTool& tool) {
  SetModuleCursor(tool.cursor);
  return 1;
}

using ClickToolEvents = ContextMessageTable<const ClickTool&>;
const ClickToolEvents kClickToolEvents =
    ClickToolEvents{}
        .On<TM_TOOL_SET_CURSOR>(&ClickToolCursor)
        .On<kToolCursorAgain>(&ClickToolCursor)
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>([](const ClickTool& tool, const ToolMouseEvent& event) {
          tool.click(event);
          return 1;
        })
        .Otherwise([](const ClickTool& tool, ToolParams& params) {
          return AnswerToolTexts(params.messageCode, params.messageData, tool.textId, tool.nameId);
        });

int32_t LinkToolCursor(LinkToolState&) {
  SetModuleCursor(ClickLinks() ? kLinkingCursor : kLinkCursor);
  return 1;
}

using LinkToolEvents = ContextMessageTable<LinkToolState&>;
const LinkToolEvents kLinkToolEvents =
    LinkToolEvents{}
        .On<TM_TOOL_SET_CURSOR>(&LinkToolCursor)
        .On<kToolCursorAgain>(&LinkToolCursor)
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>([](LinkToolState&, const ToolMouseEvent& event) {
          LinkClick(event);
          return 1;
        })
        .On<TM_TOOL_SELECTED>([](LinkToolState& tool) {
          tool.lastLinked = kNoObject;
          tool.lastDocument = 0;
          return 1;
        })
        .On<TM_TOOL_DESELECT>([](LinkToolState& tool) {
          tool.pending = 0;
          return 0;
        })
        .On<TM_HOOK_KEY_DOWN>([](LinkToolState& tool, const ToolKeyRecord& key) {
          if (key.key != 27 && key.key != 3) return 0;
          tool.pending = 0;
          return 1;
        })
        .Otherwise([](LinkToolState&, ToolParams& params) {
          return AnswerToolTexts(params.messageCode, params.messageData, kStrTextLinkTool, kStrTextLinkToolName);
        });

}  // namespace

void LinkRequestedObjects(const LinkTextObjectsRequest& request) {
  if (request.objects == nullptr) return;
  // The block is the sender's list of references.
  const auto* listed = static_cast<const ObjectRef*>(request.objects);
  const uint32_t count = Host().GetBlockSize(request.objects) / sizeof(ObjectRef);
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

namespace {

struct ToolTexts {
  uint32_t textId;
  uint32_t nameId;
};

using ToolTextEvents = ContextMessageTable<const ToolTexts&>;
const ToolTextEvents kToolTextEvents = ToolTextEvents{}
                                           .On<TM_TOOL_SHOW_TIP>([](const ToolTexts& texts) {
                                             Host().SetStatusText(ToolString().FromResource(texts.textId).Text(), 3, 1);
                                             return 1;
                                           })
                                           .On<TM_TOOL_STATUS>([](const ToolTexts& texts) {
                                             ShowStatus(texts.textId);
                                             return 1;
                                           })
                                           .On<TM_TOOL_GET_NAME>([](const ToolTexts& texts, ToolNameRecord& record) {
                                             return AnswerToolName(&record, texts.nameId);
                                           });

}  // namespace

int32_t AnswerToolTexts(uint32_t code, void* data, uint32_t textId, uint32_t nameId) {
  return kToolTextEvents.Dispatch(code, data, 0, ToolTexts{textId, nameId});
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
  return kLinkToolEvents.Dispatch(code, data, 0, LinkTool());
}

int32_t TextUnlinkToolProc(PaletteTool*, uint32_t code, void* data) {
  static constexpr ClickTool kUnlink{kUnlinkCursor, &UnlinkClick, kStrTextUnlinkTool, kStrTextUnlinkToolName};
  return kClickToolEvents.Dispatch(code, data, 0, kUnlink);
}

int32_t LinkInfoToolProc(PaletteTool*, uint32_t code, void* data) {
  static constexpr ClickTool kLinkInfo{kLinkInfoCursor, &LinkInfoClick, kStrLinkInfoTool, kStrLinkInfoToolName};
  return kClickToolEvents.Dispatch(code, data, 0, kLinkInfo);
}

}  // namespace lm::flowwrap

// Start-up and quit of the gradient module, and the Vector Gradient tool's
// events.
#include "gradient_tools.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "collect_pass.h"
#include "edit_session.h"
#include "gradient_selection.h"
#include "gradient_state.h"
#include "ink_data.h"
#include "platform/strings.h"
#include "sdk/gradient_records.h"
#include "sdk/messages.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "shell/not_available.h"
#include "transparency_tools.h"
#include "vector_gradient_drag.h"

namespace lm::gradient {
namespace {

constexpr int16_t kPanelKind = 2;
constexpr uint32_t kStrPanelName = 2;
constexpr int32_t kStrPaletteTitle = 19001;
constexpr int32_t kStrUntitled = 19003;
constexpr int32_t kStrTransparencyGroup = 19102;
constexpr int32_t kToolObjectKind = 4;
constexpr uint32_t kVectorGradientCode = FourCC("ObVg");
constexpr uint32_t kTransparencyGroup = FourCC("ObTs");
constexpr uint32_t kUtilityGroup = FourCC("utl2");

// The kinds' names are strings 10 to 14, radial to elliptical.
constexpr int32_t kStrFirstKindName = 9;

constexpr int32_t kStrToolName = 19101;

// A press of the Vector Gradient tool: inside a session it drags the
// handle under it; otherwise it begins a session on the one selected
// object, or with nothing selected on the object under the pointer, and the
// same press drags. A press with several objects selected, or one
// without a gradient, lays the current gradient along the drag.
int32_t VectorGradientPress(const ToolMouseEvent& event) {
  SelectionService& selection = *Services().selection;
  const int32_t n = selection.GetSelectionCount();
  if (!EditSessionRuns()) {
    ObjectRef object = -1;
    if (n == 1) object = selection.GetSelectedObject(1);
    if (n == 0) object = Host().ObjectAtWindowPoint(event.window);
    const bool editable = object != -1 && ObjectHasEditableGradient(object);
    if (n > 1 || (n == 1 && !editable)) {
      DragGradientOverSelection(event.point);
      return n > 1 ? 1 : 0;
    }
    if (editable) EditObjectGradient(object, nullptr);
  }
  if (EditSessionRuns()) {
    if (const int32_t taken = SessionMouseDown(event.point)) return taken;
  }
  EndEditSession(false);
  return 0;
}

int32_t VectorGradientTool(PaletteTool* tool, uint32_t code, void* data);

// The tool as the collect procedure the host's object pass calls.
int32_t CollectProc(ProcRecord*, int32_t, uint32_t code, void* data) {
  return VectorGradientTool(Host().FindPaletteTool(kVectorGradientCode), code, data);
}

using VectorGradientEvents = ContextMessageTable<PaletteTool*>;
const VectorGradientEvents kVectorGradientEvents =
    VectorGradientEvents{}
        .On<TM_TOOL_SELECTED>([](PaletteTool*) {
          if (!SelectionTakesGradientTool()) {
            TellToolDoesNotApply();
            return 0;
          }
          EditObjectGradient(0, nullptr);
          return 1;
        })
        .On<TM_TOOL_DESELECT>([](PaletteTool*) {
          EndEditSession(false);
          return 1;
        })
        .On<TM_TOOL_MOUSE_DOWN, const ToolMouseEvent>(
            [](PaletteTool*, const ToolMouseEvent& event) { return VectorGradientPress(event); })
        .On<TM_TOOL_SET_CURSOR, const ToolMouseEvent>(
            [](PaletteTool*, const ToolMouseEvent& event) { return SetSessionCursor(&event); })
        .On<TM_TOOL_CONTEXT_MENU, const ToolContextEvent>(
            [](PaletteTool*, const ToolContextEvent& click) { return InsertStopWithColor(click.point, click.window); })
        .On<TM_NOTIFY_COLLECT_BEGIN, MemBlock>([](PaletteTool*, MemBlock* entries) {
          JoinCollectPass(entries, &CollectProc);
          return 1;
        })
        .On<TM_NOTIFY_COLLECT_END>([](PaletteTool*) {
          LeaveCollectPass();
          return 1;
        })
        // The host's pass hands each object to the collect procedure.
        .On<TM_NOTIFY_EDITED_OBJECT, const ObjectRef>([](PaletteTool*, const ObjectRef& object) {
          RefreshInkBoxes(object);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>([](PaletteTool*, ToolNameRecord& name) {
          const std::string text = ToolString().FromResource(kStrToolName).Text();
          if (name.buffer != nullptr && int32_t(text.size()) < name.size) {
            std::memcpy(name.buffer, text.c_str(), text.size() + 1);
            name.given = 1;
          }
          return 1;
        });

int32_t VectorGradientTool(PaletteTool* tool, uint32_t code, void* data) {
  return kVectorGradientEvents.Dispatch(code, data, 0, tool);
}

template <int32_t Kind>
int32_t TransparencyEntry(PaletteTool* tool, uint32_t code, void* data) {
  return TransparencyToolProc(tool, code, data, Kind);
}

// The tool's subscriptions. An object whose gradient was edited, broadcast
// by whoever edited it, gets the tool's session when the tool is in use.
const MessageTable kEditedNotice = MessageTable{}.On<TM_NOTIFY_EDITED_OBJECT, const ObjectRef>(
    [](const ObjectRef& object) { ResumeSessionOn(object); });

int32_t VectorGradientListener(ProcRecord* record, int32_t word, uint32_t code, void* data) {
  kEditedNotice.Dispatch(code, data);
  return CollectProc(record, word, code, data);
}

struct ToolRow {
  int32_t icon;
  uint32_t code;
  uint32_t group;
  int32_t position;
  PaletteToolProc proc;
};

constexpr ToolRow kTransparencyTools[] = {
    {25001, FourCC("OBRd"), kTransparencyGroup, 1, &TransparencyEntry<kGradientRadial>},
    {25000, FourCC("OBDc"), kTransparencyGroup, 2, &TransparencyEntry<kGradientDirectional>},
    {25002, FourCC("OBRc"), kTransparencyGroup, 4, &TransparencyEntry<kGradientRectangular>},
    {25003, FourCC("OBEl"), kTransparencyGroup, 5, &TransparencyEntry<kGradientElliptical>},
};

void Register(const ToolRow& row, int16_t toolId) {
  Host().RegisterPaletteTool(0, 0, row.icon, kToolObjectKind, toolId, row.code, row.group, row.position, row.proc);
}

void RegisterInkPanel(int16_t toolId) {
  char name[20]{};
  platform::LoadStringA(ModuleInstance, kStrPanelName, name, sizeof name);
  InkPanelRecord panel{};
  panel.owner = kGradientToolCode;
  panel.kind = kPanelKind;
  panel.word8 = 3;
  panel.word12 = 0;
  panel.word16 = 3;
  panel.toolId = toolId;
  Host().MoveBytes(name, panel.name, sizeof panel.name);
  ToolString title;
  CopyFixedText(panel.title, sizeof panel.title, title.FromResource(kStrPaletteTitle).Text());
  panel.instance = const_cast<ModuleResources*>(ModuleInstance);  // the host only hands it back
  Host().RegisterInkPanel(kPanelKind, &panel);
}

}  // namespace

void StartGradientModule(int16_t toolId) {
  ModuleState& state = State();
  state = ModuleState{};
  RegisterInkPanel(toolId);
  if (NewBlockWith(InitGradientData(2), &state.currentGradient) != 0) state.currentGradient = nullptr;
  ToolString untitled;
  state.currentGradientName = untitled.FromResource(kStrUntitled).Text();
  state.toolId = toolId;
  Register({1495, kVectorGradientCode, kUtilityGroup, 1, &VectorGradientTool}, toolId);
  // The host's subscriptions are listeners; the tool's listener hands the
  // collect notifications to the tool.
  if (Host().FindPaletteTool(kVectorGradientCode) != nullptr) {
    state.toolListener = Host().NewListenerWithHandler(&VectorGradientListener, 0);
    if (state.toolListener != nullptr) {
      Host().ListenForMessage(TM_NOTIFY_COLLECT_BEGIN, state.toolListener);
      Host().ListenForMessage(TM_NOTIFY_COLLECT_END, state.toolListener);
      Host().ListenForMessage(TM_NOTIFY_EDITED_OBJECT, state.toolListener);
    }
  }
  ToolString group;
  Host().AddPaletteToolGroup(kTransparencyGroup, kUtilityGroup, group.FromResource(kStrTransparencyGroup).Text());
  for (const ToolRow& row : kTransparencyTools) Register(row, toolId);
}

void QuitGradientModule() {
  ModuleState& state = State();
  if (state.toolListener != nullptr) {
    Host().StopListeningForMessage(TM_NOTIFY_COLLECT_BEGIN, state.toolListener);
    Host().StopListeningForMessage(TM_NOTIFY_COLLECT_END, state.toolListener);
    Host().StopListeningForMessage(TM_NOTIFY_EDITED_OBJECT, state.toolListener);
    Host().DisposeProcRecord(state.toolListener);
    state.toolListener = nullptr;
  }
  // The notification listener goes too: its handler leaves with the module.
  if (state.notifyListener != nullptr) {
    Host().StopListeningForMessage(TM_NOTIFY_SELECTION_CHANGED, state.notifyListener);
    Host().StopListeningForMessage(TM_NOTIFY_CURRENT_INK_CHANGED, state.notifyListener);
    Host().DisposeProcRecord(state.notifyListener);
    state.notifyListener = nullptr;
  }
  EndEditSession(true);
  if (state.collectCallback != nullptr) {
    Host().DisposeProcHandle(state.collectCallback);
    state.collectCallback = nullptr;
  }
  if (state.currentGradient != nullptr) {
    Host().FreeMemBlock(state.currentGradient);
    state.currentGradient = nullptr;
  }
}

ModuleState& State() {
  static ModuleState state;
  return state;
}

}  // namespace lm::gradient

#include "tool_registration.h"

#include "chain_open.h"
#include "flow_markers.h"
#include "flow_state.h"
#include "flowwrap_ids.h"
#include "later_parts.h"
#include "proc_handles.h"
#include "sdk/procs/layout_types.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "tool_events.h"

namespace lm::flowwrap {
namespace {

void RegisterTool(const ToolParams& params, int32_t bitmap, uint32_t code, PaletteToolProc handler) {
  Host().RegisterPaletteTool(0, 0, bitmap, kTextObjectKind, params.toolId, code, kTextToolGroup, 0, handler);
}

void Listen(ProcHandle handle, uint32_t code) {
  if (handle == nullptr) return;
  Listener* listener = Host().NewListener();
  if (listener == nullptr) return;
  Host().SetListenerProc(listener, handle);
  Host().ListenForMessage(code, listener);
}

}  // namespace

void TextToolsInit(const ToolParams& params) {
  RegisterTool(params, kBitmapTextObject, kTextObjectToolCode, Guarded<&TextObjectToolProc>);
  if (ModuleHostGlobals->doubleByteText != 0) {
    RegisterTool(params, kBitmapVerticalText, kVerticalTextToolCode, Guarded<&VerticalTextToolProc>);
  }
  RegisterTool(params, kBitmapTextLink, kTextLinkToolCode, Guarded<&TextLinkToolProc>);
  MakeTextLinkSlot();
  RegisterTool(params, kBitmapTextUnlink, kTextUnlinkToolCode, Guarded<&TextUnlinkToolProc>);
  RegisterTool(params, kBitmapLinkInfo, kLinkInfoToolCode, Guarded<&LinkInfoToolProc>);
  RegisterTool(params, kBitmapFormField, kFormFieldToolCode, Guarded<&FormFieldToolProc>);
  RegisterTool(params, kBitmapFormatBrush, kFormatBrushToolCode, Guarded<&FormatBrushToolProc>);

  if (MenuHandle menu = Host().LoadMenuResource(ModuleInstance, kUtilitiesMenu, kTextUtilitiesCode)) {
    Host().AddToHostMenu(kHostTextMenu, menu);
  }

  CommandItemRecord item{};
  item.appInstance = ModuleHostGlobals->appInstance;
  item.text = ToolString().FromResource(FlowMarkersShown() != 0 ? kStrHideFlowBars : kStrShowFlowBars).Text();
  item.owner = kTextUtilitiesCode;
  item.number = kCmdFlowBars;
  item.one = 1;
  item.command = kFlowBarsHostCommand;
  if (MenuHandle command = Host().NewCommandItem(&item)) Host().AddToHostMenu(kHostViewMenu, command);

  Listen(GetSlotProc(kSlotFlowMarkerHook, Guarded<&FlowMarkerHookProc>), TM_OBJECT_EDITED);
  Listen(Host().NewProcHandle(Guarded<&LayerStateListenerProc>), TM_NOTIFY_LAYER_STATE_CHANGED);
  Listen(Host().NewProcHandle(Guarded<&DocumentOpenedListenerProc>), TM_NOTIFY_DOCUMENT_OPENED);

  FlowState& flow = Flow();
  flow.giveBackEnabled = 1;
  flow.deferredObjects = nullptr;
}

}  // namespace lm::flowwrap

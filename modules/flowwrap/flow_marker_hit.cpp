#include "flow_marker_hit.h"

#include <optional>

#include "chain_repair.h"
#include "flow_chain.h"
#include "flow_markers.h"
#include "flow_state.h"
#include "flowwrap_ids.h"
#include "next_frame.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/services/page_service.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "tool_events.h"

namespace lm::flowwrap {
namespace {

// Escape, and the cancel character, give the marker up.
constexpr int16_t kEscapeCharacter = 27;
constexpr int16_t kCancelCharacter = 3;
// While a marker is picked: the cursor of the frame about to be placed.
constexpr int32_t kMarkerCursor = 1999;

ObjectRef gPicked = -1;
std::optional<FixedPoint> gPickingPress;

int32_t MarkerHook(uint32_t code, void* data);

void EndMarkerHook() {
  gPickingPress.reset();
  if (gPicked == -1) return;
  Host().RemoveToolEventHook(Guarded<&MarkerHook>);
  gPicked = -1;
  Host().SetStandardCursor(kCursorArrow);
}

const MessageTable kMarkerHookEvents = MessageTable{}
                                           .On<TM_HOOK_MOUSE_DOWN>([](const ToolMouseEvent& press) {
                                             // The host hands the hooks the press that picked the marker too.
                                             if (gPickingPress && press.point == *gPickingPress) {
                                               gPickingPress.reset();
                                               return 1;
                                             }
                                             PageService& pages = *Services().page;
                                             if (pages.GetLayerLocked(pages.GetCurrentLayer()) != 0) {
                                               Host().MessageBeep(0x30);
                                               return 1;
                                             }
                                             const ObjectRef frame = gPicked;
                                             EndMarkerHook();
                                             // The frame's text does not flow back while its next frame is made.
                                             ScopedValue<int16_t> noGiveBack(Flow().giveBackEnabled, 0);
                                             CreateNextFlowFrame(&press.point, frame);
                                             return 1;
                                           })
                                           .On<TM_HOOK_SET_CURSOR>([] {
                                             SetModuleCursor(kMarkerCursor);
                                             return 1;
                                           })
                                           .On<TM_HOOK_KEY_DOWN>([](const ToolKeyRecord& key) {
                                             if (key.key != kEscapeCharacter && key.key != kCancelCharacter) return 0;
                                             EndMarkerHook();
                                             return 1;
                                           })
                                           .On<TM_HOOK_FINISH>([] {
                                             EndMarkerHook();
                                             return 1;
                                           });

int32_t MarkerHook(uint32_t code, void* data) { return kMarkerHookEvents.Dispatch(code, data); }

}  // namespace

int32_t FlowMarkerHit(ObjectRef object, const ToolMouseEvent* press) {
  if (press == nullptr || Host().GetObjectKind(object) != kTextObjectKind) return 0;
  TextLinkData link{};
  if (!GetLinkDataOf(object, &link) || link.next <= 0) return 0;
  const int32_t nextKind = Host().GetObjectKind(link.next);
  if (nextKind != kTextObjectKind && nextKind != kRemovedTextKind) {
    CheckAllChains(1);
    return 0;
  }
  if (StoredTextLength(link.next) == 0 || !FlowMarkerBandHolds(object, press->point)) return 0;
  EndMarkerHook();
  if (Host().InstallToolEventHook(Guarded<&MarkerHook>) == 0) return 0;
  gPicked = object;
  gPickingPress = press->point;
  return 1;
}

ObjectRef PickedMarkerFrame() { return gPicked; }

}  // namespace lm::flowwrap

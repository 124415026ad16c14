#include "module_state.h"

#include <vector>

#include "bind_text.h"
#include "curve_text_tool.h"
#include "edit_session.h"
#include "move_undo.h"
#include "object_menu.h"
#include "partner_lock.h"
#include "read_paths.h"
#include "relayout_queue.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "tool_state.h"
#include "unlinked_query.h"

namespace lm::pathglyph {
namespace {

constexpr int32_t kStrBindText = 19007;
constexpr int32_t kModifyMenu = 1185;
constexpr uint32_t kBindTextItemValue = 11506;
constexpr int32_t kToolIcon = 226;
constexpr int32_t kToolObjectKind = 2;
constexpr int32_t kToolPosition = 1;
constexpr uint32_t kTextGroup = FourCC("text");

// Notifications of the chains, of ink use and of moved bound pairs; their
// work belongs to the flow suite, the stored form and the keeping in step
// of text and path, which answer them.
constexpr uint32_t kInkUseNotice = 0x2C000023;
constexpr uint32_t kChainNotices[] = {0x2C000026, 0x2C00002E};
constexpr uint32_t kPairNotices[] = {TM_QUERY_UNLINKED, 0x2C000032};

struct Subscription {
  Listener* listener;
  uint32_t code;
};
std::vector<Subscription> gSubscriptions;
MenuHandle gBindItem = nullptr;

int32_t NoticeHandler(ProcRecord*, int32_t, uint32_t, void*) { return 0; }

// A locked path locks its text along with it; the notice's data is the object.
const MessageTable kChainNoticeEvents =
    MessageTable{}.On<kChainNotices[1], const ObjectRef>([](const ObjectRef& object) {
      LockPartners(object);
      return 1;
    });

// Whether an object takes part in no link: a curve text and its path do.
const MessageTable kPairNoticeEvents = MessageTable{}.On<TM_QUERY_UNLINKED>(&AnswerUnlinkedQuery);

int32_t PairNoticeHandler(ProcRecord*, int32_t, uint32_t code, void* data) {
  if (data == nullptr) return 0;
  return kPairNoticeEvents.Dispatch(code, data);
}

int32_t ChainNoticeHandler(ProcRecord*, int32_t, uint32_t code, void* data) {
  if (data == nullptr) return 0;
  return kChainNoticeEvents.Dispatch(code, data);
}

// The object menu's commands reach every module; the module's own are run.
const MessageTable kObjectCommandEvents = MessageTable{}.On<TM_OBJECT_COMMAND>([](ObjectCommandRecord& record) {
  if (!RunCurveTextMenuCommand(record)) return 0;
  record.handled = 1;
  return 1;
});

int32_t ObjectCommandHandler(ProcRecord*, int32_t, uint32_t code, void* data) {
  if (data == nullptr) return 0;
  return kObjectCommandEvents.Dispatch(code, data);
}

void Listen(std::initializer_list<uint32_t> codes, HostProc handler = Guarded<&NoticeHandler>) {
  Listener* listener = Host().NewListenerWithHandler(handler, 0);
  if (listener == nullptr) return;
  bool any = false;
  for (uint32_t code : codes) {
    if (Host().ListenForMessage(code, listener) == 0) continue;
    gSubscriptions.push_back({listener, code});
    any = true;
  }
  if (!any) {
    Host().DisposeProcRecord(listener);
    return;
  }
  gSubscriptions.push_back({listener, 0});
}

}  // namespace

int32_t StartCurveText(int16_t toolId) {
  CommandItemRecord item{};
  item.appInstance = ModuleHostGlobals->appInstance;
  item.text = ToolString().FromResource(kStrBindText).Text();
  item.owner = FourCC(LUMARO_MODULE_CODE);
  item.number = kBindTextCommand;
  item.one = 1;
  item.command = kBindTextItemValue;
  gBindItem = Host().NewCommandItem(&item);
  if (gBindItem != nullptr && Host().AddToHostMenu(kModifyMenu, gBindItem) == 0) {
    Host().DisposeMenu(gBindItem);
    gBindItem = nullptr;
  }
  Host().RegisterPaletteTool(0, 0, kToolIcon, kToolObjectKind, toolId, FourCC(LUMARO_MODULE_CODE), kTextGroup,
                             kToolPosition, Guarded<&CurveTextToolProc>);
  const CurveTextToolState initial = InitialToolState();
  const SharedSlot slot =
      Host().NewSharedSlotWithData(FourCC(LUMARO_MODULE_CODE), 0, 0, int32_t(sizeof initial), &initial);
  CurrentToolParams->toolData = uintptr_t(slot);
  Listen({TM_OBJECT_READ_BEGIN, TM_OBJECT_READ_END}, Guarded<&ReadNoticeHandler>);
  Listen({kInkUseNotice});
  Listen({kChainNotices[0], kChainNotices[1]}, Guarded<&ChainNoticeHandler>);
  Listen({kPairNotices[0], kPairNotices[1]}, Guarded<&PairNoticeHandler>);
  Listen({TM_OBJECT_COMMAND}, Guarded<&ObjectCommandHandler>);
  return 0;
}

void QuitCurveText() {
  CancelPendingBinding();
  if (EditSession() != nullptr) EndEditSession(true, false);
  FreeWorkingRecord();
  FreePathCopy();
  ForgetRelayoutQueue();
  ForgetMoveUndoTask();
  for (const Subscription& s : gSubscriptions) {
    if (s.code != 0) {
      Host().StopListeningForMessage(s.code, s.listener);
    } else {
      Host().DisposeProcRecord(s.listener);
    }
  }
  gSubscriptions.clear();
}

}  // namespace lm::pathglyph

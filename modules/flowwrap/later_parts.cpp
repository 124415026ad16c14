#include "later_parts.h"

#include "chain_repair.h"
#include "linked_frame_locks.h"
#include "rewrap_queue.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/layout_types.h"
#include "shell/message_table.h"
#include "slant_lines.h"
#include "wrap_actions.h"
#include "wrap_build.h"
#include "wrap_commands.h"
#include "wrap_members.h"
#include "wrap_menu.h"
#include "wrap_undo.h"

namespace lm::flowwrap {

namespace {

// An object whose edit ended may have left its chains out of step (a frame
// copied, cut or emptied meanwhile): they are repaired at once.
const MessageTable kEditedListener = MessageTable{}.On<TM_OBJECT_EDITED>([](const ObjectRef& object) {
  CheckChainsOf(object);
  return 1;
});

const MessageTable kLayerStateListener =
    MessageTable{}.On<TM_NOTIFY_LAYER_STATE_CHANGED, LayerStateNotice>([](const LayerStateNotice& notice) {
      SetLinkedTextFlags(notice);
      return 1;
    });

}  // namespace

void MakeTextLinkSlot() {}
int32_t FlowMarkerHookProc(ProcRecord*, int32_t, uint32_t code, void* data) {
  return kEditedListener.Dispatch(code, data);
}
int32_t LayerStateListenerProc(ProcRecord*, int32_t, uint32_t code, void* data) {
  // A notice without its record is not heard (0), as the listener always answered.
  if (data == nullptr) return 0;
  return kLayerStateListener.Dispatch(code, data);
}

int32_t LineSlantOffset(const void* line, const void* shapeBlock) {
  return SlantShiftOfLine(const_cast<void*>(line), shapeBlock);
}
void RescaleSlant(const void* change) { RescaleSlantOfEditedText(change); }
void WrapRequestHandler(const WrapRequest& request) { HandleWrapRequest(request); }
void BuildWrap(int16_t mode, int16_t recordUndo, MemBlock objects, ObjectRef object) {
  BuildWrapOf(mode, recordUndo, objects, object);
}
void CopyWrapsAfterDuplicate(const AttachmentCopyEvent& copies) { CopyWrapsOf(copies); }
void QueueRewrap(ObjectRef text) { QueueTextRewrap(text); }
void UpdateWrapMembers(const AttachmentEvent& event, int16_t deleted) { UpdateWrapMembersOf(event, deleted != 0); }
int32_t RunCommand(int32_t command, MenuHandle item) { return RunWrapCommand(command, item); }
void MenuEnable(int32_t command, MenuHandle item) { EnableWrapMenuItem(command, item); }
void MenuHelp(int32_t command) { ShowWrapMenuHelp(command); }
void PlayWrapAction(ActionPlayRecord& record) { PlayWrapActionOf(record); }
UndoRecord* RecordWrapUndo(ObjectRef text) {
  RecordTextWrapUndo(text);
  return nullptr;
}

}  // namespace lm::flowwrap

// Operations of the text utilities that later work fills in: the text
// tools, the wrap commands and outlines, wrap undo and notifications, slant
// margins, flow markers and menus, Create and Remove Flow Text and the link
// tools. Each answers what "nothing done" means for its caller.
#pragma once

#include <cstdint>

#include "sdk/procs/attachments_types.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/text_tool_messages.h"

namespace lm::flowwrap {

// The tool-event handler of each palette tool; 0: not handled.
int32_t TextObjectToolProc(PaletteTool* tool, uint32_t code, void* data);
int32_t VerticalTextToolProc(PaletteTool* tool, uint32_t code, void* data);
int32_t TextLinkToolProc(PaletteTool* tool, uint32_t code, void* data);
int32_t TextUnlinkToolProc(PaletteTool* tool, uint32_t code, void* data);
int32_t FormFieldToolProc(PaletteTool* tool, uint32_t code, void* data);
int32_t FormatBrushToolProc(PaletteTool* tool, uint32_t code, void* data);
// True for a text a creating tool made in this session: its flow stays when
// its holder is empty, as the mark the tool puts on its record says.
bool IsMadeByTextTool(ObjectRef object);
// The Text Link tool's shared slot, made at start.
void MakeTextLinkSlot();
// The listener procedures: the flow-marker hook (TM_OBJECT_EDITED) and the
// Text Object tool's layer-state answer.
int32_t FlowMarkerHookProc(ProcRecord* record, int32_t word, uint32_t code, void* data);
int32_t LayerStateListenerProc(ProcRecord* record, int32_t word, uint32_t code, void* data);

int32_t LineSlantOffset(const void* line, const void* shapeBlock);
void RescaleSlant(const void* change);
void WrapRequestHandler(const WrapRequest& request);
void BuildWrap(int16_t mode, int16_t recordUndo, MemBlock objects, ObjectRef object);
void CopyWrapsAfterDuplicate(const AttachmentCopyEvent& copies);
void QueueRewrap(ObjectRef text);
void UpdateWrapMembers(const AttachmentEvent& event, int16_t deleted);
// The host's selection event of a wrap's members: all selected (value
// not 0) or deselected together.
void SelectAttachmentMembers(const AttachmentEvent& event);
void DetachObjectAttachments(ObjectRef object);
// An object took a member's place: kind 0 in a wrap's members, kind 1 a
// linked frame whose neighbours now name the new one.
void ReplaceMemberRef(const AttachmentReplaceEvent& event);
int32_t RunCommand(int32_t command, MenuHandle item);
void MenuEnable(int32_t command, MenuHandle item);
void MenuHelp(int32_t command);
void PlayWrapAction(ActionPlayRecord& record);
// The undo record of a wrap change of the text, or null.
UndoRecord* RecordWrapUndo(ObjectRef text);

}  // namespace lm::flowwrap

// What the module's palette tools answer for their names, tips and status
// texts, their cursors, and the events of the Text Unlink tool.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "sdk/text_tool_messages.h"

namespace lm::flowwrap {

// The event that asks a tool for its pointer again.
inline constexpr uint32_t kToolCursorAgain = 0x0300000E;

// TM_TOOL_GET_NAME: the name and its terminating zero when the buffer holds
// both; otherwise an empty, terminated text, so that the caller never reads
// what the buffer held before. Answers 1 either way.
int32_t AnswerToolName(ToolNameRecord* record, uint32_t nameId);
// A tool's tip (TM_TOOL_SHOW_TIP), status texts (TM_TOOL_STATUS) and name
// (TM_TOOL_GET_NAME) from its texts; 1 for those events, 0 for any other.
int32_t AnswerToolTexts(uint32_t code, void* data, uint32_t textId, uint32_t nameId);

// TM_LINK_TEXT_OBJECTS: links the listed objects (a block of references)
// into one chain, the first one's, as one undo step.
void LinkRequestedObjects(const LinkTextObjectsRequest& request);

// The Link Info tool: a press on a frame shows its chain's links while the
// button is held.
int32_t LinkInfoToolProc(PaletteTool* tool, uint32_t code, void* data);

// Makes the module's cursor `id` the current one.
void SetModuleCursor(int32_t id);

}  // namespace lm::flowwrap

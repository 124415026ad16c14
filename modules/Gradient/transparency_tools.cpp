// The transparency tools. A press on an object begins a session on its
// transparency (on the one selected object, or with another selection on
// the object under the pointer); the session's drag lays a new
// transparency or moves the handles of the one there. A right click inside
// the session asks for a level where it lies.
#include "transparency_tools.h"

#include <cstring>

#include "edit_session.h"
#include "sdk/messages.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr int32_t kStrToolDoesNotApply = 19210;
constexpr int32_t kHostStrAlertButton = 10004;
constexpr int32_t kStatusTipField = 3, kStatusNameField = 1, kStatusHintField = 2;

struct ToolName {
  int32_t kind;
  uint32_t code;
  int32_t string;
};
constexpr ToolName kToolNames[] = {{1, FourCC("OBRd"), 19104},
                                   {2, FourCC("OBDc"), 19103},
                                   {4, FourCC("OBRc"), 19105},
                                   {5, FourCC("OBEl"), 19106},
                                   {6, FourCC("OBSp"), 19107}};

// The kind of the transparency tool whose choice last began a session.
int32_t gRememberedKind = 0;

// What TM_TOOL_SELECTED may carry: the tool chosen and the answer.
struct ToolSelectedRecord {
  PaletteTool* tool;
  uint8_t applies;
};

int32_t Press(const ToolMouseEvent& event) {
  SelectionService& selection = *Services().selection;
  if (!EditSessionRuns()) {
    if (selection.GetSelectionCount() == 1) {
      EditObjectTransparency(0);
    } else if (const ObjectRef under = Host().ObjectAtWindowPoint(event.window); under != -1) {
      EditObjectTransparency(under);
    }
  }
  if (EditSessionRuns()) {
    if (const int32_t taken = SessionMouseDown(event.point)) return taken;
  }
  EndEditSession(false);
  Host().BeginToolChange();
  Host().EndToolChange();
  return 0;
}

// The tool chosen: a session begins on the one selected object's
// transparency, unless this tool's own kind already began one.
int32_t Selected(PaletteTool* self, ToolSelectedRecord* record, int32_t kind) {
  PaletteTool* chosen = record != nullptr && record->tool != nullptr ? record->tool : self;
  uint8_t applies = 0;
  const bool own = chosen == self;
  if (!own || gRememberedKind != kind) {
    if (EditSessionRuns()) EndEditSession(false);
    if (Services().selection->GetSelectionCount() == 1) {
      gRememberedKind = kind;
      applies = 1;
      EditObjectTransparency(0);
    }
  }
  if (record != nullptr) record->applies = applies;
  if (applies == 0) TellToolDoesNotApply();
  return applies;
}

void CopyName(ToolNameRecord& name, const std::string& text) {
  if (name.buffer == nullptr || name.size <= 0) return;
  // The record names no buffer size: the copy stops at the size given.
  const size_t n = std::min(text.size(), size_t(name.size - 1));
  std::memcpy(name.buffer, text.data(), n);
  name.buffer[n] = '\0';
  name.size = int32_t(n);
  name.given = 1;
}

}  // namespace

bool IsTransparencyToolCode(uint32_t code) {
  for (const ToolName& row : kToolNames) {
    if (row.code == code) return true;
  }
  return false;
}

const PaletteToolData* TransparencyToolData(PaletteTool* tool) {
  if (tool == nullptr) return nullptr;
  const PaletteToolData* data = Host().GetPaletteToolData(tool);
  return data != nullptr && IsTransparencyToolCode(data->code) ? data : nullptr;
}

int32_t CurrentTransparencyKind() {
  const PaletteToolData* data = TransparencyToolData(Host().GetCurrentPaletteTool());
  return data != nullptr ? data->position : 0;
}

std::string TransparencyToolName(int32_t kind) {
  for (const ToolName& row : kToolNames) {
    if (row.kind == kind) return ToolString().FromResource(row.string).Text();
  }
  return "???";
}

void TellToolDoesNotApply() {
  // Nobody answers an alert while a drag is on or recorded steps replay.
  if (Host().IsQuietMode() != 0 || Host().IsMouseButtonDown() != 0) return;
  Host().ShowAlert(ToolString().FromResource(kStrToolDoesNotApply), ToolString().FromResource(kHostStrAlertButton),
                   ToolString(), ToolString());
}

namespace {

using TransparencyEvents = ContextMessageTable<PaletteTool*, int32_t>;
const TransparencyEvents kTransparencyEvents =
    TransparencyEvents{}
        .On<TM_TOOL_SET_CURSOR, const ToolMouseEvent>(
            [](PaletteTool*, int32_t, const ToolMouseEvent& event) { return SetSessionCursor(&event); })
        .On<TM_TOOL_MOUSE_DOWN, const ToolMouseEvent>(
            [](PaletteTool*, int32_t, const ToolMouseEvent& event) { return Press(event); })
        // The record is optional: without it the tool chosen is this one.
        .On<TM_TOOL_SELECTED, ToolSelectedRecord>(
            [](PaletteTool* tool, int32_t kind, ToolSelectedRecord* record) { return Selected(tool, record, kind); })
        .On<TM_TOOL_DESELECT, PaletteTool* const>([](PaletteTool* tool, int32_t, PaletteTool* const* next) {
          // The next tool is optional: without it the session ends.
          if (EditSessionRuns() && (next == nullptr || *next != tool)) EndEditSession(false);
          return 1;
        })
        .On<TM_TOOL_CONTEXT_MENU, const ToolContextEvent>([](PaletteTool*, int32_t, const ToolContextEvent& click) {
          return InsertStopWithLevel(click.point, click.window);
        })
        .On<TM_TOOL_SHOW_TIP>([](PaletteTool*, int32_t kind) {
          Host().SetStatusText(TransparencyToolName(kind).c_str(), kStatusTipField, 1);
          return 1;
        })
        .On<TM_TOOL_STATUS>([](PaletteTool*, int32_t kind) {
          Host().SetStatusText(TransparencyToolName(kind).c_str(), kStatusNameField, 1);
          Host().SetStatusText("", kStatusHintField, 1);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>([](PaletteTool*, int32_t kind, ToolNameRecord& name) {
          CopyName(name, TransparencyToolName(kind));
          return 1;
        });

}  // namespace

int32_t TransparencyToolProc(PaletteTool* tool, uint32_t code, void* data, int32_t kind) {
  return kTransparencyEvents.Dispatch(code, data, 0, tool, kind);
}

}  // namespace lm::gradient

#include "smart_line_tools.h"

#include <cstring>
#include <string>

#include "connector_ids.h"
#include "line_drawing.h"
#include "link_storage.h"
#include "platform/cursors.h"
#include "platform/strings.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"

namespace lm::connector {
namespace {

Listener* gRequestListener = nullptr;

std::string ModuleString(int32_t id) {
  char text[256] = {};
  platform::LoadStringA(ModuleInstance, uint32_t(id), text, sizeof text);
  return text;
}

// The kind of a tool, 1..5 (0 for a tool that is not one of ours).
int32_t KindOf(PaletteTool* tool) {
  const PaletteToolData* data = tool != nullptr ? Host().GetPaletteToolData(tool) : nullptr;
  if (data == nullptr) return 0;
  for (int32_t n = 1; n <= kSmartLineToolCount; ++n) {
    if (data->code == SmartLineToolCode(n)) return n;
  }
  return 0;
}

// The object-name text of a kind; any kind outside 1..6 names the group.
std::string ObjectName(int32_t kind) {
  return ModuleString(kind >= kSmartLineBasic && kind <= kSmartLineInvisible ? kStrObjectNameBase + kind
                                                                             : kStrGroupName);
}

void SetHostCursor() {
  platform::SetCursor(platform::LoadCursorA(nullptr, reinterpret_cast<platform::LPCSTR>(intptr_t(kHostPointerCursor))));
}

// A new smart line of `kind` from the pressed point, drawn by dragging.
int32_t NewLineAt(const FixedPoint& at, int32_t kind) {
  const ObjectRef object = Host().NewObject();
  if (object == -1) return -1;
  int32_t status = Host().MakeObjectOfKind(kObjectPlugin, object);
  if (status == 0) status = Host().SetObjectField(object, int32_t(kSmartLineOwner), kFieldOwner);
  if (status != 0) {
    Host().DisposeObject(object);
    return status;
  }
  return DragNewSmartLine(object, at, kind);
}

void MouseDown(PaletteTool* tool, const ToolMouseEvent* event) {
  PageService& pages = *Services().page;
  if (pages.IsLayerEditable(pages.GetCurrentLayer()) == 0) {
    Host().MessageBeep(0);
    return;
  }
  Matrix matrix{};
  if (Services().document->GetDocumentTransform(&matrix) != 0) {
    Host().MessageBeep(0);
    const std::string text = ModuleString(kStrRotatedDocument);
    const std::string ok = ModuleString(kStrOk);
    Host().ShowAlertOfKind(text.c_str(), ok.c_str(), "", "", kAlertNote);
    return;
  }
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return;
  Host().DeselectAllObjects();
  if (event != nullptr) status = NewLineAt(event->point, KindOf(tool));
  undo.EndUndoGroup(status);
}

void CopyName(PaletteTool* tool, ToolNameRecord& record) {
  const std::string name = ObjectName(KindOf(tool));
  // Only a name shorter than the buffer fits with its terminator.
  if (record.buffer == nullptr || int32_t(name.size()) >= record.size) return;
  std::memcpy(record.buffer, name.c_str(), name.size() + 1);
  record.given = 1;
}

std::string SmartLineToolName(PaletteTool* tool) { return ModuleString(kStrToolNameBase + KindOf(tool)); }

const ContextMessageTable<PaletteTool*> kSmartLineToolEvents =
    ContextMessageTable<PaletteTool*>{}
        .On<TM_TOOL_SHOW_TIP>([](PaletteTool* tool) {
          Host().SetStatusText(SmartLineToolName(tool).c_str(), 3, 1);
          return 1;
        })
        .On<TM_TOOL_PREPARE>([] { return 1; })
        .On<TM_TOOL_SET_CURSOR>([] {
          SetHostCursor();
          return 1;
        })
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>([](PaletteTool* tool, const ToolMouseEvent& event) {
          MouseDown(tool, &event);
          return 1;
        })
        .On<TM_TOOL_STATUS>([](PaletteTool* tool) {
          Host().SetStatusText(SmartLineToolName(tool).c_str(), 1, 1);
          Host().SetStatusText("", 2, 1);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>([](PaletteTool* tool, ToolNameRecord& record) {
          CopyName(tool, record);
          return 1;
        });

int32_t SmartLineToolProc(PaletteTool* tool, uint32_t code, void* data) {
  return kSmartLineToolEvents.Dispatch(code, data, 0, tool);
}

void Relink(RelinkSmartLineRequest& request) {
  request.linked = 0;
  const SmartLineRecord* line = LineRecord(request.line);
  if (line == nullptr) return;
  const ObjectRef start = request.startObject > 1 ? request.startObject : 0;
  const ObjectRef end = request.endObject > 1 ? request.endObject : 0;
  if (LinkLineEnds(start, request.line, line->kind, end, line->startSite, line->endSite)) request.linked = 1;
}

const MessageTable kSmartLineRequests = MessageTable{}
                                            .On<TM_RELINK_SMART_LINE>([](RelinkSmartLineRequest& request) {
                                              Relink(request);
                                              return 1;
                                            })
                                            .On<TM_QUERY_UNLINKED>([](const QueryUnlinkedRequest& query) {
                                              const int32_t unlinked = ObjectIsUnlinked(query.object);
                                              if (unlinked >= 0 && query.unlinked != nullptr)
                                                *query.unlinked = unlinked;
                                              return 1;
                                            });

int32_t RequestHandler(ProcRecord*, int32_t, uint32_t code, void* data) {
  return kSmartLineRequests.Dispatch(code, data);
}

}  // namespace

bool RegisterSmartLineTools(int16_t toolId) {
  const std::string group = ModuleString(kStrGroupName);
  if (Host().AddPaletteToolGroup(kSmartLineGroup, kHostLineToolsGroup, group.c_str()) != 0) return false;
  for (int32_t n = 1; n <= kSmartLineToolCount; ++n) {
    Host().RegisterPaletteTool(0, 0, n, n, toolId, SmartLineToolCode(n), kSmartLineGroup, n,
                               Guarded<&SmartLineToolProc>);
  }
  return true;
}

void StartRequestListener() {
  gRequestListener = Host().NewListenerWithHandler(Guarded<&RequestHandler>, 0);
  if (gRequestListener == nullptr) return;
  if (Host().ListenForMessage(TM_RELINK_SMART_LINE, gRequestListener) == 0) {
    Host().DisposeProcRecord(gRequestListener);
    gRequestListener = nullptr;
    return;
  }
  if (Host().ListenForMessage(TM_QUERY_UNLINKED, gRequestListener) == 0) {
    Host().StopListeningForMessage(TM_RELINK_SMART_LINE, gRequestListener);
    Host().DisposeProcRecord(gRequestListener);
    gRequestListener = nullptr;
  }
}

void StopRequestListener() {
  if (gRequestListener == nullptr) return;
  Host().StopListeningForMessage(TM_QUERY_UNLINKED, gRequestListener);
  Host().StopListeningForMessage(TM_RELINK_SMART_LINE, gRequestListener);
  Host().DisposeProcRecord(gRequestListener);
  gRequestListener = nullptr;
}

}  // namespace lm::connector

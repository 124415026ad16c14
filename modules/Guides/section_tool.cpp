// The section tool's events. The host's guide store follows the pointer;
// the tool picks the operation from what lies under the press, brackets it
// in an undo group with its texts and reports a failure by its name.
#include "section_tool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "column_guides_dialog.h"
#include "guides_dialog_kit.h"
#include "guides_ids.h"
#include "guides_text.h"
#include "sdk/matrix.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "section_apply.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::guides {
namespace {

// The host's cursors the tool shows.
constexpr int32_t kCursorSectionTool = 5;
constexpr int32_t kCursorResizeAcross = 7;
constexpr int32_t kCursorResizeDown = 8;
constexpr int32_t kCursorResizeCorner = 2;
constexpr int32_t kCursorColumnAcross = 53;
constexpr int32_t kCursorColumnDown = 3005;
// A new section narrower than this is dropped.
constexpr double kMinimumSectionWidth = 8.0;
// The inner group's code for a section too small to keep.
constexpr int32_t kStatusTooSmall = -4;

// The view's quarter turn: 0 or 2 keep the screen's axes, 1 and 3 swap them.
int32_t TransformState(Matrix* matrix) {
  DocumentService& documents = *Services().document;
  if (documents.HasDocumentTransform() == 0 || documents.GetDocumentTransform(matrix) == 0) return 0;
  const double a = matrix->m[0], b = matrix->m[1];
  if (std::abs(a) >= std::abs(b)) return a >= 0 ? 0 : 2;
  return b > 0 ? 1 : 3;
}
bool SwapsAxes(int32_t state) { return state != 0 && state != 2; }

bool PageHasSections(PageRef page, int32_t which) {
  int32_t present = 0;
  return Services().guide->HasPageSections(page, &present, which) == 0 && present != 0;
}

void ShowFailure(int32_t status, int32_t operationText) {
  if (status != 0 && status != kStatusCancelled)
    Host().ShowErrorAlert(int16_t(status), ToolString(ModuleText(operationText).c_str()), ToolString(""));
}

// The first rectangle of a new section and the handle that drags it out.
SectionHandleHit NewSectionStart(FixedPoint point, int32_t state, FixedRect* rect) {
  constexpr Fixed kOnePoint = 1 << 16;
  const Fixed v = point.v, h = point.h;
  SectionHandleHit hit{0, kHandleBottomRight};
  switch (state) {
    case 1: *rect = {v, h, v + kOnePoint, h}, hit.handle = kHandleTopRight; break;
    case 2: *rect = {v, h, v, h + kOnePoint}, hit.handle = kHandleTopLeft; break;
    case 3: *rect = {v, h, v + kOnePoint, h}, hit.handle = kHandleBottomLeft; break;
    default: *rect = {v, h, v, h + kOnePoint}; break;
  }
  return hit;
}

// Inside the outer group: a section drawn from `point`; `*index` 0 when it
// stayed too small to keep.
int32_t DrawNewSection(PageRef page, FixedPoint point, int32_t* index) {
  GuideService& guides = *Services().guide;
  UndoService& undo = *Services().undo;
  *index = 0;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  if (!PageHasSections(page, 2)) {
    LayerRef layer = kNoRef;
    status = guides.NewSectionLayer(page, 0, &layer);
  }
  Matrix matrix{};
  const int32_t state = TransformState(&matrix);
  if (state != 0) Host().TransformFixedPoint(&point, &matrix);
  FixedRect rect{};
  SectionHandleHit handle = NewSectionStart(point, state, &rect);
  if (status == 0) status = guides.AddSection(page, &rect, &handle.section);
  if (status == 0) status = guides.ResizeSection(page, &handle);
  if (status == 0) status = guides.GetSectionRect(page, handle.section, &rect);
  if (status == 0) {
    const Fixed width = rect.right - rect.left;
    if (FixedToDouble(width) >= kMinimumSectionWidth) {
      // A new section has no column yet: its one column spans it.
      status = guides.AddColumn(page, handle.section, 0, width, nullptr);
      *index = handle.section;
    } else {
      status = kStatusTooSmall;
    }
  }
  status = undo.EndUndoGroup(status);
  return status == kStatusTooSmall ? 0 : status;
}

void CreateSection(PageRef page, FixedPoint point) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return;
  int32_t index = 0;
  status = DrawNewSection(page, point, &index);
  if (status == 0 && index != 0) {
    FixedRect area{};
    status = Services().guide->GetSectionRect(page, index, &area);
    if (status == 0 && RunColumnGuidesDialog(index) == 0) {
      InvalidateSectionArea(page, index, &area);
      status = kStatusCancelled;
    }
  }
  if (status == 0) undo.SetUndoText(ModuleText(kStrUndoSection).c_str(), ModuleText(kStrRedoSection).c_str());
  ShowFailure(undo.EndUndoGroup(status), kStrCreateSection);
}

int32_t MouseDown(const ToolMouseEvent& event) {
  GuideService& guides = *Services().guide;
  const PageRef page = Services().page->GetCurrentPage();
  int32_t present = 0;
  if (guides.HasPageSections(page, &present, 1) != 0) return 1;
  if (present == 0) {
    CreateSection(page, event.point);
    return 1;
  }
  if (RefuseLockedGuideLayer(page) != 0) return 1;
  int32_t onSection = 0, index = 0;
  guides.FindSectionAtPoint(&event.point, &onSection, &index);
  if (onSection == 0) {
    CreateSection(page, event.point);
    return 1;
  }
  int32_t onHandle = 0, onEdge = 0;
  SectionHandleHit handle{};
  ColumnEdgeHit edge{};
  guides.FindSectionHandleAtPoint(&event.point, &onHandle, &handle);
  if (onHandle != 0) {
    RunUndoStep({kStrUndoResizeSection, kStrRedoResizeSection, kStrResizeSection},
                [&] { return guides.ResizeSection(page, &handle); });
    return 1;
  }
  guides.FindColumnEdgeAtPoint(&event.point, &onEdge, &edge);
  if (onEdge != 0) {
    RunUndoStep({kStrUndoMoveColumn, kStrRedoMoveColumn, kStrMoveColumnEdge},
                [&] { return guides.MoveColumnEdge(page, &edge); });
    return 1;
  }
  RunUndoStep({kStrUndoDragSection, kStrRedoDragSection, kStrDragSection},
              [&] { return guides.DragSection(page, index); });
  return 1;
}

int32_t DoubleClick(const ToolMouseEvent& event) {
  GuideService& guides = *Services().guide;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return 1;
  const PageRef page = Services().page->GetCurrentPage();
  if (PageHasSections(page, 1)) {
    status = RefuseLockedGuideLayer(page);
    int32_t onSection = 0, index = 0;
    if (status == 0) status = guides.FindSectionAtPoint(&event.point, &onSection, &index);
    if (status == 0 && onSection != 0 && RunColumnGuidesDialog(index) == 0) status = kStatusCancelled;
  }
  if (status == 0)
    undo.SetUndoText(ModuleText(kStrUndoSectionChanges).c_str(), ModuleText(kStrRedoSectionChanges).c_str());
  ShowFailure(undo.EndUndoGroup(status), kStrChangeSection);
  return 1;
}

int32_t CursorAt(const FixedPoint& point) {
  GuideService& guides = *Services().guide;
  const PageRef page = Services().page->GetCurrentPage();
  int32_t onSection = 0, index = 0;
  if (!PageHasSections(page, 1) || guides.FindSectionAtPoint(&point, &onSection, &index) != 0 || onSection == 0)
    return kCursorSectionTool;
  Matrix matrix{};
  const bool swapped = SwapsAxes(TransformState(&matrix));
  int32_t onHandle = 0, onEdge = 0;
  SectionHandleHit handle{};
  guides.FindSectionHandleAtPoint(&point, &onHandle, &handle);
  if (onHandle != 0) {
    if (handle.handle >= kHandleTopLeft) return kCursorResizeCorner;
    const bool down = handle.handle == kHandleTop || handle.handle == kHandleBottom;
    return down != swapped ? kCursorResizeDown : kCursorResizeAcross;
  }
  ColumnEdgeHit edge{};
  guides.FindColumnEdgeAtPoint(&point, &onEdge, &edge);
  if (onEdge == 0) return kCursorSectionTool;
  int32_t vertical = 0;
  guides.GetSectionVertical(page, edge.section, &vertical);
  return (vertical != 0) != swapped ? kCursorColumnDown : kCursorColumnAcross;
}

void ShowToolStatus() {
  Host().SetStatusText(ModuleText(kStrSectionToolText).c_str(), 1, 1);
  Host().SetStatusText("", 2, 1);
}

int32_t ToolName(ToolNameRecord& record) {
  const std::string name = ModuleText(kStrSectionToolText);
  if (record.buffer != nullptr && int32_t(name.size()) < record.size) {
    std::memcpy(record.buffer, name.c_str(), name.size() + 1);
    record.given = 1;
  }
  return 1;
}

const MessageTable kSectionToolEvents = MessageTable{}
                                            .On<TM_TOOL_SET_CURSOR, ToolMouseEvent>([](const ToolMouseEvent& event) {
                                              Host().SetStandardCursor(CursorAt(event.point));
                                              ShowToolStatus();
                                              return 1;
                                            })
                                            .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>(&MouseDown)
                                            .On<TM_TOOL_DOUBLE_CLICK, ToolMouseEvent>(&DoubleClick)
                                            .On<TM_TOOL_SHOW_TIP>([] {
                                              Host().SetStatusText(ModuleText(kStrSectionToolText).c_str(), 3, 1);
                                              return 1;
                                            })
                                            .On<TM_TOOL_STATUS>([] {
                                              ShowToolStatus();
                                              return 1;
                                            })
                                            .On<TM_TOOL_GET_NAME>(&ToolName);

int32_t SectionToolProc(PaletteTool*, uint32_t code, void* data) { return kSectionToolEvents.Dispatch(code, data); }

}  // namespace

PaletteTool* RegisterSectionTool(int16_t toolId) {
  return Host().RegisterPaletteTool(0, 0, kSectionToolBitmap, 0, toolId, kSectionToolCode, kTextToolGroup, 0,
                                    Guarded<&SectionToolProc>);
}

}  // namespace lm::guides

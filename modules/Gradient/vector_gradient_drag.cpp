#include "vector_gradient_drag.h"

#include <algorithm>
#include <optional>

#include "fill_descriptor.h"
#include "gradient_editor.h"
#include "gradient_geometry.h"
#include "gradient_objects.h"
#include "gradient_selection.h"
#include "gradient_state.h"
#include "sdk/sdk.h"
#include "sdk/services/group_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr int32_t kHostStrNotForSelection = 10040, kHostStrOk = 10004;

// A leaf's box as the gradient spreads over it; a text's frame and lines are
// narrowed across to its lines.
std::optional<FixedRect> LeafBox(ObjectRef object) {
  FixedRect box{}, lines{};
  if (Host().GetTextObjectBounds(object, &box) != 0) return std::nullopt;
  if (Host().GetObjectKind(object) == kObjectText && Host().GetTextBounds(object, &lines) == 0) {
    box.top = std::min(box.top, lines.top), box.bottom = std::max(box.bottom, lines.bottom);
    box.left = std::max(box.left, lines.left), box.right = std::min(box.right, lines.right);
  }
  return box;
}

// Groups count by their members, at any depth.
void AddToUnion(ObjectRef object, std::optional<FixedRect>& all) {
  if (Host().GetObjectKind(object) == kObjectGroup) {
    GroupService& groups = *Services().group;
    for (int32_t i = 1, count = groups.GetChildCount(object); i <= count; ++i)
      AddToUnion(groups.GetChild(object, i), all);
    return;
  }
  const std::optional<FixedRect> box = LeafBox(object);
  if (!box) return;
  if (!all) {
    all = box;
    return;
  }
  all->top = std::min(all->top, box->top), all->left = std::min(all->left, box->left);
  all->bottom = std::max(all->bottom, box->bottom), all->right = std::max(all->right, box->right);
}

std::optional<FixedRect> UnionOfSelection() {
  SelectionService& selection = *Services().selection;
  std::optional<FixedRect> all;
  for (int32_t i = 1; i <= selection.GetSelectionCount(); ++i) AddToUnion(selection.GetSelectedObject(i), all);
  return all;
}

// The pointer's path until the button is let go; where it was let go.
FixedPoint TrackDragEnd(FixedPoint from) {
  FixedPoint p = from;
  while (Host().IsMouseButtonDown() != 0) Host().GetMousePosition(&p, 0);
  Host().GetMousePosition(&p, 0);
  return p;
}

// The union box placed in the object's own box.
FillGeometry LayoutInUnion(const FixedRect& all, const FixedRect& box) {
  FillGeometry g{};
  const Fixed h = all.bottom - all.top, w = all.right - all.left;
  g.g[0] = g.g[6] = all.top - box.top;
  g.g[1] = g.g[7] = all.left - box.left;
  g.g[2] = box.bottom - box.top, g.g[3] = box.right - box.left;
  g.g[4] = g.g[8] = h;
  g.g[5] = g.g[9] = w;
  return g;
}

}  // namespace

void SetGradientGeometryFromDrag(GradientInk& ink, FixedPoint a, FixedPoint b, const FixedRect& box) {
  GradientInkHeader& d = ink.header;
  Fixed w = std::abs(box.right - box.left) + 1, h = std::abs(box.bottom - box.top) + 1;
  if (d.kind == kGradientRadial || d.kind == kGradientSpiral) {
    if (h < w) {
      a.v += (w - h) / 2, b.v += (w - h) / 2;
      h = w;
    } else {
      a.h += (h - w) / 2, b.h += (h - w) / 2;
      w = h;
    }
  } else if (d.kind == kGradientShape || d.kind == kGradientRectangular || d.kind == kGradientElliptical) {
    const FixedPoint lo{std::min(a.v, b.v), std::min(a.h, b.h)}, hi{std::max(a.v, b.v), std::max(a.h, b.h)};
    a = lo, b = hi;
  }
  d.startPoint = {Host().FixedDiv(a.v, h), Host().FixedDiv(a.h, w)};
  d.endPoint = {Host().FixedDiv(b.v, h), Host().FixedDiv(b.h, w)};
  // The editor's points follow, in percent.
  d.editStartPoint = {d.startPoint.v * 100, d.startPoint.h * 100};
  d.editEndPoint = {d.endPoint.v * 100, d.endPoint.h * 100};
  d.flags |= kGradientEditorPoints;
}

namespace {

// The current gradient on every selected object, placed in the union box
// `all`, one undo step.
int32_t LayCurrentGradient(const FixedRect& all, int32_t target) {
  SelectionService& selection = *Services().selection;
  UndoService& undo = *Services().undo;
  if (const int32_t opened = undo.BeginUndoGroup()) return opened;
  InkRef shared = 0;
  int32_t status = 0;
  for (int32_t i = 1; i <= selection.GetSelectionCount() && status == 0; ++i) {
    const ObjectRef object = selection.GetSelectedObject(i);
    const std::optional<FixedRect> box = ObjectBounds(object);
    if (!box || Host().IsObjectLocked(object) != 0) continue;
    status = ApplyCurrentGradientToObject(object, &shared, target);
    const FillGeometry layout = LayoutInUnion(all, *box);
    if (status == 0)
      status = target == kInkTargetPen ? Host().SetObjectPenGradient(object, &layout)
                                       : Host().SetObjectFillGradient(object, &layout);
  }
  if (shared != 0) Host().DropInkReference(shared);
  if (status == 0) undo.SetUndoText("Undo Vector Gradient", "Redo Vector Gradient");
  return undo.EndUndoGroup(status);
}

}  // namespace

int32_t DragGradientOverSelection(FixedPoint from) {
  SelectionService& selection = *Services().selection;
  if (selection.GetSelectionCount() < 1) return 0;
  if (!SelectionTakesGradientTool()) {
    ToolString message, ok;
    Host().ShowAlert(message.FromResource(kHostStrNotForSelection), ok.FromResource(kHostStrOk), ToolString(""),
                     ToolString(""));
    return 0;
  }
  const FixedPoint to = TrackDragEnd(from);
  // A press without a drag lays nothing.
  if (to == from) return 0;
  const std::optional<FixedRect> all = UnionOfSelection();
  std::optional<GradientInk> ink = CurrentGradientInk();
  if (!all || !ink) return kResultRefused;
  SetGradientGeometryFromDrag(*ink, {from.v - all->top, from.h - all->left}, {to.v - all->top, to.h - all->left}, *all);
  if (!StoreCurrentGradient(*ink)) return kResultOutOfMemory;
  const int32_t target = Host().GetInkPaletteTarget(0);
  const int32_t status = LayCurrentGradient(*all, target);
  if (status == 0) RecordGradientStep(kVectorGradientStep, *ink, State().currentGradientName.c_str(), target);
  return status;
}

int32_t LayGradientOverSelection(const GradientInk& ink, const std::string& name, int32_t target) {
  if (Services().selection->GetSelectionCount() < 1 || !SelectionTakesGradientTool()) return kResultRefused;
  const std::optional<FixedRect> all = UnionOfSelection();
  if (!all) return kResultRefused;
  GradientInk current = ink;
  if (!StoreCurrentGradient(current)) return kResultOutOfMemory;
  State().currentGradientName = name;
  return LayCurrentGradient(*all, target);
}

}  // namespace lm::gradient

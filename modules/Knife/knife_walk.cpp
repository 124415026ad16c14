#include "knife_walk.h"

#include <algorithm>
#include <vector>

#include "knife_cut.h"
#include "knife_outline.h"
#include "knife_tool.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/group_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::knife {
namespace {

constexpr int32_t kStrHostOk = 10004;
constexpr int32_t kRefusalTexts[] = {17520, 17514, 17513, 17512, 17515, 17518};

// The object's bounds as drawn: through its own transformation.
FixedRect DrawnBounds(ObjectRef object) {
  FixedRect r{};
  Host().GetObjectBounds(object, &r);
  Matrix m = kIdentityMatrix;
  if (Services().transform->GetObjectTransform(object, &m) != 0) Host().TransformRect(&r, &m);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  if (r.left > r.right) std::swap(r.left, r.right);
  return r;
}

// Touching edges count as meeting.
bool Meet(const FixedRect& a, const FixedRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

std::vector<ObjectRef> Members(ObjectRef group) {
  std::vector<ObjectRef> members;
  GroupService& groups = *Services().group;
  const int32_t count = groups.GetChildCount(group);
  for (int32_t i = 1; i <= count; ++i) members.push_back(groups.GetChild(group, i));
  return members;
}

}  // namespace

void ShowKnifeAlert(int32_t id) {
  ToolString text;
  text.FromResource(id);
  ToolString ok;
  ok.FromResource(kStrHostOk);
  Host().ShowAlert(text, ok, ToolString(nullptr), ToolString(nullptr));
}

void ShowKnifeStop(int32_t id) {
  ToolString text;
  text.FromResource(id);
  ToolString ok;
  ok.FromResource(kStrHostOk);
  Host().ShowAlertOfKind(text, ok, ToolString(nullptr), ToolString(nullptr), kAlertStop);
}

bool KnifeWalk::Refuse(Refusal refusal) {
  if (!shown_[refusal]) {
    shown_[refusal] = true;
    ShowKnifeAlert(kRefusalTexts[refusal]);
  }
  return false;
}

bool KnifeWalk::Cuttable(ObjectRef object, const ObjectPosition* position, const PaintObjectSuite* paint) {
  const int32_t kind = Host().GetObjectKind(object);
  if (kind == kObjectPlugin) {
    const uint32_t owner = uint32_t(Host().GetObjectField(object, kFieldOwner));
    if (owner == FourCC("OLnk")) return Refuse(kSmartLine);
    if (owner == FourCC("MACO")) return Refuse(kMacro);
    if (owner == FourCC("DIMN")) return Refuse(kDimension);
    if (owner == FourCC("#Gde")) return false;
  }
  if ((Host().GetObjectFlags(object) & kObjectLocked) != 0) return Refuse(kLocked);
  if (position != nullptr && Services().page->IsLayerEditable(position->layer) == 0) return Refuse(kLocked);
  if (kind == kObjectText) return Refuse(kText);
  int32_t isPaint = 0;
  if (paint != nullptr && paint->IsPaintObject(object, &isPaint) != 0) return false;
  if (isPaint != 0 || kind == kObjectPaint) return Refuse(kImage);
  return true;
}

bool KnifeWalk::SaidNothingCutNothing() const {
  if (cutCount_ != 0) return false;
  for (bool shown : shown_) {
    if (shown) return false;
  }
  return true;
}

int32_t KnifeWalk::CutCandidate(ObjectRef object, const ObjectPosition* position, ObjectRef group,
                                const FixedRect& bounds, const KnifePath& knife) {
  if (!Meet(DrawnBounds(object), bounds)) return 0;
  if (!Cuttable(object, position, paint_)) return 0;
  switch (Host().GetObjectKind(object)) {
    case kObjectGroup: {
      int32_t status = 0;
      for (ObjectRef member : Members(object)) {
        status = CutCandidate(member, nullptr, object, bounds, knife);
        if (status != 0) break;
      }
      return status;
    }
    case kObjectPlugin: return CutExpansion(object, position, group, bounds, knife);
    default: {
      bool replaced = false;
      const int32_t status = CutObject(object, knife, position, group, &replaced);
      if (replaced) ++cutCount_;
      return status;
    }
  }
}

int32_t KnifeWalk::CutExpansion(ObjectRef plugin, const ObjectPosition* position, ObjectRef group,
                                const FixedRect& bounds, const KnifePath& knife) {
  ObjectRef expansion = -1;
  if (Host().ExpandPluginObject(plugin, &expansion) != 0 || expansion == -1) return 0;
  ObjectService& objects = *Services().object;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) {
    objects.DisposeObject(expansion);
    return status;
  }
  if (group != -1) {
    status = Services().group->InsertChildAt(group, expansion, IndexInGroup(group, plugin));
  } else if (position != nullptr) {
    status = Services().page->InsertObjectAt(position, expansion);
  } else {
    status = Services().page->PlaceObjectAt(nullptr, expansion);
  }
  if (status == 0) status = objects.DeleteObject(plugin);
  const int32_t cutBefore = cutCount_;
  if (status == 0) status = CutCandidate(expansion, position, group, bounds, knife);
  // Nothing cut: the plug-in object comes back in place of its expansion.
  const bool cut = status == 0 && cutCount_ > cutBefore;
  const int32_t ended = undo.EndUndoGroup(cut || status != 0 ? status : kQuietStatus);
  if (!cut) objects.DisposeObject(expansion);
  return cut || status != 0 ? ended : 0;
}

int32_t KnifeWalk::CutLayerObjects(const KnifePath& knife, const FixedRect& bounds) {
  HeldSuite<PaintObjectSuite> paint(kPaintObjectSuiteName, 1);
  if (!paint) return paint.status() != 0 ? paint.status() : kResultRefused;
  paint_ = paint.get();
  PageService& pages = *Services().page;
  const LayerRef layer = pages.GetCurrentLayer();
  int32_t status = 0;
  for (int32_t index = pages.GetObjectCount(layer); index >= 1 && status == 0; --index) {
    const ObjectRef object = pages.GetObjectByIndex(layer, index);
    const ObjectPosition position{layer, index, 0};
    status = CutCandidate(object, &position, -1, bounds, knife);
  }
  paint_ = nullptr;
  return status;
}

int32_t KnifeWalk::CutSelectedObjects(const KnifePath& knife, const FixedRect& bounds) {
  HeldSuite<PaintObjectSuite> paint(kPaintObjectSuiteName, 1);
  if (!paint) return paint.status() != 0 ? paint.status() : kResultRefused;
  paint_ = paint.get();
  SelectionService& selection = *Services().selection;
  selection.UpdateSelection();
  ObjectList* list = nullptr;
  int32_t status = selection.GetSelectionList(&list);
  if (status == 0 && list != nullptr) {
    PageService& pages = *Services().page;
    const int32_t count = selection.GetListCount(list);
    for (int32_t i = 1; i <= count && status == 0; ++i) {
      const ObjectRef object = selection.GetListItem(list, i);
      ObjectPosition position{};
      // A member of a group is found at its group's place, which is not its own.
      const bool found = pages.FindObjectLayer(pages.GetCurrentPage(), object, &position) != 0 &&
                         pages.GetObjectByIndex(position.layer, position.index) == object;
      status = CutCandidate(object, found ? &position : nullptr, -1, bounds, knife);
    }
  }
  if (list != nullptr) selection.DisposeObjectList(list);
  paint_ = nullptr;
  return status;
}

int32_t CutAlongObject(ObjectRef object) {
  Services().selection->DeselectObject(object);
  KnifePath knife{};
  int32_t status = Host().GetObjectBezierPath(object, nullptr, 1, &knife);
  if (status != 0) return status;
  FixedRect bounds{};
  status = Services().object->GetObjectRect(object, &bounds);
  if (status == 0) status = KnifeWalk().CutSelectedObjects(knife, bounds);
  FreeKnifePath(knife);
  return status;
}

}  // namespace lm::knife

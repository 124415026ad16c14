#include "bind_to_path.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "blend_actions.h"
#include "blend_state.h"
#include "outlines.h"
#include "sdk/fourcc.h"
#include "sdk/path_records.h"
#include "sdk/procs/paths_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

enum BindString : int32_t {
  kStrTops = 1116,
  kStrCenters = 1117,
  kStrBottom = 1118,
  kStrBindTitle = 1120,
  kStrBindName = 1237,
  kStrBindOperation = 1238,
  kStrInvalidSelection = 1239,
  kStrNotAPath = 1240,
  kStrUndoBind = 1241,
  kStrRedoBind = 1242,
  kStrNoLength = 1243,
};

constexpr uint32_t kHeaderFlagNotBindable = 0x2000;
constexpr uint32_t kFieldOwnerCode = 32;
constexpr int16_t kUndoStateKeep = 30;
constexpr int16_t kErrorBind = -1;
// Radians to degrees in 16.16.
constexpr Fixed kDegreesPerRadian = 0x394BB8;
constexpr Fixed kPi = 0x32440;
constexpr Fixed kHalfPi = 0x19220;
constexpr Fixed kThreeHalvesPi = 0x4B660;
// Differences below this many 16.16 units count as none.
constexpr Fixed kLevel = 255;
// A point lies on a segment when nearer than this.
constexpr Fixed kOnSegment = 0xFFFF;

BindToPathSettings gSettings;
uint16_t gFirstUse = 1;

// The placed objects, the path and its outline for one run.
struct BindJob {
  ObjectRef path = kNoObject;
  const FixedPoint* points = nullptr;
  int32_t pointCount = 0;
  std::vector<ObjectRef> objects;
};

DocumentService& Documents() { return *Services().document; }

void CopyText(char out[256], const char* text) {
  std::strncpy(out, text, 255);
  out[255] = '\0';
}

bool IsBindableObject(ObjectRef object) {
  if ((Host().GetObjectFlags(object) & kHeaderFlagNotBindable) != 0) return false;
  const auto owner = uint32_t(Host().GetObjectField(object, kFieldOwnerCode));
  if (owner == FourCC("Edit") || owner == FourCC("QD3D")) return false;
  const int32_t kind = Host().GetObjectKind(object);
  if (kind == kObjectGroup || kind == kObjectComposite) {
    const int32_t n = Host().CountMemberObjects(object);
    for (int32_t i = 0; i < n; ++i) {
      if (!IsBindableObject(Host().GetMemberObject(object, i))) return false;
    }
  }
  return true;
}

int32_t LayerIndexOf(ObjectRef object) {
  ObjectPosition at{};
  PageService& pages = *Services().page;
  return pages.FindObjectLayer(pages.GetCurrentPage(), object, &at) != 0 ? at.index : -1;
}

void RedrawObjectNow(ObjectRef object, int32_t flag) {
  const int32_t previous = Documents().SetRedrawEnabled(1);
  Host().InvalidateObject(object, flag);
  Documents().SetRedrawEnabled(previous);
}

// Takes the object's own transformation off while keeping its centre where
// it was drawn.
void RemoveObjectTransform(ObjectRef object) {
  TransformService& transforms = *Services().transform;
  Matrix m{};
  if (transforms.GetObjectTransform(object, &m) == 0) return;
  RedrawObjectNow(object, 1);
  FixedRect old{};
  Host().GetObjectBounds(object, &old);
  transforms.SetObjectTransform(object, nullptr);
  Host().RecalcObjectBounds(object, 0);
  FixedRect now{};
  Host().GetObjectBounds(object, &now);
  FixedPoint c{old.top + (old.bottom - old.top) / 2, old.left + (old.right - old.left) / 2};
  Host().UntransformFixedPoint(&c, &m);
  Host().OffsetObject(object, c.h - (now.right - now.left) / 2 - now.left, c.v - (now.bottom - now.top) / 2 - now.top);
  RedrawObjectNow(object, 1);
}

// The segment of the path that the point lies on, and where along it.
bool FindSegmentAtPoint(const BindJob& job, const FixedPoint& point, FixedPoint segment[4], Fixed* t) {
  for (int32_t s = 0; s + 3 < job.pointCount; s += 4) {
    if (std::abs(Host().SegmentDistance(job.points + s, &point, t)) < kOnSegment) {
      std::copy(job.points + s, job.points + s + 4, segment);
      return true;
    }
  }
  return false;
}

int32_t PlaceOnPath(const FixedPoint* point, int32_t index, int32_t, void* data) {
  // The point walk's data is the job this file passed in.
  auto* job = static_cast<BindJob*>(data);
  if (job == nullptr || point == nullptr || index < 0 || size_t(index) >= job->objects.size()) return 0;
  const ObjectRef object = job->objects[size_t(index)];
  Fixed angle = 0;
  RemoveObjectTransform(object);
  FixedPoint segment[4];
  Fixed t = 0;
  if (FindSegmentAtPoint(*job, *point, segment, &t)) {
    FixedPoint pieces[8];
    Host().SplitBezierSegment(segment, t, pieces);
    angle = PathDirectionAngle(pieces, pieces + 4, segment);
  }
  FixedRect box{};
  Host().GetObjectBounds(object, &box);
  FixedPoint anchor{};
  anchor.h = box.left + (box.right - box.left) / 2;
  anchor.v = gSettings.alignment == kAlignBottom    ? box.bottom
             : gSettings.alignment == kAlignCenters ? box.top + (box.bottom - box.top) / 2
                                                    : box.top;
  FixedPoint target = *point;
  if (angle != 0 && gSettings.rotate != 0) {
    Host().RotateObject(object, Host().FixedMul(angle, kDegreesPerRadian), &anchor);
    // A shape the host turns by a transformation of its own moves in the
    // transformation's terms.
    Matrix m{};
    if (Services().transform->GetObjectTransform(object, &m) != 0) {
      Host().UntransformFixedPoint(&anchor, &m);
      Host().UntransformFixedPoint(&target, &m);
    }
  }
  Host().OffsetObject(object, target.h - anchor.h, target.v - anchor.v);
  return 1;
}

// Copies of the object in a new group that takes the object's place; the
// group, or -1 when it could not be made.
ObjectRef GroupOfCopies(ObjectRef objects, int32_t copies) {
  const ObjectRef group = Host().NewObject();
  if (group == kNoObject) return kNoObject;
  if (Host().MakeObjectOfKind(kObjectGroup, group) != 0) {
    Host().DisposeObject(group);
    return kNoObject;
  }
  for (int32_t i = 0; i < copies; ++i) {
    const ObjectRef copy = Host().DuplicateObject(objects);
    if (copy != kNoObject) Host().AppendChildObject(group, copy);
  }
  PageService& pages = *Services().page;
  ObjectPosition at{};
  if (pages.FindObjectLayer(0, objects, &at) != 0) {
    pages.InsertObjectAt(&at, group);
  } else {
    pages.PlaceObjectAt(nullptr, group);
  }
  Host().SaveUndoStateForObject(kUndoStateObjectMade, group);
  Services().object->DeleteObject(objects);
  Services().action->SetActionObject(1, reinterpret_cast<void*>(uintptr_t(group)));
  return group;
}

void Members(ObjectRef group, std::vector<ObjectRef>& out) {
  out.clear();
  const int32_t n = Host().CountMemberObjects(group);
  for (int32_t i = 0; i < n; ++i) out.push_back(Host().GetMemberObject(group, i));
}

int16_t SaveObjectForUndo(ObjectRef object) {
  SelectionService& selection = *Services().selection;
  ObjectList* list = selection.NewObjectList();
  if (list == nullptr) return kErrorNoMemory;
  selection.AddToSelectionList(list, object);
  const int32_t status = Host().SaveUndoState(kUndoStateKeep, list);
  selection.DisposeObjectList(list);
  return int16_t(status);
}

int32_t BindDialogProc(DialogWindow* dialog, int32_t item, uint32_t event, void*) {
  if (event == TM_DIALOG_INIT) {
    EditItemSetup copies{};
    copies.minimum = Host().DoubleToFixed(1.0);
    copies.maximum = Host().DoubleToFixed(double(kMostCopies));
    copies.step = Host().DoubleToFixed(1.0);
    copies.kind = 2;
    copies.decimals = 0;
    copies.itemId = int16_t(kCopiesItem);
    Host().InitEditItem(dialog, &copies);
    Host().InitCheckBoxItem(dialog, kRotateItem);
    MenuHandle menu = Host().NewMenu("BLND", 0, 0);
    for (int32_t id : {kStrTops, kStrCenters, kStrBottom}) {
      Host().InsertItemIntoMenu(menu, Host().NewMenuItem(ToolString().FromResource(id).Text(), 0, 0), 0);
    }
    ItemSource source{};
    source.menu = menu;
    source.ownsMenu = 1;
    source.itemId = kAlignItem;
    Host().InitPopupItem(dialog, kAlignItem, &source);
    Host().SetDialogItemValue(dialog, kRotateItem, double(gSettings.rotate));
    Host().SetDialogItemValue(dialog, kAlignItem, double(gSettings.alignment));
    Host().SetDialogItemValue(dialog, kCopiesItem, double(gSettings.copies));
    return 1;
  }
  if (event == TM_DIALOG_ITEM_HIT && item == 1) {
    gSettings.rotate = int32_t(Host().GetDialogItemValue(dialog, kRotateItem));
    gSettings.alignment = int32_t(Host().GetDialogItemValue(dialog, kAlignItem));
    gSettings.copies = std::clamp(int32_t(Host().GetDialogItemValue(dialog, kCopiesItem)), 1, kMostCopies);
  }
  return 0;
}

}  // namespace

Fixed PathDirectionAngle(const FixedPoint* before, const FixedPoint* after, const FixedPoint* p) {
  // The control points on either side of the split lie on the tangent there.
  FixedPoint a = before[2];
  FixedPoint b = after[1];
  auto level = [](Fixed x, Fixed y) { return std::abs(int64_t(x) - int64_t(y)) < kLevel; };
  if (level(b.v, a.v) && level(b.h, a.h)) {
    if (level(p[0].h, p[1].h) || level(p[0].v, p[1].v)) {
      b = p[2];
    } else {
      a = p[1];
    }
  }
  Fixed angle = 0;
  if (level(b.v, a.v)) {
    if (p[0].v == p[1].v && p[2].v == p[3].v && p[0].v == p[3].v) {
      angle = p[0].h < p[3].h ? 0 : kPi;
    } else {
      angle = p[0].v < a.v || p[3].v < a.v ? kPi : 0;
    }
  } else if (level(b.h, a.h)) {
    if (p[0].h == p[1].h && p[2].h == p[3].h && p[0].h == p[3].h) {
      angle = p[0].v < p[3].v ? kHalfPi : kThreeHalvesPi;
    } else {
      angle = a.h < p[0].h || a.h < p[3].h ? kThreeHalvesPi : kHalfPi;
    }
  } else {
    angle = Host().FixedAtan2(b.h - a.h, b.v - a.v);
  }
  return -angle;
}

uint8_t IsPathCandidate(ObjectRef object) { return IsOutlineKind(Host().GetObjectKind(object)) ? 1 : 0; }

uint8_t GetBindSelection(ObjectRef* objects, ObjectRef* path) {
  if (Host().CountSelectedObjects() != 2) return 0;
  ObjectRef a = Host().GetMemberObject(kSelectionContainer, 0);
  ObjectRef b = Host().GetMemberObject(kSelectionContainer, 1);
  if (!IsBindableObject(a) || !IsBindableObject(b)) return 0;
  if (Host().GetObjectKind(a) != kObjectGroup) std::swap(a, b);
  if (Host().GetObjectKind(a) == kObjectGroup && Host().GetObjectKind(b) != kObjectGroup) {
    *objects = a;
    *path = b;
    return 1;
  }
  // The one in front is placed, the one behind is the path, unless only the
  // front one can be a path.
  if (LayerIndexOf(a) < LayerIndexOf(b)) std::swap(a, b);
  if (IsPathCandidate(b) == 0) std::swap(a, b);
  if (IsPathCandidate(b) == 0) return 0;
  *objects = a;
  *path = b;
  return 1;
}

void BindMenuEnable(MenuHandle item) {
  ObjectRef objects = kNoObject;
  ObjectRef path = kNoObject;
  if (GetBindSelection(&objects, &path) != 0) {
    Host().SetMenuItemEnabled(item, 1);
  } else {
    Host().DisableMenuItem(item);
  }
}

bool IsBindBlocked() { return Host().IsOperationBlocked(ToolString().FromResource(kStrBindName)) != 0; }

void BindToPathCommand(MenuHandle item) {
  ObjectRef objects = kNoObject;
  ObjectRef path = kNoObject;
  char errorText[256] = {};
  if (GetBindSelection(&objects, &path) == 0) {
    Host().ShowErrorAlert(0, ToolString().FromResource(kStrBindOperation),
                          ToolString().FromResource(kStrInvalidSelection));
    if (item != nullptr) Host().DisableMenuItem(item);
    return;
  }
  if (IsBindBlocked()) {
    if (item != nullptr) Host().DisableMenuItem(item);
    return;
  }
  const int16_t err = BindToPathWithDialog(objects, path, errorText);
  if (err == 0) {
    PerformBindToPathSettingsAction(gSettings, kActionContextRecordOnly);
  } else {
    Host().ShowErrorAlert(err, ToolString().FromResource(kStrBindOperation),
                          errorText[0] != '\0' ? ToolString(errorText) : ToolString());
  }
}

int16_t BindToPathWithDialog(ObjectRef objects, ObjectRef path, char errorText[256]) {
  if (gFirstUse != 0) {
    gFirstUse = 0;
    gSettings = BindToPathSettings{};
  }
  if (RunBindDialog() == 0) return 0;
  return BindObjectsToPath(objects, path, errorText);
}

uint8_t RunBindDialog() {
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = int16_t(kBindDialog);
  record.proc = Guarded<&BindDialogProc>;
  CopyFixedText(record.title, 30, ToolString().FromResource(kStrBindTitle).Text());
  record.placement1 = 1;
  record.sizes[0] = 3000;
  record.sizes[1] = 180;
  record.sizes[2] = 3000;
  record.sizes[3] = 180;
  record.flags[2] = 1;
  return Host().RunModalDialog(&record) != 0 ? 1 : 0;
}

int16_t BindObjectsToPath(ObjectRef objects, ObjectRef path, char errorText[256]) {
  if (gSettings.copies < 1 || gSettings.copies > kMostCopies) return kErrorBind;
  const bool isGroup = Host().GetObjectKind(objects) == kObjectGroup;
  const int32_t redraw = Documents().SetRedrawEnabled(0);
  int16_t err = 0;
  MemBlock pathData = Host().ConvertObjectToPath(path, 1);
  const FixedPoint* points = pathData != nullptr ? PointBlockPoints(pathData) : nullptr;
  const int32_t pointCount = pathData != nullptr ? PointBlockCount(pathData) : 0;
  if (pathData == nullptr) {
    err = kErrorBind;
    CopyText(errorText, ToolString().FromResource(kStrNotAPath).Text());
  } else if (Host().BezierPathLength(points, pointCount) <= 0) {
    // A path of one point has nowhere to spread the objects along.
    err = kErrorBind;
    CopyText(errorText, ToolString().FromResource(kStrNoLength).Text());
  } else {
    BindJob job;
    job.path = path;
    job.points = points;
    job.pointCount = pointCount;
    if (isGroup) {
      Members(objects, job.objects);
    } else {
      job.objects.push_back(objects);
    }
    RedrawObjectNow(objects, 1);
    const bool closed = IsPathClosed(pathData);
    UndoService& undo = *Services().undo;
    err = int16_t(undo.BeginUndoGroup());
    if (err == 0) {
      if (!isGroup || gSettings.copies != 1) {
        const ObjectRef group = GroupOfCopies(objects, gSettings.copies);
        if (group == kNoObject) {
          err = kErrorNoMemory;
        } else {
          objects = group;
          Members(objects, job.objects);
        }
      }
      if (err == 0) err = SaveObjectForUndo(objects);
      if (err == 0) {
        RemoveObjectTransform(objects);
        Host().DistributeAlongPath(points, pointCount, int32_t(job.objects.size()), &PlaceOnPath, &job, 0, 1.0,
                                   closed ? kDistributeClosed : kDistributeOpen);
        Host().RecalcObjectBounds(objects, 1);
        RedrawObjectNow(objects, 1);
        undo.SetUndoText(ToolString().FromResource(kStrUndoBind).Text(),
                         ToolString().FromResource(kStrRedoBind).Text());
      }
      // A failure midway takes the half-made copies back with the group.
      err = int16_t(undo.EndUndoGroup(err));
    }
  }
  if (pathData != nullptr) Host().FreeMemBlock(pathData);
  Documents().SetRedrawEnabled(redraw);
  return err;
}

void LoadBindSettings(BindToPathSettings& out) { out = gSettings; }

void StoreBindSettings(const BindToPathSettings& in) { gSettings = in; }

void SetBindFirstUse(uint16_t flag) { gFirstUse = flag; }

bool IsOutlineKind(int32_t kind) {
  switch (kind) {
    case kObjectLine:
    case kObjectRect:
    case kObjectRoundRect:
    case kObjectOval:
    case kObjectArc:
    case kObjectPolygon:
    case kObjectBezier: return true;
    default: return false;
  }
}

}  // namespace lm::morphsteps

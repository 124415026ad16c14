#include "apply_extrusion.h"

#include <vector>

#include "edit_mode.h"
#include "eligibility.h"
#include "extrude_palette.h"
#include "extrude_undo.h"
#include "module_state.h"
#include "outline_polygons.h"
#include "record_access.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "shell/not_available.h"
#include "sweep_radius.h"
#include "text_capture.h"

namespace lm::extrude {
namespace {

void ShowTextAlert(int32_t id) { ShowAlertText(ToolString().FromResource(id).Text()); }

// The owner's copy to flatten; it is never placed in the document.
ObjectRef MakeWorkingCopy(ObjectRef object) { return Host().DuplicateObject(object); }

// Copies the settings' rotation into the new object's record and gives the
// object the frame that record projects to.
void OrientNewObject(ObjectRef result, const ExtrusionSettings& settings) {
  SetExtrusionOrientation(result, &settings.matrix);
  FitFrameToRecord(result);
}

void FinishExtrudedObject(ObjectRef result, const FixedRect* frame, ExtrusionSettings* settings) {
  ResetExtrusionView(result, frame, true);
  SetObjectExtrusionSettings(result, settings);
  FixedRect projected{};
  GetExtrusionFrame(result, &projected);
  Module().settingOwnFrame = true;
  Host().SetObjectFrame(result, &projected);
  Module().settingOwnFrame = false;
  FixedRect bounds{};
  Host().GetObjectBounds(result, &bounds);
  ResetExtrusionView(result, &bounds, true);
}

}  // namespace

void FitFrameToRecord(ObjectRef object) {
  FixedRect frame{};
  GetExtrusionFrame(object, &frame);
  Module().settingOwnFrame = true;
  Host().SetObjectFrame(object, &frame);
  Module().settingOwnFrame = false;
}

SweepParams RevolutionParamsFor(ExtrusionSettings* settings) {
  SweepParams params;
  params.axisRatio = 1.0;
  params.startAngle = 0.0;
  params.axisOrientation = 1;
  params.sweepSteps = 25;
  if (settings->type == kExtrudeSweep) {
    params.sweepAngle = settings->sweepAngle;
    params.fullTurn = settings->sweepAngle == 360.0 ? 1 : 0;
    // A whole turn swept is a circular extrusion.
    if (params.fullTurn) settings->type = kExtrudeCircular;
  } else {
    params.sweepAngle = 0.0;
    params.fullTurn = 1;
  }
  return params;
}

namespace {

// The extruded object made from `record`, framed by the source's bounds,
// unless an earlier step failed; the record is freed either way.
int16_t FinishOutlineExtrusion(ObjectRef work, void* record, int16_t error, ObjectRef* result) {
  if (error == 0) {
    FixedRect bounds{};
    Host().GetObjectBounds(work, &bounds);
    error = MakeExtrudedObject(result, work, &bounds, record);
  }
  FreeBlock(record);
  return error;
}

}  // namespace

int16_t ExtrudeOutlineObject(ObjectRef work, ObjectRef* result) {
  if (Host().GetObjectKind(work) == kObjectGroup) return -1;
  void* buffer = nullptr;
  const int32_t found = ObjToPolyPoints(work, &buffer, 0, false, Module().palette.working.smoothness);
  if (found != 0) return int16_t(found);
  void* record = nullptr;
  int16_t error = NewExtrusionRecord(&record);
  if (error == 0) {
    const int32_t count = BufferCount(buffer);
    if (!AddOutlinePart(&record, BufferPoints(buffer), 1, &count)) error = -1;
  }
  FreeBlock(buffer);
  return FinishOutlineExtrusion(work, record, error, result);
}

int16_t ExtrudeComposite(ObjectRef work, ObjectRef* result) {
  if (Host().GetObjectKind(work) != kObjectComposite) return -1;
  ContourPoints contours;
  int16_t error = CompositeToContours(work, &contours);
  if (error != 0) return error;
  void* record = nullptr;
  error = NewExtrusionRecord(&record);
  if (error == 0 && !AddOutlinePart(&record, static_cast<FixedPoint*>(contours.points), contours.contourCount,
                                    static_cast<const int32_t*>(contours.counts))) {
    error = -108;
  }
  FreeContourPoints(contours);
  return FinishOutlineExtrusion(work, record, error, result);
}

// The surface of revolution about the axis on the outline's right edge,
// where the sweep-radius editing would start; until that editing is there
// every Circular and Sweep extrusion is finished at once with that axis.
int16_t ExtrudeGroup(ObjectRef group, ObjectRef* result) {
  if (Host().GetObjectKind(group) != kObjectGroup) return 0;
  void* record = nullptr;
  if (NewExtrusionRecord(&record) != 0) return -1;
  FixedRect reference{};
  Host().GetObjectBounds(group, &reference);
  ApplyCaptureSize(record, reference);
  bool alive = true;
  int16_t error = 0;
  {
    PaintSuiteHold hold;
    if (hold.error() != 0) error = -108;
    const int32_t members = Host().CountMemberObjects(group);
    for (int32_t i = 0; error == 0 && alive && i < members; ++i) {
      const ObjectRef member = Host().GetMemberObject(group, i);
      int32_t isPaint = 0;
      if (hold.suite()->IsPaintObject(member, &isPaint) != 0 || isPaint != 0 || IsLeftAlone(member)) continue;
      if (Host().GetObjectKind(member) != kObjectComposite) {
        void* buffer = nullptr;
        alive = ObjToPolyPoints(member, &buffer, 0, false, 1.0) == 0;
        const int32_t count = alive ? BufferCount(buffer) : 0;
        alive = alive && AddCapturedPart(&record, BufferPoints(buffer), &count, 1, &reference);
        FreeBlock(buffer);
      } else {
        ContourPoints contours;
        alive = CompositeToContours(member, &contours) == 0 &&
                AddCapturedPart(&record, static_cast<FixedPoint*>(contours.points),
                                static_cast<const int32_t*>(contours.counts), contours.contourCount, &reference);
        FreeContourPoints(contours);
      }
    }
  }
  if (error == 0 && !alive) error = -1;
  if (error == 0) error = MakeObjectFromRecord(result, &reference, record);
  FreeBlock(record);
  return error;
}

int16_t ExtrudeObject(ObjectRef source, ObjectRef* result, ExtrusionSettings* settings, bool interactive) {
  const bool text = Host().GetObjectKind(source) == kObjectText;
  const ObjectRef work = text ? source : MakeWorkingCopy(source);
  if (work == kNoObject) return -1;
  const int32_t kind = Host().GetObjectKind(work);
  int16_t error = 0;
  if (settings->type == kExtrudeParallel) {
    switch (kind) {
      case kObjectText: error = ExtrudeText(work, result); break;
      case kObjectComposite: error = ExtrudeComposite(work, result); break;
      case kObjectGroup: error = ExtrudeGroup(work, result); break;
      default: error = ExtrudeOutlineObject(work, result);
    }
  } else if (settings->type == kExtrudeCircular || settings->type == kExtrudeSweep) {
    const bool composite = kind == kObjectComposite;
    if (kind == kObjectText || kind == kObjectGroup || composite || !CanFlattenObject(work)) {
      if (!text) Host().DisposeObject(work);
      ShowTextAlert(kind == kObjectText    ? kStrCircularText
                    : composite            ? kStrCircularComposite
                    : kind == kObjectGroup ? kStrCircularGroup
                                           : kStrCircularOther);
      return 0;
    }
    // The user places the axis first; the mode keeps the copy. Without the
    // user (a replayed step) the axis stays where it starts, as Return
    // keeps it, and the surface is made as the mode makes it.
    const SweepParams params = RevolutionParamsFor(settings);
    error = BeginSweepRadiusEdit(work, params, *settings, source);
    if (error == 0) {
      if (!interactive) FinishSweepRadiusEdit();
      return 0;
    }
  }
  if (!text) Host().DisposeObject(work);
  if (error == 0 && *result != kNoObject) OrientNewObject(*result, *settings);
  return error;
}

int16_t ReplaceWithExtrusion(ObjectRef source, ObjectRef result, ExtrusionSettings* settings, bool hadTransform,
                             const Matrix* transform, bool interactive) {
  UndoGroup group;
  if (!group.open()) return int16_t(group.status);
  TransformService& transforms = *Services().transform;
  if (result == kNoObject) {
    const int32_t status = hadTransform ? transforms.SetObjectTransform(source, transform) : 0;
    return int16_t(group.undo.EndUndoGroup(status));
  }
  SetUndoTexts(kStrUndoExtrude, kStrRedoExtrude);
  FixedRect frame{};
  Host().GetObjectBounds(source, &frame);
  Module().settingOwnFrame = true;
  Host().SetObjectFrame(result, &frame);
  Module().settingOwnFrame = false;
  FinishExtrudedObject(result, &frame, settings);
  int32_t status = 0;
  if (hadTransform) status = transforms.SetObjectTransform(result, transform);
  if (status == 0 && hadTransform) status = transforms.SetObjectTransform(source, transform);
  // The new object takes the source's place in its layer or group; the step
  // notes it as made, so that undo takes it away and gives the source back.
  ObjectPosition position{};
  PageService& pages = *Services().page;
  if (status == 0 && Host().SaveUndoStateForObject(kUndoStateObjectMade, result) != 1) status = -1;
  if (status == 0) status = pages.GetObjectPosition(source, &position);
  if (status == 0) status = pages.InsertObjectAt(&position, result);
  if (status == 0 && Host().SaveUndoStateForObject(kUndoStateObjectRemoved, source) != 1) status = -1;
  if (status == 0) {
    Host().BeginObjectChanges();
    Host().DisposeObject(source);
    Host().EndObjectChanges();
    Host().SelectOnly(result);
    // The user goes on to turn the new object in place, in the same step.
    if (interactive) {
      if (!PostEnterEditUndo(result)) status = -1;
      if (status == 0) EnterExtrudeEdit(result);
    }
  }
  if (status != 0) Host().DisposeObject(result);
  return int16_t(group.undo.EndUndoGroup(status));
}

int16_t ReapplyExtrusion(ObjectRef object, ExtrusionSettings* settings) {
  UndoGroup group;
  if (!group.open()) return int16_t(group.status);
  SetUndoTexts(kStrUndoApply, kStrRedoApply);
  // The step keeps the settings the object had; undo and redo trade them
  // with the object's.
  SettingsSnapshot before;
  GetExtrusionSettings(object, &before);
  SetObjectExtrusionSettings(object, settings);
  if (IsRecordInEdit(object)) Host().RecalcObjectBounds(object, 0);
  const int32_t status = PostSettingsUndo(object, before) ? 0 : -1;
  return int16_t(group.undo.EndUndoGroup(status));
}

int16_t ApplyExtrusion(ExtrusionSettings* settings, bool interactive, int32_t* refused) {
  PaintSuiteHold hold;
  if (hold.error() != 0) return int16_t(hold.error());
  const ObjectRef source = Module().palette.currentObject;
  if (source == kNoObject) return 0;
  const bool ok = CanExtrude(source, settings->type, true) != 0;
  if (refused != nullptr) *refused = ok ? 0 : 1;
  if (!ok) return 0;
  const InkRef fill = Host().GetObjectFillInk(source);
  if (fill != kNoInk && Host().GetInkType(fill) == kInkSolid) {
    if (const void* colour = Host().GetInkData(fill)) {
      settings->materialColorRecord = *static_cast<const ColorRecord*>(colour);
      settings->material.colour.SetFromColor(&settings->materialColorRecord);
    }
  }
  if (IsExtrudedObject(source)) return ReapplyExtrusion(source, settings);

  ObjectRef result = kNoObject;
  int16_t error = 0;
  bool hadTransform = false;
  Matrix transform{};
  int32_t isPaint = 0;
  error = int16_t(hold.suite()->IsPaintObject(source, &isPaint));
  if (error != 0) return error;
  if (isPaint == 0 && !IsLeftAlone(source)) {
    TransformService& transforms = *Services().transform;
    if (Host().GetObjectKind(source) == kObjectText && transforms.GetEffectiveTransform(source, &transform) != 0) {
      // Text is captured upright; the result gets the turn afterwards.
      Matrix identity{};
      Host().SetIdentityMatrix(&identity);
      hadTransform = transforms.SetObjectTransform(source, &identity) == 0;
    }
    error = ExtrudeObject(source, &result, settings, interactive);
  }
  if (error != 0) {
    if (hadTransform) Services().transform->SetObjectTransform(source, &transform);
    return error;
  }
  if (result == kNoObject && CurrentSweepRadiusEdit() != nullptr) {
    // Undoing the step while the axis is placed ends that.
    UndoGroup group;
    if (!group.open()) return int16_t(group.status);
    const bool posted = PostSweepCancelUndo();
    ToolString undoText;
    undoText.FromResource(kStrUndoExtrude);
    group.undo.SetUndoText(undoText.Text(), "");
    return int16_t(group.undo.EndUndoGroup(posted ? 0 : -1));
  }
  return ReplaceWithExtrusion(source, result, settings, hadTransform, &transform, interactive);
}

int32_t ExtrudeSelection(const MenuCommandRecord&) {
  OpenPalette();
  return 0;
}

}  // namespace lm::extrude

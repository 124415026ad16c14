#include "sweep_radius.h"

#include <algorithm>
#include <optional>

#include "apply_extrusion.h"
#include "edit_mode.h"
#include "extrude_ids.h"
#include "extrude_palette.h"
#include "extrude_undo.h"
#include "module_state.h"
#include "outline_polygons.h"
#include "platform/windows.h"
#include "record_access.h"
#include "sdk/draw_port.h"
#include "sdk/messages.h"
#include "sdk/procs/undo_types.h"
#include "sdk/services/page_service.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "view_pointer.h"

namespace lm::extrude {
namespace {

std::optional<SweepRadiusState> gSweep;

constexpr Fixed kAxisOverhang = 8 << 16;
constexpr Fixed kAxisGrip = 5 << 16;
constexpr uint32_t kAxisKeptTools[] = {FourCC("DROP"), FourCC("MAGN"), FourCC("HAND")};
constexpr uint32_t kAxisNotices[] = {TM_NOTIFY_DOCUMENT_CLOSING};

// The copy and the hook go with the document they were made for.
int32_t AxisNoticeProc(ProcRecord*, int32_t, uint32_t code, void*) {
  if (code == TM_NOTIFY_DOCUMENT_CLOSING) CancelSweepRadiusEdit();
  return 0;
}

Fixed MidH(const FixedRect& b) { return b.left + (b.right - b.left) / 2; }
Fixed MidV(const FixedRect& b) { return b.top + (b.bottom - b.top) / 2; }

FixedRect BoundsOf(ObjectRef object) {
  FixedRect b{};
  Host().GetObjectBounds(object, &b);
  return b;
}

// The axis and the outline mirrored across it, drawn once to show and once
// more to take away.
void ToggleFeedback(const SweepRadiusState& state) {
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  port.SetPenMode(kPenXor);
  const RGBColor16 rgb{0x7F7F, 0x0000, 0xFFFF};
  ColorRecord colour{};
  Host().SetColorRGB(&rgb, &colour);
  port.SetPortPen(kInkSolid, &colour, nullptr);
  port.SetPenSize(3 << 16, 3 << 16);
  const FixedPoint ends[2] = {{state.axis.top, state.axis.left}, {state.axis.bottom, state.axis.right}};
  port.DrawPolygon(kVerbFillFrame, ends, 2);
  if (!state.outline.empty()) {
    port.SetPenSize(1 << 16, 1 << 16);
    std::vector<FixedPoint> mirrored = state.outline;
    for (FixedPoint& p : mirrored) {
      if (state.params.axisOrientation == 1) {
        p.h = 2 * state.axis.left - p.h;
      } else {
        p.v = 2 * state.axis.top - p.v;
      }
    }
    port.DrawPolygon(kVerbFrame, mirrored.data(), int16_t(mirrored.size()));
  }
  port.SetPenMode(kPenCopy);
}

bool OverAxis(const FixedRect& axis, FixedPoint p) {
  return p.h >= axis.left - kAxisGrip && p.h <= axis.right + kAxisGrip && p.v >= axis.top - kAxisGrip &&
         p.v <= axis.bottom + kAxisGrip;
}

void EndMode() {
  Host().RemoveToolEventHook(Guarded<&SweepHookProc>);
  DisposeNoticeListener(gSweep->listener, kAxisNotices);
  gSweep->listener = nullptr;
  Host().SetSharedSlotValue(ExtrudeSlot(1), nullptr);
}

bool DragMirrorAxis(FixedPoint at) {
  SweepRadiusState& state = *gSweep;
  if (!OverAxis(state.axis, at)) return false;
  const ObjectRef object = state.temporary;
  Host().SetObjectFlags(object, kObjectBusy, 1);
  const FixedRect bounds = BoundsOf(object);
  platform::SetCapture(platform::GetActiveWindow());
  FixedPoint last = at;
  while (Host().IsMouseButtonDown() != 0) {
    FixedPoint p{};
    Host().GetMousePosition(&p, 0);
    p = ViewToDocument(p);
    if (p == last) continue;
    last = p;
    ToggleFeedback(state);
    MoveMirrorAxis(bounds, p, &state.params, &state.axis);
    ToggleFeedback(state);
  }
  platform::ReleaseCapture();
  state.params.axisRatio = RadiusRatioOf(state.params, bounds, state.axis);
  Host().SetObjectFlags(object, kObjectBusy, 0);
  return true;
}

// The module's pointer and help over the axis, the host's beside it.
int32_t SetAxisPointer(const ToolMouseEvent& event) {
  const bool over = OverAxis(gSweep->axis, ViewToDocument(event.point));
  if (over) {
    ShowPointer(ModuleInstance, kCursorMirrorAxis, kStrAxisHelp);
  } else {
    ShowPointer(ModuleHostGlobals->appInstance, kCursorMirrorAxis, 0);
  }
  return over ? 1 : 0;
}

// The surface of revolution of the outline about the chosen axis, framed by
// the outline united with its mirror image and sized by it.
ObjectRef BuildSurface(const SweepRadiusState& state) {
  if (state.outline.empty()) return kNoObject;
  std::vector<FixedPoint> points = state.outline;
  void* record = nullptr;
  if (MakeRevolvedRecord(&record, points.data(), int32_t(points.size()), &state.params) != 0) return kNoObject;
  const FixedRect bounds = BoundsOf(state.temporary);
  ObjectRef made = kNoObject;
  const int16_t error = MakeExtrudedObject(&made, state.temporary, &bounds, record);
  FreeBlock(record);
  if (error != 0 || made == kNoObject) return kNoObject;
  ResetExtrusionView(made, &bounds, true);
  ExtrusionSettings settings = state.settings;
  SetObjectExtrusionSettings(made, &settings);
  SetExtrusionOrientation(made, &state.settings.matrix);
  const FixedRect r = MirroredBounds(state.params, bounds);
  const double w = double((r.right - r.left) >> 16), h = double((r.bottom - r.top) >> 16);
  SetExtrusionSize(made, w, h, state.params.axisOrientation == 1 ? w : h);
  // The surface turns about the axis, in the middle of the united bounds.
  Host().LockObject(made);
  SetExtrusionCentre(RecordOf(made), &r);
  Host().UnlockObject(made);
  Module().settingOwnFrame = true;
  Host().SetObjectFrame(made, &r);
  Module().settingOwnFrame = false;
  FitFrameToRecord(made);
  return made;
}

}  // namespace

void PlaceMirrorAxis(const SweepParams& params, const FixedRect& bounds, FixedRect* axis) {
  const Fixed k = DoubleToFixed(params.axisRatio);
  if (params.axisOrientation == 1) {
    const Fixed x = MidH(bounds) + Host().FixedMul((bounds.right - bounds.left) / 2, k);
    *axis = {bounds.top - kAxisOverhang, x, bounds.bottom + kAxisOverhang, x};
  } else if (params.axisOrientation == 0) {
    const Fixed y = MidV(bounds) + Host().FixedMul((bounds.bottom - bounds.top) / 2, k);
    *axis = {y, bounds.left - kAxisOverhang, y, bounds.right + kAxisOverhang};
  }
}

bool MoveMirrorAxis(const FixedRect& b, FixedPoint p, SweepParams* params, FixedRect* axis) {
  const Fixed cx = MidH(b), cy = MidV(b);
  // The axis turned to the other orientation, on the edge on the pointer's side.
  const auto turnTo = [&](int32_t orientation, bool beyondCentre) {
    params->axisOrientation = orientation;
    params->axisRatio = beyondCentre ? 1.0 : -1.0;
    PlaceMirrorAxis(*params, b, axis);
    return true;
  };
  if (b.left < p.h && p.h < b.right) {
    if (params->axisOrientation == 1) return turnTo(0, p.v > cy);
    const Fixed y = axis->top;
    Fixed to = p.v;
    if (p.v > cy && y < cy) {
      to = b.bottom;
    } else if (p.v <= cy && y > cy) {
      to = b.top;
    } else if (b.top < p.v && p.v < cy && y < cy) {
      to = b.top;
    } else if (cy <= p.v && p.v < b.bottom && y > cy) {
      to = b.bottom;
    }
    axis->top = axis->bottom = to;
    return false;
  }
  if (params->axisOrientation == 0) return turnTo(1, p.h > cx);
  const Fixed x = axis->left;
  Fixed to = p.h;
  if (p.h > cx && x < cx) {
    to = b.right;
  } else if (p.h <= cx && x > cx) {
    to = b.left;
  }
  axis->left = axis->right = to;
  return false;
}

double RadiusRatioOf(const SweepParams& params, const FixedRect& b, const FixedRect& axis) {
  if (params.axisOrientation == 1) {
    return FixedToDouble(Host().FixedDiv(axis.left - MidH(b), (b.right - b.left) / 2));
  }
  return FixedToDouble(Host().FixedDiv(axis.top - MidV(b), (b.bottom - b.top) / 2));
}

FixedRect MirroredBounds(const SweepParams& params, const FixedRect& b) {
  FixedRect r = b;
  const Fixed k = DoubleToFixed(params.axisRatio);
  // One side's span and its mirror image, united.
  const auto unite = [k](Fixed low, Fixed high, Fixed& outLow, Fixed& outHigh) {
    const Fixed half = (high - low) / 2, c = low + half;
    const Fixed mirrored = c + 2 * Host().FixedMul(half, k);
    outLow = std::min(mirrored, c) - half;
    outHigh = std::max(mirrored, c) + half;
  };
  if (params.axisOrientation == 1) {
    unite(b.left, b.right, r.left, r.right);
  } else {
    unite(b.top, b.bottom, r.top, r.bottom);
  }
  return r;
}

SweepRadiusState* CurrentSweepRadiusEdit() { return gSweep ? &*gSweep : nullptr; }

int16_t BeginSweepRadiusEdit(ObjectRef temporary, const SweepParams& params, const ExtrusionSettings& settings,
                             ObjectRef source) {
  if (gSweep) CancelSweepRadiusEdit();
  void* buffer = nullptr;
  const int32_t error = ObjToPolyPoints(temporary, &buffer, 0, false, 1.0);
  if (error != 0) return int16_t(error);
  if (buffer == nullptr || BufferCount(buffer) < 1) {
    FreeBlock(buffer);
    return -1;
  }
  Listener* listener = NewNoticeListener(Guarded<&AxisNoticeProc>, kAxisNotices);
  if (listener == nullptr || Host().InstallToolEventHook(Guarded<&SweepHookProc>) == 0) {
    DisposeNoticeListener(listener, kAxisNotices);
    FreeBlock(buffer);
    return -1;
  }
  gSweep.emplace();
  SweepRadiusState& state = *gSweep;
  state.listener = listener;
  state.temporary = temporary;
  state.params = params;
  state.source = source;
  state.settings = settings;
  state.outline.assign(BufferPoints(buffer), BufferPoints(buffer) + BufferCount(buffer));
  FreeBlock(buffer);
  PlaceMirrorAxis(state.params, BoundsOf(temporary), &state.axis);
  Host().SetSharedSlotValue(ExtrudeSlot(1), reinterpret_cast<void*>(uintptr_t(1)));
  ToggleFeedback(state);
  return 0;
}

void CancelSweepRadiusEdit() {
  if (!gSweep) return;
  SweepRadiusState& state = *gSweep;
  ToggleFeedback(state);
  EndMode();
  const ObjectRef temporary = state.temporary;
  gSweep.reset();
  Host().DisposeObject(temporary);
}

ObjectRef EndSurf(bool withUndo) {
  if (!gSweep) return kNoObject;
  std::optional<UndoGroup> group;
  if (withUndo) {
    group.emplace();
    if (!group->open()) return kNoObject;
    SetUndoTexts(kStrUndoEndSurf, kStrRedoEndSurf);
  }
  SweepRadiusState& state = *gSweep;
  ToggleFeedback(state);
  EndMode();
  ObjectRef made = withUndo ? BuildSurface(state) : kNoObject;
  int32_t status = 0;
  if (made != kNoObject) {
    ObjectPosition position{};
    PageService& pages = *Services().page;
    if (Host().SaveUndoStateForObject(kUndoStateObjectMade, made) != 1) status = -1;
    if (status == 0) status = pages.GetObjectPosition(state.source, &position);
    if (status == 0) status = pages.InsertObjectAt(&position, made);
    if (status == 0 && Host().SaveUndoStateForObject(kUndoStateObjectRemoved, state.source) != 1) status = -1;
    if (status == 0) {
      Host().BeginObjectChanges();
      Host().DisposeObject(state.source);
      Host().EndObjectChanges();
      Host().SelectOnly(made);
      if (!PostEnterEditUndo(made)) status = -1;
    }
    if (status != 0) {
      ShowApplyError(status, kStrNoMemory);
      Host().DisposeObject(made);
      made = kNoObject;
    }
  }
  const ObjectRef temporary = state.temporary;
  gSweep.reset();
  Host().DisposeObject(temporary);
  if (group) group->undo.EndUndoGroup(status);
  return made;
}

void FinishSweepRadiusEdit() {
  const ObjectRef made = EndSurf(true);
  Host().RedrawNow();
  if (made != kNoObject) EnterExtrudeEdit(made);
}

namespace {

int32_t AxisKey(const ToolKeyRecord& key) {
  if (key.command == 0x940 || key.command == 0x941) {
    FinishSweepRadiusEdit();
    return 1;
  }
  return IsSwallowedKeyCommand(key.command) ? 1 : 0;
}

int32_t AxisToolChanged(const ToolChangedRecord& record) {
  for (uint32_t kept : kAxisKeptTools) {
    if (record.code == kept) return 1;
  }
  CancelSweepRadiusEdit();
  return 1;
}

// The tool's own press would drag the selection: the press is the hooks' to
// take when it comes as theirs.
const MessageTable kSweepHookEvents = MessageTable{}
                                          .On<TM_TOOL_MOUSE_DOWN>([] { return 1; })
                                          .On<TM_HOOK_MOUSE_DOWN>([](const ToolMouseEvent& event) {
                                            DragMirrorAxis(ViewToDocument(event.point));
                                            return 1;
                                          })
                                          .On<TM_HOOK_SET_CURSOR>(&SetAxisPointer)
                                          .On<TM_HOOK_END>([] {
                                            FinishSweepRadiusEdit();
                                            return 1;
                                          })
                                          .On<TM_HOOK_FINISH>([] {
                                            FinishSweepRadiusEdit();
                                            return 1;
                                          })
                                          .On<TM_HOOK_KEY_DOWN>(&AxisKey)
                                          .On<TM_HOOK_REDRAW>([] {
                                            ToggleFeedback(*gSweep);
                                            return 1;
                                          })
                                          .On<TM_HOOK_TOOL_CHANGED>(&AxisToolChanged);

}  // namespace

int32_t SweepHookProc(uint32_t code, void* data) {
  if (!gSweep) return 0;
  return kSweepHookEvents.Dispatch(code, data);
}

}  // namespace lm::extrude

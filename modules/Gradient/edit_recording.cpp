#include "edit_recording.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "edit_session.h"
#include "fill_descriptor.h"
#include "gradient_geometry.h"
#include "gradient_objects.h"
#include "ink_data.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr double kAngleStepDegreesPerRadian = 57.29577951308;
// More property steps than one session writes (seven at most).
constexpr int32_t kMostEditSteps = 16;

struct Reference {
  GradientRecord gradient{};
  ObjectRef object = -1;
};

Reference& Last() {
  static Reference reference;
  return reference;
}

int32_t WholePercent(Fixed value) { return value >> 16; }

template <typename T>
void WriteStep(uint32_t owner, uint32_t actionId, T value) {
  uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  if (Services().action->RecordActionData(owner, actionId, bytes, sizeof bytes, 0) != 0)
    ReportStepNotRecorded(owner, actionId);
}

struct EditStep {
  uint32_t id;
  int32_t value;
};

// The property steps from the copy `l` to `r` (the object's box gives a
// radial gradient's angle).
std::vector<EditStep> StepsBetween(const GradientRecord& l, const GradientRecord& r, ObjectRef object) {
  std::vector<EditStep> steps;
  if (r.kind != l.kind) steps.push_back({kStepKind, StoredKind(r.kind)});
  // Levels belong to a transparency: a colour gradient has none to record.
  if (r.hasColors == 0) {
    if (r.startLevel != l.startLevel && !(l.startLevel == kGradientLevelUnset && r.startLevel == 0))
      steps.push_back({kStepStartLevel, WholePercent(r.startLevel)});
    if (r.endLevel != l.endLevel && !(l.endLevel == kGradientLevelUnset && r.endLevel == DoubleToFixed(100.0)))
      steps.push_back({kStepEndLevel, WholePercent(r.endLevel)});
  }
  if (r.startPoint.h != l.startPoint.h) steps.push_back({kStepStartX, WholePercent(r.startPoint.h)});
  if (r.startPoint.v != l.startPoint.v) steps.push_back({kStepStartY, WholePercent(r.startPoint.v)});
  if (r.kind == kGradientRadial) {
    if (r.endPoint.h != l.endPoint.h || r.endPoint.v != l.endPoint.v)
      steps.push_back({kStepRadialAngle, RadialAngle(r, object)});
  } else {
    if (r.endPoint.h != l.endPoint.h) steps.push_back({kStepExtentX, WholePercent(r.endPoint.h - r.startPoint.h)});
    if (r.endPoint.v != l.endPoint.v) steps.push_back({kStepExtentY, WholePercent(r.endPoint.v - r.startPoint.v)});
  }
  return steps;
}

void WriteSteps(const std::vector<EditStep>& steps) {
  for (const EditStep& step : steps) {
    if (step.id == kStepKind)
      WriteStep(kEditStepOwner, step.id, int16_t(step.value));
    else
      WriteStep(kEditStepOwner, step.id, step.value);
  }
}

// An intermediate stop's place along the gradient, whichever way the
// record's kind stores it.
float StopPlace(const GradientRecord& g, int32_t i) {
  const bool mirrored = g.kind == kGradientRectangular || g.kind == kGradientElliptical;
  return mirrored ? 1.0f - g.positions[i] : g.positions[i];
}

// True when a stop was added, moved, removed or given another level or
// colour; a change of kind alone moves none.
bool StopsDiffer(const GradientRecord& l, const GradientRecord& r) {
  if (l.midCount != r.midCount) return true;
  const int32_t mid = std::clamp(r.midCount, 0, kGradientRecordMaxMid);
  for (int32_t i = 0; i < mid; ++i) {
    if (StopPlace(l, i) != StopPlace(r, i) || l.levels[i] != r.levels[i]) return true;
  }
  if (r.hasColors == 0) return false;
  const int32_t colours = std::min(mid + 2, kGradientRecordMaxColors);
  return std::memcmp(l.colors, r.colors, sizeof r.colors[0] * size_t(colours)) != 0;
}

// The edit target still to be used by the next replayed steps.
struct PendingTarget {
  int32_t target = kEditTargetColour;
  int32_t remaining = 0;
};

PendingTarget& Pending() {
  static PendingTarget pending;
  return pending;
}

std::optional<int32_t> TakeEditTarget() {
  PendingTarget& pending = Pending();
  if (pending.remaining <= 0) return std::nullopt;
  --pending.remaining;
  return pending.target;
}

template <typename T>
bool ReadValue(const void* data, uint32_t size, T& value) {
  if (data == nullptr || size != sizeof value) return false;
  std::memcpy(&value, data, sizeof value);
  return true;
}

// The record replayed: the one selected object's colour gradient or its
// transparency, as an edit-target step named it. Without one (steps
// recorded before such steps were written) a level step is a
// transparency's and any other step goes to the colour gradient when the
// object has one, else to its transparency.
struct Target {
  ObjectRef object = -1;
  GradientRecord gradient{};
};

std::optional<GradientRecord> TransparencyOf(ObjectRef object) {
  GradientRecord record{};
  if (GetObjectGradient(object, &record, 1) != 0 || record.kind == 0) return std::nullopt;
  return record;
}

std::optional<Target> SelectedGradient(uint32_t actionId) {
  SelectionService& selection = *Services().selection;
  if (selection.GetSelectionCount() != 1) return std::nullopt;
  Target t;
  t.object = selection.GetSelectedObject(1);
  const bool level = actionId == kStepStartLevel || actionId == kStepEndLevel;
  std::optional<GradientRecord> read;
  if (const std::optional<int32_t> target = TakeEditTarget()) {
    // A colour gradient has no levels to set.
    if (*target == kEditTargetTransparency)
      read = TransparencyOf(t.object);
    else if (!level)
      read = ColourGradientOf(t.object);
    if (!read) return std::nullopt;
    t.gradient = *read;
    return t;
  }
  read = level ? std::nullopt : ColourGradientOf(t.object);
  if (!read) read = TransparencyOf(t.object);
  if (!read) return std::nullopt;
  t.gradient = *read;
  return t;
}

// A whole percent as a point's coordinate; the box's own range and a
// margin as wide around it are the values a drag can give.
bool PointPercent(int32_t value, Fixed& out) {
  if (value < -100 || value > 200) return false;
  out = value << 16;
  return true;
}

// The end of a radial gradient turned to `degrees` about its start, at the
// distance it had in the object's box.
bool TurnRadialEnd(GradientRecord& g, ObjectRef object, int32_t degrees) {
  if (degrees < 0 || degrees > 360) return false;
  const std::optional<FixedRect> box = ObjectBounds(object);
  if (!box) return false;
  const double w = FixedToDouble(box->right - box->left), h = FixedToDouble(box->bottom - box->top);
  if (w <= 0 || h <= 0) return false;
  const double dx = w * (FixedToDouble(g.endPoint.h) - FixedToDouble(g.startPoint.h));
  const double dy = h * (FixedToDouble(g.endPoint.v) - FixedToDouble(g.startPoint.v));
  const double r = std::hypot(dx, dy);
  const double a = degrees / kAngleStepDegreesPerRadian;
  g.endPoint.h = DoubleToFixed(FixedToDouble(g.startPoint.h) + std::round(r * std::sin(a) * 1e6) / 1e6 / w);
  g.endPoint.v = DoubleToFixed(FixedToDouble(g.startPoint.v) - std::round(r * std::cos(a) * 1e6) / 1e6 / h);
  return true;
}

bool ApplyStep(Target& t, uint32_t actionId, const void* data, uint32_t size) {
  GradientRecord& g = t.gradient;
  if (actionId == kStepKind) {
    int16_t stored = 0;
    if (!ReadValue(data, size, stored)) return false;
    const int32_t kind = KindOfStored(stored);
    if (kind == 0) return false;
    g.kind = kind;
    return true;
  }
  int32_t value = 0;
  if (!ReadValue(data, size, value)) return false;
  switch (actionId) {
    case kStepStartLevel:
    case kStepEndLevel:
      if (value < 0 || value > 100) return false;
      (actionId == kStepStartLevel ? g.startLevel : g.endLevel) = value << 16;
      return true;
    case kStepStartX: return PointPercent(value, g.startPoint.h);
    case kStepStartY: return PointPercent(value, g.startPoint.v);
    case kStepExtentX: return PointPercent(WholePercent(g.startPoint.h) + value, g.endPoint.h);
    case kStepExtentY: return PointPercent(WholePercent(g.startPoint.v) + value, g.endPoint.v);
    case kStepRadialAngle: return g.kind == kGradientRadial && TurnRadialEnd(g, t.object, value);
    default: return false;
  }
}

}  // namespace

void ReportStepNotRecorded(uint32_t ownerCode, uint32_t actionId) {
  // No data with a size is the host's word for a step that could not be made.
  Services().action->RecordActionData(ownerCode, actionId, nullptr, 1, 0);
}

void TakeReferenceCopy(ObjectRef object, const GradientRecord& record) {
  Last().gradient = record;
  Last().object = object;
}

ObjectRef LastEditedObject() { return Last().object; }

int16_t StoredKind(int32_t kind) {
  switch (kind) {
    case kGradientRadial: return 4;
    case kGradientDirectional: return 3;
    case kGradientShape: return 1;
    case kGradientRectangular: return 5;
    case kGradientElliptical: return 6;
    default: return 1;
  }
}

// Stored 1 stands for a shape gradient and for a spiral; the shape kind is
// never edited on the drawing, so a replayed 1 is a spiral.
int32_t KindOfStored(int16_t stored) {
  switch (stored) {
    case 4: return kGradientRadial;
    case 3: return kGradientDirectional;
    case 1: return kGradientSpiral;
    case 5: return kGradientRectangular;
    case 6: return kGradientElliptical;
    default: return 0;
  }
}

int32_t RadialAngle(const GradientRecord& record, ObjectRef object) {
  const double x0 = FixedToDouble(record.startPoint.h), y0 = FixedToDouble(record.startPoint.v);
  const double x1 = FixedToDouble(record.endPoint.h), y1 = FixedToDouble(record.endPoint.v);
  const std::optional<FixedRect> box = ObjectBounds(object);
  const double w = box ? FixedToDouble(box->right - box->left) : 0.0;
  const double h = box ? FixedToDouble(box->bottom - box->top) : 0.0;
  const long double dx = (long double)w * x1 - (long double)w * x0;
  const long double dy = (long double)h * y1 - (long double)h * y0;
  double a = 0;
  if (dx == 0)
    a = dy == 0 ? 90 : dy > 0 ? 180 : 0;
  else
    a = std::floor(double(std::atan2(dy, dx)) * kAngleStepDegreesPerRadian + 0.5) + 90;
  if (a < 0) a += 360;
  if (a > 360) a -= 360;
  return int32_t(a);
}

void RecordGradientEdits(const GradientRecord& r) {
  Reference& last = Last();
  ActionService* actions = Services().action;
  if (actions != nullptr && actions->IsRecording() != 0) WriteSteps(StepsBetween(last.gradient, r, last.object));
  last.object = -1;
}

namespace {

// The whole gradient the session edited as one step: a colour gradient as
// the fill step of the ink it lies in (the fill's, else the pen's), a
// transparency as the transparency step.
void RecordWholeGradient(ObjectRef object, bool transparency) {
  InkRef ink = 0;
  int32_t target = kInkTargetFill;
  if (transparency) {
    ink = TransparencyInk(object);
  } else {
    const InkRef fill = Host().GetObjectFillInk(object);
    const bool onFill = fill != 0 && Host().GetInkType(fill) == kGradientToolCode;
    ink = onFill ? fill : Host().GetObjectPenInk(object);
    target = onFill ? kInkTargetFill : kInkTargetPen;
  }
  const uint32_t step = transparency ? kTransparencyStep : kGradientFillStep;
  const std::optional<GradientInk> whole = ink != 0 ? GradientOfInk(ink) : std::nullopt;
  if (!whole) return ReportStepNotRecorded(kGradientToolCode, step);
  char name[64]{};
  if (!transparency) Host().GetInkName(ink, name, sizeof name);
  RecordGradientStep(step, *whole, name, target);
}

}  // namespace

void RecordSessionEdits(ObjectRef object, const GradientRecord& r, bool transparency) {
  Reference& last = Last();
  const GradientRecord& l = last.gradient;
  ActionService* actions = Services().action;
  if (actions == nullptr || actions->IsRecording() == 0) {
    last.object = -1;
    return;
  }
  // A transparency laid where there was none has no property to set on
  // replay: the whole of it is the step.
  if (StopsDiffer(l, r) || (transparency && l.kind == 0)) {
    RecordWholeGradient(object, transparency);
  } else if (const std::vector<EditStep> steps = StepsBetween(l, r, last.object); !steps.empty()) {
    const std::array<int32_t, 2> routed{transparency ? kEditTargetTransparency : kEditTargetColour,
                                        int32_t(steps.size())};
    WriteStep(kGradientToolCode, kEditTargetStep, routed);
    WriteSteps(steps);
  }
  last.object = -1;
}

void ForgetEditTarget() { Pending() = {}; }

int32_t PerformEditStep(uint32_t actionId, const void* data, uint32_t size) {
  if (actionId == kEditTargetStep) {
    std::array<int32_t, 2> routed{};
    ForgetEditTarget();
    if (!ReadValue(data, size, routed) || (routed[0] != kEditTargetColour && routed[0] != kEditTargetTransparency) ||
        routed[1] < 1 || routed[1] > kMostEditSteps)
      return kResultRefused;
    Pending() = {routed[0], routed[1]};
    return 0;
  }
  std::optional<Target> t = SelectedGradient(actionId);
  if (!t || !ApplyStep(*t, actionId, data, size)) return kResultRefused;
  return ApplyRecordToObject(t->object, &t->gradient) == 0 ? 0 : kResultRefused;
}

}  // namespace lm::gradient

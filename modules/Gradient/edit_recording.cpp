#include "edit_recording.h"

#include <cmath>
#include <cstring>
#include <optional>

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
void WriteStep(uint32_t actionId, T value) {
  uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  if (Services().action->RecordActionData(kEditStepOwner, actionId, bytes, sizeof bytes, 0) != 0)
    ReportStepNotRecorded(kEditStepOwner, actionId);
}

template <typename T>
bool ReadValue(const void* data, uint32_t size, T& value) {
  if (data == nullptr || size != sizeof value) return false;
  std::memcpy(&value, data, sizeof value);
  return true;
}

// The record replayed: the one selected object's colour gradient or its
// transparency. A level step is a transparency's; any other step goes to the
// colour gradient when the object has one, else to its transparency.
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
  std::optional<GradientRecord> read = level ? std::nullopt : ColourGradientOf(t.object);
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
  const GradientRecord& l = last.gradient;
  ActionService* actions = Services().action;
  if (actions == nullptr || actions->IsRecording() == 0) {
    last.object = -1;
    return;
  }
  if (r.kind != l.kind) WriteStep(kStepKind, StoredKind(r.kind));
  // Levels belong to a transparency: a colour gradient has none to record.
  if (r.hasColors == 0) {
    if (r.startLevel != l.startLevel && !(l.startLevel == kGradientLevelUnset && r.startLevel == 0))
      WriteStep(kStepStartLevel, WholePercent(r.startLevel));
    if (r.endLevel != l.endLevel && !(l.endLevel == kGradientLevelUnset && r.endLevel == DoubleToFixed(100.0)))
      WriteStep(kStepEndLevel, WholePercent(r.endLevel));
  }
  if (r.startPoint.h != l.startPoint.h) WriteStep(kStepStartX, WholePercent(r.startPoint.h));
  if (r.startPoint.v != l.startPoint.v) WriteStep(kStepStartY, WholePercent(r.startPoint.v));
  if (r.kind == kGradientRadial) {
    if (r.endPoint.h != l.endPoint.h || r.endPoint.v != l.endPoint.v)
      WriteStep(kStepRadialAngle, RadialAngle(r, last.object));
  } else {
    if (r.endPoint.h != l.endPoint.h) WriteStep(kStepExtentX, WholePercent(r.endPoint.h - r.startPoint.h));
    if (r.endPoint.v != l.endPoint.v) WriteStep(kStepExtentY, WholePercent(r.endPoint.v - r.startPoint.v));
  }
  last.object = -1;
}

void RecordColourGradientEdits(ObjectRef object, const GradientRecord& r) {
  Reference& last = Last();
  const GradientRecord& l = last.gradient;
  const bool stopsChanged = r.midCount != l.midCount || std::memcmp(r.colors, l.colors, sizeof r.colors) != 0 ||
                            std::memcmp(r.positions, l.positions, sizeof r.positions) != 0;
  ActionService* actions = Services().action;
  if (!stopsChanged || actions == nullptr || actions->IsRecording() == 0) return RecordGradientEdits(r);
  // The ink the session edited: the fill's gradient, else the pen's.
  const InkRef fill = Host().GetObjectFillInk(object);
  const bool onFill = fill != 0 && Host().GetInkType(fill) == kGradientToolCode;
  const InkRef ink = onFill ? fill : Host().GetObjectPenInk(object);
  if (const std::optional<GradientInk> whole = GradientOfInk(ink)) {
    char name[64]{};
    Host().GetInkName(ink, name, sizeof name);
    RecordGradientStep(kGradientFillStep, *whole, name, onFill ? kInkTargetFill : kInkTargetPen);
  } else {
    ReportStepNotRecorded(kGradientToolCode, kGradientFillStep);
  }
  last.object = -1;
}

int32_t PerformEditStep(uint32_t actionId, const void* data, uint32_t size) {
  std::optional<Target> t = SelectedGradient(actionId);
  if (!t || !ApplyStep(*t, actionId, data, size)) return kResultRefused;
  return ApplyRecordToObject(t->object, &t->gradient) == 0 ? 0 : kResultRefused;
}

}  // namespace lm::gradient

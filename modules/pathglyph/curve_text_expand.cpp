// A curve text expanded into ordinary objects for the tools that work on
// paths (the Knife): the outline of each placed character, as the port
// draws it, becomes one closed Bezier path (its contours one after another,
// so the counters of letters stay open) in the character's fill, pen and
// stroke, gathered in one new group that is not placed yet.
#include "curve_text_expand.h"

#include <vector>

#include "curve_text_draw.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_record.h"
#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "sdk/services/group_service.h"
#include "sdk/services/object_service.h"
#include "shell/module_globals.h"
#include "shell/scope_exit.h"

namespace lm::pathglyph {
namespace {

struct Contour {
  std::vector<FixedPoint> points;
  size_t character;
};

struct Collected {
  std::vector<Contour> contours;
  size_t character = 0;
};
Collected* gCollected = nullptr;

// The glyphs come here in document points before the port's matrix; the
// matrix that turns a character about its centre is applied here.
int32_t CollectCurves(int32_t, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  if (gCollected == nullptr || points == nullptr || counts == nullptr) return 0;
  const DrawState* state = ModuleHostGlobals->hostContext->drawState;
  const bool turned = state != nullptr && state->transformed != 0;
  const double* m = turned ? state->objectMatrix.m : kIdentityMatrix.m;
  for (int16_t s = 0; s < subpaths; ++s) {
    if (gCollected->contours.empty() || gCollected->contours.back().character != gCollected->character)
      gCollected->contours.push_back(Contour{{}, gCollected->character});
    Contour& contour = gCollected->contours.back();
    for (int32_t i = 0; i < counts[s]; ++i) {
      const double h = points->h * m[0] + points->v * m[3] + m[6];
      const double v = points->h * m[1] + points->v * m[4] + m[7];
      contour.points.push_back(FixedPoint{DoubleToFixed(v), DoubleToFixed(h)});
      ++points;
    }
  }
  return 0;
}

int32_t AnswerDrawing(int32_t, int32_t) { return 1; }

// The outline of every placed character, noting the character.
std::vector<Contour> CharacterOutlines(CurveTextRecord* record, ObjectRef object) {
  Collected collected;
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  const auto savedCurves = port.DrawBezierPaths;
  const auto savedQuery = port.QueryDrawing;
  port.DrawBezierPaths = &CollectCurves;
  port.QueryDrawing = &AnswerDrawing;
  gCollected = &collected;
  ScopeExit restore([&] {
    gCollected = nullptr;
    port.DrawBezierPaths = savedCurves;
    port.QueryDrawing = savedQuery;
  });
  Host().SaveDrawingState();
  // The characters' own turns are the only matrix their outlines take.
  if (DrawState* state = ModuleHostGlobals->hostContext->drawState) state->transformed = 0;
  port.ResetPen();
  for (int32_t i = 0; i < record->numOfCharacters; ++i) {
    CurveTextChar& entry = CharTable(record)[i];
    if (entry.angle == kNotPlaced) continue;
    collected.character = size_t(i);
    DrawCurveTextChar(record, entry, true, object, i, kDrawNoSpellMark);
  }
  Host().RestoreDrawingState(0);
  return std::move(collected.contours);
}

// A closed path of the outline in its character's paint; -1 when it cannot
// be made.
ObjectRef ContourObject(const Contour& contour, CurveTextRecord* record, ObjectRef object) {
  const ObjectRef path = Host().NewObject();
  if (path == -1) return -1;
  const CurveTextStyleElement& element = *CurveTextStyleAt(record, CharTable(record)[contour.character].styleIndex);
  const InkRef fill = element.style.ink != 0 ? InkRef(element.style.ink) : Host().GetObjectFillInk(object);
  int32_t status = Host().MakeObjectOfKind(kObjectBezier, path);
  if (status == 0) status = Host().SetObjectPoints(path, contour.points.data(), int32_t(contour.points.size()));
  if (status == 0) Host().SetObjectFlags(path, kObjectClosed, 1);
  if (status == 0 && fill != kNoInk && fill != 0) status = Host().SetObjectFillInk(path, fill);
  if (status == 0 && element.style.frameInk != 0) status = Host().SetObjectPenInk(path, InkRef(element.style.frameInk));
  if (status == 0 && element.style.frameStroke != 0)
    status = Host().SetObjectStroke(path, StrokeRef(element.style.frameStroke));
  if (status == 0) return path;
  Services().object->DisposeObject(path);
  return -1;
}

}  // namespace

int32_t ExpandCurveText(ObjectExpandRecord& request) {
  request.replacement = -1;
  if (!IsCurveTextObject(request.object)) return 0;
  CurveTextRecord* record = CurveTextRecordOf(request.object);
  if (record == nullptr) return 0;
  Host().LockObject(request.object);
  ScopeExit unlock([&] { Host().UnlockObject(request.object); });
  const std::vector<Contour> contours = CharacterOutlines(record, request.object);
  if (contours.empty()) return 0;
  GroupService& groups = *Services().group;
  const ObjectRef group = groups.NewGroup();
  if (group == -1) return 0;
  for (const Contour& contour : contours) {
    const ObjectRef path = ContourObject(contour, record, request.object);
    if (path == -1 || groups.InsertChild(group, path, -1) != 0) {
      if (path != -1) Services().object->DisposeObject(path);
      Services().object->DisposeObject(group);
      return 0;
    }
  }
  request.replacement = group;
  return 1;
}

}  // namespace lm::pathglyph

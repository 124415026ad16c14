#include "kept_lists.h"

#include <vector>

#include "edit_session.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

std::vector<InkRef> gKeptInks;
std::vector<StrokeRef> gKeptStrokes;

void NoteKeptCounts() {
  if (CurveTextEditSession* session = EditSession()) {
    session->keptInks = int32_t(gKeptInks.size());
    session->keptStrokes = int32_t(gKeptStrokes.size());
  }
}

}  // namespace

void KeepInkForEdit(InkRef ink) {
  if (ink == 0 || ink == kNoInk) return;
  Host().AddInkReference(ink);
  gKeptInks.push_back(ink);
  NoteKeptCounts();
}

void KeepStrokeForEdit(StrokeRef stroke) {
  if (stroke == 0 || stroke == kNoStroke) return;
  Host().AddStrokeReference(stroke);
  gKeptStrokes.push_back(stroke);
  NoteKeptCounts();
}

void KeepAllForEdit(CurveTextRecord* record) { WalkStyleReferences(record, kWalkKeep); }

void ReleaseKeptLists() {
  for (InkRef ink : gKeptInks) Host().DropInkReference(ink);
  for (StrokeRef stroke : gKeptStrokes) Host().DropStrokeReference(stroke);
  gKeptInks.clear();
  gKeptStrokes.clear();
  NoteKeptCounts();
}

int32_t KeptInkCount() { return int32_t(gKeptInks.size()); }
int32_t KeptStrokeCount() { return int32_t(gKeptStrokes.size()); }

}  // namespace lm::pathglyph

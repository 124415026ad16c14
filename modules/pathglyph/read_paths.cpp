#include "read_paths.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "curve_text_make.h"
#include "curve_text_record.h"
#include "curve_text_undo.h"
#include "edit_undo.h"
#include "muted_changes.h"
#include "path_visibility.h"
#include "sdk/matrix.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

struct KeptPath {
  ObjectRef object;
  std::vector<FixedPoint> points;
  std::optional<Matrix> transform;
};

// Present only between the read's begin and end notices.
std::optional<std::vector<KeptPath>> gKept;
// The points of the last curve texts made again from a picture (read
// outside a document's read), newest last: a copy of a macro is read alone,
// without the path or the binding of the text it was made of.
constexpr size_t kLooseKept = 8;
std::vector<KeptPath> gLoose;

// A polygon through the kept points, not placed; -1 when it cannot be made.
ObjectRef MakePolygonPath(const KeptPath& kept) {
  const ObjectRef path = Host().NewObject();
  if (path == kNoObject || path == -1) return -1;
  if (Host().MakeObjectOfKind(kObjectPolygon, path) != 0 ||
      Host().SetObjectPoints(path, kept.points.data(), int32_t(kept.points.size())) != 0) {
    Host().DisposeObject(path);
    return -1;
  }
  if (kept.transform && Services().transform != nullptr)
    Services().transform->SetObjectTransform(path, &*kept.transform);
  Host().RecalcObjectBounds(path, 0);
  return path;
}

// The curve text's binding lost its path in the file: the path is made
// again from the stored points just above the text on its layer, joins the
// binding and is hidden, as a path the document does not show.
void RestorePath(const KeptPath& kept) {
  if (!IsCurveTextObject(kept.object) || PathOfCurveText(kept.object) != -1) return;
  const AttachmentRef binding = FindCurveTextAttachment(kept.object);
  ObjectPosition place{};
  if (binding == -1 || Services().page->GetObjectPosition(kept.object, &place) != 0) return;
  const ObjectRef path = MakePolygonPath(kept);
  if (path == -1) return;
  if (Host().AddAttachmentMembers(binding, 1, &path) == 0) {
    Host().DisposeObject(path);
    return;
  }
  // Above the text, where a binding leaves its path.
  ++place.index;
  if (Services().page->PlaceObjectAt(&place, path) != 0) {
    Host().RemoveAttachmentMembers(binding, 1, &path);
    Host().DisposeObject(path);
    return;
  }
  if (auto* record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(kept.object))) record->pathVisible = 0;
  HidePathFor(kept.object, kHidePath);
}

}  // namespace

int32_t ReadNoticeHandler(ProcRecord*, int32_t, uint32_t code, void*) {
  if (code == TM_OBJECT_READ_BEGIN) {
    gKept.emplace();
    return 1;
  }
  if (code != TM_OBJECT_READ_END) return 0;
  if (gKept) {
    // The paths are part of the document as read: no undo steps.
    MutedObjectChanges muted;
    UnrecordedChanges unrecorded;
    for (const KeptPath& kept : *gKept) RestorePath(kept);
  }
  gKept.reset();
  return 1;
}

void KeepReadPath(ObjectRef object, const std::byte* points, uint32_t size, const std::byte* transform) {
  if (!gKept) std::erase_if(gLoose, [object](const KeptPath& kept) { return kept.object == object; });
  if (size < sizeof(PointBlockHeader)) return;
  PointBlockHeader header;
  std::memcpy(&header, points, sizeof header);
  if (header.count < 2 || uint64_t(header.count) * sizeof(FixedPoint) > size - sizeof header) return;
  KeptPath kept{object, std::vector<FixedPoint>(size_t(header.count)), std::nullopt};
  std::memcpy(kept.points.data(), points + sizeof header, kept.points.size() * sizeof(FixedPoint));
  if (transform != nullptr) {
    kept.transform.emplace();
    std::memcpy(&*kept.transform, transform, sizeof(Matrix));
  }
  if (gKept) {
    gKept->push_back(std::move(kept));
    return;
  }
  if (gLoose.size() == kLooseKept) gLoose.erase(gLoose.begin());
  gLoose.push_back(std::move(kept));
}

bool BindLooseCopy(ObjectRef object) {
  if (!IsCurveTextObject(object) || FindCurveTextAttachment(object) != -1) return false;
  const auto found =
      std::find_if(gLoose.begin(), gLoose.end(), [object](const KeptPath& k) { return k.object == object; });
  if (found == gLoose.end()) return false;
  const KeptPath kept = *found;
  gLoose.erase(found);
  ObjectPosition place{};
  if (Services().page->GetObjectPosition(object, &place) != 0) return false;
  const ObjectRef path = MakePolygonPath(kept);
  if (path == -1) return false;
  // The text's frame was moved from where it was read without its record
  // knowing: the path goes the same way.
  FixedRect frame{};
  auto* record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(object));
  if (record != nullptr && Host().GetObjectFrame(object, &frame) == 0) {
    const Fixed dv = frame.top - record->objRect.top, dh = frame.left - record->objRect.left;
    if (dv != 0 || dh != 0) Host().OffsetObject(path, dh, dv);
  }
  ++place.index;
  if (Services().page->PlaceObjectAt(&place, path) != 0) {
    Host().DisposeObject(path);
    return false;
  }
  if (NewBindingAttachment(object, path) == -1) {
    Services().page->RemoveObjectAt(&place);
    Host().DisposeObject(path);
    return false;
  }
  // Undone with the step that made the copy: the path goes with it.
  if (ObjectList* made = Services().selection->NewObjectList()) {
    if (Services().selection->AddToSelectionList(made, path) == 0) Host().SaveUndoState(kUndoStateObjectMade, made);
    Services().selection->DisposeObjectList(made);
  }
  if ((record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(object))) != nullptr) record->pathVisible = 0;
  HidePathFor(object, kHidePath);
  RelayoutObject(object);
  Host().InvalidateObject(object, 0);
  return true;
}

}  // namespace lm::pathglyph

#include "find_object_search.h"

#include <cstring>
#include <string>

#include "find_object_list.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/text_records.h"
#include "sdk/tool_string.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::find {
namespace {

constexpr uint32_t kCurveTextCode = 0x4C6D5465;  // 'LmTe'
constexpr int32_t kStrFindInProgress = 16206;
constexpr int32_t kStrNoneFound = 16230;
constexpr int32_t kStrNoneAdded = 16250;
constexpr int32_t kAlertKind = 475;

enum class StyleInk { kFill, kPen, kStroke };

// Some used entry of the text's style table holds `value`; false when the
// text cannot be read.
bool TextStyleHas(ObjectRef object, StyleInk which, uint32_t value) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.runs == nullptr || info.styles == nullptr) return false;
  for (uint16_t i = 0; i < info.runs->styleCount; ++i) {
    const TextStyle& style = info.styles[i];
    if (style.useCount == 0) continue;
    const uint32_t held = which == StyleInk::kFill  ? style.ink
                          : which == StyleInk::kPen ? style.frameInk
                                                    : style.frameStroke;
    if (held == value) return true;
  }
  return false;
}

// An ink the document no longer holds matches nothing, so a stale
// reference kept in the criteria is never compared with a new one.
bool InkMatches(ObjectRef object, const ObjectHeader& header, int32_t kind, StyleInk which, uint32_t wanted) {
  if (wanted == 0 || Host().GetInkType(InkRef(wanted)) == 0) return false;
  const uint32_t held = which == StyleInk::kFill ? header.fillInk : header.penInk;
  if (held != 0 && held == wanted) return true;
  return kind == kObjectText && TextStyleHas(object, which, wanted);
}

bool StrokeMatches(ObjectRef object, const ObjectHeader& header, int32_t kind, uint32_t wanted) {
  if (Host().GetStrokeType(StrokeRef(wanted)) == 0) return kind != kObjectGroup && header.stroke == 0;
  if (kind != kObjectText) return wanted != 0 && uint32_t(header.stroke) == wanted;
  return TextStyleHas(object, StyleInk::kStroke, wanted);
}

bool NameMatches(ObjectRef object, const FindObjectCriteria& entry) {
  char name[40] = {};
  if (Host().GetObjectName(object, name, sizeof name) != 0) name[0] = 0;
  return std::strncmp(name, entry.name, sizeof name) == 0;
}

bool KindMatches(ObjectRef object, int32_t kind, const PaintObjectSuite* paint, int32_t wanted) {
  if (paint == nullptr) return false;
  if (wanted == kPaintObjectKind) {
    int32_t flag = 0;
    return paint->IsPaintObject(object, &flag) == 0 && flag != 0;
  }
  if (kind == wanted) return true;
  return wanted == kObjectText && uint32_t(Host().GetObjectField(object, kFieldOwner)) == kCurveTextCode;
}

bool Matches(ObjectRef object, const FindObjectCriteria& entry, const PaintObjectSuite* paint) {
  const ObjectHeader* header = Host().GetObjectHeader(object);
  if (header == nullptr) return false;
  const int32_t kind = header->kind;
  const uint32_t flags = entry.flags;
  if ((flags & kCriterionFill) && !InkMatches(object, *header, kind, StyleInk::kFill, entry.fillInk)) return false;
  if ((flags & kCriterionPen) && !InkMatches(object, *header, kind, StyleInk::kPen, entry.penInk)) return false;
  if ((flags & kCriterionStroke) && !StrokeMatches(object, *header, kind, entry.stroke)) return false;
  if ((flags & kCriterionName) && !NameMatches(object, entry)) return false;
  if ((flags & kCriterionKind) && !KindMatches(object, kind, paint, entry.kind)) return false;
  if ((flags & kCriterionLayered) && !(Host().IsLayeredObject(object) != 0 && Host().HasLiveEffect(object) == 0))
    return false;
  if (flags & kCriterionLiveEffect) {
    int32_t lens = 0;
    const bool lensEffect = Host().IsLensObject(object) != 0 && Host().GetLensEffect(object, &lens) == 0 && lens != 0;
    if (Host().HasLiveEffect(object) == 0 && !lensEffect) return false;
  }
  if ((flags & kCriterionLens) && Host().IsLensObject(object) == 0) return false;
  if ((flags & kCriterionNumber) && !(object != 0 && uint32_t(object) == entry.objectNumber)) return false;
  return true;
}

bool LayerInScope(PageRef page, LayerRef layer, bool allLayers) {
  PageService& pages = *Services().page;
  return allLayers ? pages.GetLayerVisible(page, layer) != 0 : layer == pages.GetCurrentLayer();
}

// The top-level objects of the layers in scope that meet `entry` go into
// `found`; a group is tested as one object.
void CollectMatches(const FindObjectCriteria& entry, bool allLayers, const PaintObjectSuite* paint, ObjectList* found) {
  PageService& pages = *Services().page;
  SelectionService& selection = *Services().selection;
  const PageRef page = pages.GetCurrentPage();
  const int32_t layers = pages.GetLayerCount(page);
  for (int32_t l = 1; l <= layers; ++l) {
    const LayerRef layer = pages.GetLayerByIndex(page, l);
    const int32_t n = pages.GetObjectCount(layer);
    if (!LayerInScope(page, layer, allLayers) || n <= 0) continue;
    Host().BeginProgress(ToolString().FromResource(kStrFindInProgress));
    Host().SetProgressRange(0, n);
    for (int32_t i = 1; i <= n; ++i) {
      const ObjectRef object = pages.GetObjectByIndex(layer, i);
      if (Matches(object, entry, paint)) selection.AddToSelectionList(found, object);
      Host().UpdateProgress(1);
    }
    Host().EndProgress();
  }
}

}  // namespace

bool MatchObjectCriteria(ObjectRef object, const FindObjectCriteria& entry) {
  HeldSuite<PaintObjectSuite> paint(kPaintObjectSuiteName, 1);
  return Matches(object, entry, paint.get());
}

int32_t SelectMatchingObjects(const FindObjectCriteria* first, int32_t count) {
  const FindPrefs* prefs = GetFindPrefs();
  if (prefs == nullptr) return 0;
  const bool adding = prefs->addToSelection != 0;
  const bool allLayers = prefs->allLayers != 0;
  SelectionService& selection = *Services().selection;
  adding ? selection.HideSelection() : Host().BeginObjectChanges();
  // The matches are gathered in one list and the selection set once, so a
  // page of many objects costs one walk per set.
  ObjectList* found = selection.NewObjectList();
  const int32_t before = adding ? selection.GetSelectionCount() : 0;
  if (adding) {
    for (int32_t i = 1; i <= before; ++i) selection.AddToSelectionList(found, selection.GetSelectedObject(i));
  }
  if (first != nullptr && count > 0 && found != nullptr) {
    HeldSuite<PaintObjectSuite> paint(kPaintObjectSuiteName, 1);
    for (int32_t i = 0; i < count; ++i) CollectMatches(first[i], allLayers, paint.get(), found);
  }
  // Without "Add to selection" the found objects are the new selection,
  // none found leaving it empty.
  if (found != nullptr) {
    selection.ApplySelectionList(found);
    selection.DisposeObjectList(found);
  }
  const int32_t added = selection.GetSelectionCount() - before;
  adding ? selection.ShowSelection() : Host().EndObjectChanges();
  if (added < 1) {
    ToolString ok;
    ok.FromResource(10004);
    const std::string message = ToolString().FromResource(adding ? kStrNoneAdded : kStrNoneFound).Text();
    Host().ShowAlertOfKind(message.c_str(), ok, ToolString(nullptr), ToolString(nullptr), kAlertKind);
  }
  return added;
}

}  // namespace lm::find

// The object tests behind the palette's lock column.
#include <unordered_set>

#include "layout_items.h"
#include "layout_queries.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// The link of a frame that is part of a story, or false for any other object.
bool LinkOfFrame(ObjectRef object, TextLinkData* link) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || (info.flags & kTextLinked) == 0) return false;
  const auto* shape = static_cast<const TextShapeHeader*>(info.shapeBlock);
  if (shape == nullptr || (shape->kind & kShapeLinked) == 0) return false;
  return Host().GetTextObjectLinkData(object, link) == 0;
}

}  // namespace

bool TextChainHasLockedLayer(ObjectRef object) {
  // A damaged story may link back on itself; each frame is looked at once.
  std::unordered_set<ObjectRef> seen;
  TextLinkData link{};
  while (seen.insert(object).second && LinkOfFrame(object, &link)) {
    if (link.next == 0) return false;
    PageRef page = 0;
    LayerRef layer = 0;
    if (FindPageOfObject(object, &page, &layer) && Pages().IsLayerEditable(layer) == 0) return true;
    object = link.next;
  }
  return false;
}

bool ObjectLockAllowed(ObjectRef object) {
  if (Host().GetLinkedObject(object, kFieldGroup) != -1) return false;
  const bool lockedStory = Host().IsTextLinked(object) != 0 && GetObjectAttributeFlag(object, 1) != 0;
  return !(lockedStory && TextChainHasLockedLayer(object));
}

}  // namespace lm::sheetdeck

#include "linked_frame_locks.h"

#include <set>

#include "flow_chain.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {
namespace {

void SetFlagsOnLayer(LayerRef layer, bool on) {
  PageService& pages = *Services().page;
  const int32_t count = pages.GetObjectCount(layer);
  for (int32_t i = 1; i <= count; ++i) {
    const ObjectRef object = pages.GetObjectByIndex(layer, i);
    if (object > 0 && Host().IsTextLinked(object) != 0) SetChainFlag(object, on);
  }
}

}  // namespace

void SetChainFlag(ObjectRef object, bool on) {
  std::set<ObjectRef> seen;
  for (ObjectRef frame = ChainHead(object); frame > 0 && seen.insert(frame).second;) {
    const ObjectRef next = GetPrevNext(frame, nullptr).next;
    if (next <= 0) break;  // the last frame keeps its flags
    Host().SetObjectFlags(frame, kObjectLocked, on ? 1 : 0);
    frame = next;
  }
}

void SetLinkedTextFlags(const LayerStateNotice& notice) {
  const bool on = notice.value != 0;
  if (notice.page != 0 && notice.layer == 0) {
    PageService& pages = *Services().page;
    const int32_t layers = pages.GetLayerCount(notice.page);
    for (int32_t l = 1; l <= layers; ++l) SetFlagsOnLayer(pages.GetLayerByIndex(notice.page, l), on);
  } else if (notice.page == 0 && notice.layer != 0) {
    SetFlagsOnLayer(notice.layer, on);
  }
}

}  // namespace lm::flowwrap

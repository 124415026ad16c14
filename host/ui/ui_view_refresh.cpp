// View > Refresh (ui_view_refresh.h).
#include "ui_view_refresh.h"

#include <functional>

#include "host/documents.h"
#include "host/host.h"

namespace lm::host {

std::string RefreshView(Host& host) {
  Documents& documents = host.documents();
  const Document* document = documents.current();
  if (document == nullptr) return "the menu \"View\" has no enabled item \"Refresh\": no document is open";
  std::vector<ObjectRef> plugins;
  const std::function<void(ObjectRef)> collect = [&](ObjectRef ref) {
    const DrawingObject* object = documents.FindObject(ref);
    if (object == nullptr) return;
    if (object->kind() == kObjectPlugin) plugins.push_back(ref);
    for (ObjectRef member : object->members) collect(member);
  };
  for (PageRef pageRef : document->pages) {
    const Page* page = documents.FindPage(pageRef);
    if (page == nullptr) continue;
    for (LayerRef layerRef : page->layers) {
      if (const Layer* layer = documents.FindLayer(layerRef)) {
        for (ObjectRef ref : layer->objects) collect(ref);
      }
    }
  }
  // An owner may change the document while it draws: each object is looked
  // up again before it is sent.
  for (ObjectRef ref : plugins) {
    const DrawingObject* object = documents.FindObject(ref);
    if (object == nullptr) continue;
    ObjectDrawRecord record{};
    record.area = object->header.bounds;
    record.object = ref;
    documents.SendToOwner(*object, TM_OBJECT_REFRESH, &record);
  }
  return "";
}

}  // namespace lm::host

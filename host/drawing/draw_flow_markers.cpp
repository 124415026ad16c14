// The flow markers of linked text frames, which the tools that flow text
// draw over the page on screen.
#include "host/documents.h"
#include "host/draw_guide_aids.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/text_tool_messages.h"

namespace lm::host {

void DrawFlowMarkers(Host& host, PageRef ref) {
  Documents& documents = host.documents();
  const Page* page = documents.FindPage(ref);
  if (page == nullptr) return;
  for (LayerRef layerRef : page->layers) {
    const Layer* layer = documents.FindLayer(layerRef);
    if (layer == nullptr || (layer->FlagsOn(ref) & kLayerVisible) == 0) continue;
    for (ObjectRef objectRef : layer->objects) {
      const DrawingObject* object = documents.FindObject(objectRef);
      if (object == nullptr || object->kind() != kObjectText || (object->extras().text.data.flags & kTextLinked) == 0)
        continue;
      TextObjectInfo info{};
      if (host.procs().GetTextObjectInfo(objectRef, &info) != 0) continue;
      host.tools().SendToAll(TM_DRAW_FLOW_MARKER, &info);
    }
  }
}

}  // namespace lm::host

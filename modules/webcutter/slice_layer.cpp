#include "slice_layer.h"

#include <cstring>

#include "exportkit/iterators.h"
#include "exportkit/message_text.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "slice_changes.h"
#include "slicer_ids.h"
#include "slicer_messages.h"

namespace lm::webcutter {
namespace {

constexpr uint32_t kListRoom = 100;
constexpr uint32_t kListGrowth = 50;
constexpr int32_t kPagesList = 17;

PageService& Pages() { return *Services().page; }

LayerRef ProtectedLayerOf(PageRef page, bool fromTop) {
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t n = 1; n <= count; ++n) {
    const LayerRef layer = Pages().GetLayerByIndex(page, fromTop ? count + 1 - n : n);
    if (layer > 0 && Pages().IsLayerProtected(layer) != 0) return layer;
  }
  return 0;
}

bool SliceLayerOnAnyPage() {
  for (int32_t i = Pages().CountItems(kPagesList); i >= 1; --i) {
    if (ProtectedLayerOf(Pages().GetItem(kPagesList, i), true) != 0) return true;
  }
  return false;
}

}  // namespace

bool IsSliceObject(ObjectRef object) {
  return object > 0 && Host().GetObjectKind(object) == kSliceObjectKind &&
         uint32_t(Host().GetObjectField(object, kFieldOwner)) == kSlicerCode;
}

LayerRef FindSliceLayer(PageRef page, bool requireVisible) {
  const PageRef current = Pages().GetCurrentPage();
  if (page <= 0) page = current;
  if (page <= 0) return 0;
  LayerRef layer = 0;
  if (page == current) {
    const LayerRef active = Pages().GetCurrentLayer();
    if (active > 0 && Pages().IsLayerProtected(active) != 0) layer = active;
  }
  if (layer == 0) layer = ProtectedLayerOf(page, false);
  if (layer != 0 && requireVisible && Pages().GetLayerVisible(page, layer) == 0) return 0;
  return layer;
}

LayerRef CreateSliceLayer(PageRef page, int32_t position) {
  const bool master = Pages().GetPageFlag(page) != 0;
  if (master && SliceLayerOnAnyPage()) {
    exportkit::MessageText(kMsgMasterLayerRefused).ShowBox(exportkit::kBoxExclamation);
    return 0;
  }
  if (!BeginSliceChange()) return 0;
  const char* name = SlicerText(kMsgSliceLayer);
  LayerRef layer = Pages().NewLayer(name);
  int32_t status = layer > 0 ? 0 : -1;
  if (status == 0) {
    Pages().SetLayerEditable(layer, master ? 1 : 0);
    status = master ? Pages().AddMasterLayer(layer, position) : Pages().AddLayerToPage(page, layer, position);
  }
  if (status == 0) {
    Pages().SetLayerInfo(layer, name);
    Pages().SetLayerProtected(layer, 1);
    Pages().ChangeLayerLocked(layer, 1);
    Pages().ChangeLayerPrintable(page, layer, 0);
  } else if (layer > 0) {
    Pages().DisposeLayer(layer);
    layer = 0;
  }
  EndSliceChange(status, kMsgCreateSliceLayer);
  return status == 0 ? layer : 0;
}

bool ShowSliceLayer(PageRef page, LayerRef layer) {
  if (page <= 0) page = Pages().GetCurrentPage();
  if (layer <= 0) layer = FindSliceLayer(page, false);
  if (page <= 0 || layer <= 0) return false;
  if (Pages().GetLayerVisible(page, layer) == 0) {
    Pages().SetLayerVisible(page, layer, 1);
    MemBlock slices = ListSlices(page, false, 0);
    for (uint32_t i = 0; i < SliceCount(slices); ++i) Services().document->UpdateObject(SliceAt(slices, i), 0);
    if (slices != nullptr) Host().FreeMemBlock(slices);
    Services().document->RedrawDocument();
  }
  return true;
}

LayerRef ActivateSliceLayer(LayerRef* previous) {
  const PageRef page = Pages().GetCurrentPage();
  const LayerRef current = Pages().GetCurrentLayer();
  if (previous != nullptr) *previous = current;
  if (page <= 0) return 0;
  LayerRef layer = FindSliceLayer(page, false);
  if (layer == 0) layer = CreateSliceLayer(page, Pages().GetLayerCount(page) + 1);
  if (layer == 0) return 0;
  ShowSliceLayer(page, layer);
  if (Pages().SetCurrentLayer(layer) != 0) return 0;
  return layer;
}

MemBlock ListSlices(PageRef page, bool requireVisible, ObjectRef limit) {
  if (page <= 0) page = Pages().GetCurrentPage();
  const LayerRef layer = FindSliceLayer(page, requireVisible);
  if (layer == 0) return nullptr;
  MemBlock block = nullptr;
  uint32_t room = kListRoom, count = 0;
  if (Host().NewMemBlock(&block, 4 + 4 * room) != 0 || block == nullptr) return nullptr;
  exportkit::ContainerObjectIterator objects(page, layer);
  ObjectRef object = 0;
  exportkit::ObjPosition position{};
  bool keeping = limit <= 0;
  while (objects.Next(&object, &position) != 0) {
    if (limit > 0 && !keeping) {
      keeping = object == limit;
      continue;
    }
    if (limit < 0 && object == -limit) break;
    if (!IsSliceObject(object)) continue;
    if (count == room) {
      room += kListGrowth;
      if (Host().ResizeMemBlock(&block, 4 + 4 * room) != 0) {
        Host().FreeMemBlock(block);
        return nullptr;
      }
    }
    std::memcpy(static_cast<uint8_t*>(block) + 4 + 4 * count, &object, 4);
    ++count;
  }
  if (count == 0) {
    Host().FreeMemBlock(block);
    return nullptr;
  }
  std::memcpy(block, &count, 4);
  return block;
}

uint32_t SliceCount(MemBlock list) {
  uint32_t count = 0;
  if (list != nullptr) std::memcpy(&count, list, 4);
  return count;
}

ObjectRef SliceAt(MemBlock list, uint32_t index) {
  ObjectRef object = 0;
  std::memcpy(&object, static_cast<const uint8_t*>(list) + 4 + 4 * index, 4);
  return object;
}

}  // namespace lm::webcutter

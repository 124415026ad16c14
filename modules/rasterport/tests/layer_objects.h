// What the tests look at after an import: the objects of the current layer.
#pragma once

#include <vector>

#include "host_testing/module_host.h"
#include "sdk/services/page_service.h"

namespace lm::rasterport::testing {

// The current layer's objects, back to front.
inline std::vector<ObjectRef> CurrentLayerObjects(lm::testing::ModuleHost& modules) {
  PageService& pages = *modules.host().services().page;
  const LayerRef layer = pages.GetCurrentLayer();
  std::vector<ObjectRef> objects;
  for (int32_t i = 1; i <= pages.GetObjectCount(layer); ++i) objects.push_back(pages.GetObjectByIndex(layer, i));
  return objects;
}

}  // namespace lm::rasterport::testing

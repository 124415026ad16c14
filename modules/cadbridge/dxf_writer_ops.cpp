#include "dxf_writer_ops.h"

#include <string>

#include "dxf_geometry.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr const char* kPageSuite = "QZX LM Page Suite";

// The layer's name as the page suite gives it; empty when the suite or the
// layer is missing.
std::string LayerNameOf(int32_t layerNumber) {
  SuiteBroker* broker = nullptr;
  void* table = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr) return {};
  if (broker->AcquireSuite(kPageSuite, 1, &table) != 0 || table == nullptr) return {};
  const PageService& pages = *static_cast<const PageService*>(table);
  char name[kLayerNameSize] = {};
  const LayerRef layer = pages.GetLayerByIndex(pages.GetCurrentPage(), layerNumber);
  if (layer > 0) pages.GetLayerName(layer, name, sizeof name);
  broker->ReleaseSuite(kPageSuite, 1);
  return name;
}

}  // namespace

void CurrentLayerDxfName(int32_t layerNumber) {
  Import().currentLayerName = DxfLayerName(LayerNameOf(layerNumber), layerNumber);
}

int16_t DxfWriteDocPoint(const FixedPoint& p, int16_t base) {
  FixedPoint dxf{};
  DocToDxfPoint(p, &dxf);
  return DxfWritePoint3(dxf, base);
}

Fixed AveragePenSize(ObjectRef object) {
  FixedPoint size{};
  int32_t kind = 0;
  Host().GetObjectPenSize(object, &size, &kind);
  return Fixed((int64_t(size.v) + size.h) / 2);
}

int16_t FreeBlockIfAny(MemBlock block) {
  if (block != nullptr) Host().FreeMemBlock(block);
  return 0;
}

}  // namespace lm::cadbridge

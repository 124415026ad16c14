#include "dxf_layers.h"
#include "dxf_services.h"

#include <cstring>

#include "dxf_state.h"
#include "dxf_stream.h"
#include "dxf_tables.h"
#include "sdk/host_services.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {}  // namespace

int16_t AddLayerRecord(const std::string& name, int16_t colour, int16_t lineType, uint8_t visible) {
  DxfLayerRecord entry{};
  if (name.size() >= sizeof entry.name) return FailImport(kStatusBadData);
  std::memcpy(entry.name, name.data(), name.size());
  entry.colour = colour;
  entry.lineType = lineType;
  entry.visible = visible;
  DxfImportState& s = Import();
  const PageRef page = Pages().GetCurrentPage();
  LayerRef layer = 0;
  if (s.layers.empty()) {
    entry.hostLayer = 1;
    layer = Pages().GetLayerByIndex(page, 1);
  } else {
    entry.hostLayer = int16_t(Pages().GetLayerCount(page) + 1);
    layer = Pages().InsertLayer(name.c_str(), entry.hostLayer);
  }
  s.layers.push_back(entry);
  if (const int32_t status = Pages().SetLayerName(layer, name.c_str()); status != 0) return int16_t(status);
  Pages().SetCurrentLayer(layer);
  return kStatusOk;
}

int16_t SelectLayer(std::string name) {
  DxfImportState& s = Import();
  if (name.empty()) name = s.currentLayerName;
  const bool isZero = name == "0";
  if (!SameText(name, s.currentLayerName)) {
    const int32_t found = FindLayerIndex(name);
    if (found >= 0) {
      Pages().SetCurrentLayer(Pages().GetLayerByIndex(Pages().GetCurrentPage(), s.layers[size_t(found)].hostLayer));
    } else if (const int16_t status = AddLayerRecord(name, 7, -1, 1); status != kStatusOk) {
      return status;
    }
    s.currentLayerName = name;
    if (!isZero) s.currentLineType = s.layers[size_t(FindLayerIndex(name))].lineType;
  }
  if (!isZero)
    if (const int32_t index = FindLayerIndex(name); index >= 0) s.currentColor = s.layers[size_t(index)].colour;
  return kStatusOk;
}

int16_t ApplyLayerVisibility() {
  const PageRef page = Pages().GetCurrentPage();
  for (const DxfLayerRecord& record : Import().layers) {
    if (record.visible != 0) continue;
    const int32_t status = Pages().SetLayerVisible(page, Pages().GetLayerByIndex(page, record.hostLayer), 0);
    if (status != 0) return int16_t(status);
  }
  return kStatusOk;
}

}  // namespace lm::cadbridge

#include "dxf_entity_groups.h"

#include <string>

#include "dxf_layers.h"
#include "dxf_page_fitting.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "dxf_tables.h"

namespace lm::cadbridge {

int16_t ReadGroupValueOf(int16_t code, EntityGroups* g, bool layerColour) {
  std::string text;
  if (code == 8) {
    int16_t status = DxfReadString(text, kDxfValueLimit);
    if (status == kStatusOk) status = SelectLayer(text);
    if (status == kStatusOk && layerColour) g->colour = Import().currentColor;
    return status;
  }
  if (code == 6) {
    const int16_t status = DxfReadString(text, kDxfValueLimit);
    g->lineType = FindLineType(text);
    return status;
  }
  if (code == 62) return DxfReadGroupCode(&g->colour);
  if (code == 70) return DxfReadGroupCode(&g->flags);
  if (GroupCodeWithin(code, 10, 13)) return DxfReadReal(&g->points[code - 10][0]);
  if (GroupCodeWithin(code, 20, 23)) return DxfReadReal(&g->points[code - 20][1]);
  if (GroupCodeWithin(code, 30, 33)) return DxfReadReal(&g->points[code - 30][2]);
  if (GroupCodeWithin(code, 40, 59)) {
    g->has[code - 40] = true;
    return DxfReadReal(&g->reals[code - 40]);
  }
  if (GroupCodeWithin(code, 210, 230) && code % 10 == 0) return DxfReadReal(&g->extrusion[(code - 210) / 10]);
  return DxfReadString(text, kDxfValueLimit);
}

int16_t ReadSpaceGroup() {
  int16_t space = 0;
  const int16_t status = DxfReadGroupCode(&space);
  if (status == kStatusOk && space != 0) Import().paperSpace = true;
  return status;
}

int16_t DropRemainingGroups() {
  std::string text;
  while (true) {
    if (const int16_t status = DxfReadString(text, kDxfValueLimit); status != kStatusOk) return status;
    int16_t code = 0;
    if (const int16_t status = DxfReadGroupCode(&code); status != kStatusOk) return status;
    if (code == 0) return kStatusOk;
  }
}

int16_t ReadEntityGroups(EntityGroups* groups, bool layerColour) {
  return ForEachGroup([&](int16_t code) { return ReadGroupValueOf(code, groups, layerColour); });
}

void EntityToDrawing(double point[3], const double extrusion[3], const BlockMatrix* transform) {
  OcsToWcs(point, extrusion[0], extrusion[1], extrusion[2]);
  if (transform != nullptr) ApplyBlockMatrix(*transform, point);
}

FixedPoint DrawingToDocument(const double point[3]) {
  FixedPoint out{};
  DxfPointToFixedPoint(point, &out);
  return out;
}

}  // namespace lm::cadbridge

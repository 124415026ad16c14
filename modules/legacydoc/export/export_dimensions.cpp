// Dimension objects written as kind-52 'DIMN' records carrying the 384
// bytes the file keeps of the dimensioning module's record.
#include <cstring>

#include "export/export_walk.h"
#include "objects/dimension_objects.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {

bool ExportWalk::ExportDimension(ObjectRef object) {
  if (Host().GetPluginObjectDataSize(object) < kDimensionRecordSize) return false;
  DimensionRecord dimension;
  std::memcpy(&dimension, Host().GetObjectRecord(object), sizeof dimension);
  // Area and perimeter labels have no stored form: they are written as what
  // they draw rather than left out.
  if (dimension.kind == kDimArea || dimension.kind == kDimPerimeter) return false;
  FixedRect bounds{};
  Host().GetTextObjectBounds(object, &bounds);
  int16_t rect[4];
  WholeRect(bounds, rect);
  ObjectRecord r = NewExportRecord(rect, kStoredPlugin, layerNumber_);
  r.mode = 2;
  r.code = kCodeDimension;
  ExportPenAndColors(object, r);
  uint8_t data[kStoredDimensionSize];
  UnmapDimensionData(dimension, data);
  return AppendObjectRecord(r, data, sizeof data);
}

}  // namespace lm::legacydoc

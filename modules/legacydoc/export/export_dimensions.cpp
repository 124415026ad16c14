// Plug-in objects written as kind-52 records: dimensions ('DIMN') carrying
// the 384 bytes the file keeps of the dimensioning module's record, grids
// and circles ('grid', 'CCir') their two values in the record itself.
#include <cstring>

#include "export/export_walk.h"
#include "objects/dimension_objects.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {

ObjectRecord ExportWalk::PluginRecord(ObjectRef object, const FixedRect& bounds, uint32_t code) {
  int16_t rect[4];
  WholeRect(bounds, rect);
  ObjectRecord r = NewExportRecord(rect, kStoredPlugin, layerNumber_);
  r.mode = 2;
  r.code = code;
  ExportPenAndColors(object, r);
  return r;
}

bool ExportWalk::ExportDimension(ObjectRef object) {
  if (Host().GetPluginObjectDataSize(object) < kDimensionRecordSize) return false;
  DimensionRecord dimension;
  std::memcpy(&dimension, Host().GetObjectRecord(object), sizeof dimension);
  // Area and perimeter labels have no stored form: they are written as what
  // they draw rather than left out.
  if (dimension.kind == kDimArea || dimension.kind == kDimPerimeter) return false;
  FixedRect bounds{};
  Host().GetTextObjectBounds(object, &bounds);
  ObjectRecord r = PluginRecord(object, bounds, kCodeDimension);
  uint8_t data[kStoredDimensionSize];
  UnmapDimensionData(dimension, data);
  return AppendObjectRecord(r, data, sizeof data);
}

bool ExportWalk::ExportTwoValues(ObjectRef object, uint32_t code) {
  int16_t values[2] = {};
  if (Host().GetPluginObjectDataSize(object) < sizeof values) return false;
  std::memcpy(values, Host().GetObjectRecord(object), sizeof values);
  FixedRect frame{};
  Host().GetObjectFrame(object, &frame);
  ObjectRecord r = PluginRecord(object, frame, code);
  r.param1 = values[0];
  r.param2 = values[1];
  return AppendObjectRecord(r, nullptr, 0);
}

}  // namespace lm::legacydoc

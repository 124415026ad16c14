#include "dxf_entities.h"

#include <algorithm>

#include "dxf_colors.h"
#include "dxf_converters.h"
#include "dxf_layers.h"
#include "dxf_page_fitting.h"
#include "dxf_shared_paint.h"
#include "dxf_splines.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

using Converter = int16_t (*)(ObjectRef* out, const BlockMatrix* transform);
struct EntityConverter {
  const char* name;
  Converter convert;  // null: read for its layer and dropped until it has a converter
};
const EntityConverter kConverters[] = {
    {"LINE", &ReadLineEntity},
    {"POLYLINE", &ReadPolylineEntity},
    {"TEXT", &ReadTextEntity},
    {"INSERT", &ReadInsertEntity},
    {"CIRCLE", &ReadCircleEntity},
    {"ELLIPSE", &ReadEllipseEntity},
    {"ARC", &ReadArcEntity},
    {"SOLID", &ReadSolidEntity},
    {"TRACE", &ReadTraceEntity},
    {"POINT", &ReadPointEntity},
    {"RAY", &ReadRayEntity},
    {"XLINE", &ReadXLineEntity},
    {"DIMENSION", &ReadDimensionEntity},
    {"ACAD_TABLE", &ReadTableEntity},
    {"3DFACE", &Read3DFaceEntity},
    {"LWPOLYLINE", &ReadLwPolylineEntity},
    {"MTEXT", &ReadMTextEntity},
    {"HATCH", &ReadHatchEntity},
    {"SPLINE", &ReadSplineEntity},
};

// Reads and drops group pairs up to the next group code 0; with `layers`
// the layer group (8) selects its layer, as a converter's loop does.
int16_t DropGroups(ObjectRef* out, bool layers) {
  *out = -1;
  std::string value;
  return ForEachGroup([&](int16_t code) {
    int16_t status = DxfReadString(value, kDxfValueLimit);
    if (status == kStatusOk && layers && code == 8) status = SelectLayer(value);
    return status;
  });
}

// Where the model's entities reached before the next one.
struct ModelReach {
  DrawingExtents points;
  FixedRect bounds;
  bool outOfRange;
};

}  // namespace

// An entity of a kind the import does not convert, counted by kind for the
// report after the import; a solid of 3D modelling too, so that the user
// reads which kinds went missing rather than the general 3D alert.
void NoteLeftOut(const std::string& name) {
  DxfImportState& s = Import();
  if (s.paperSpace) return;  // counted with the paper space
  // A block's template of the attributes its INSERTs fill in: the ATTRIBs
  // after each INSERT draw the values.
  if (name == "ATTDEF") return;
  const auto kind = std::find_if(s.leftOut.begin(), s.leftOut.end(), [&](const auto& k) { return k.first == name; });
  if (kind != s.leftOut.end())
    ++kind->second;
  else
    s.leftOut.emplace_back(name, 1);
}

int32_t EntitiesMet() { return Import().entitiesMet; }

int16_t NewObjectOfKind(ObjectRef* out, int16_t kind, bool place) {
  *out = -1;
  DxfImportState& s = Import();
  if (s.objectsMade >= s.objectLimit) return FailImport(kStatusTooManyObjects);
  ++s.objectsMade;
  *out = Host().NewObject();
  if (*out == -1) return kStatusOutOfMemory;
  if (Host().MakeObjectOfKind(kind, *out) != 0) return kStatusOutOfMemory;
  if (!place) return kStatusOk;
  // On top of the current layer, the layer of the entity.
  return Services().page->PlaceObjectAt(nullptr, *out) == 0 ? kStatusOk : kStatusOutOfMemory;
}

int16_t SkipEntity(ObjectRef* out) { return DropGroups(out, false); }

int16_t DispatchEntity(const std::string& name, ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  for (const EntityConverter& c : kConverters)
    if (SameText(name, c.name)) return c.convert != nullptr ? c.convert(out, transform) : DropGroups(out, true);
  const int16_t status = SkipEntity(out);
  if (status == kStatusOk) NoteLeftOut(name);
  return status;
}

void ApplyEntityPen(ObjectRef object, int16_t colour, int16_t /*lineType*/, Fixed penWidth) {
  if (object == -1) return;
  ColorRecord record{};
  DxfColorToColorRecord(&record, colour);
  if (penWidth != 0)
    SetSharedPenInk(object, record);
  else
    Host().SetObjectPenInkData(object, 0, nullptr, 0, "");
  Host().SetObjectFillInkData(object, 0, nullptr, 0, "");
  if (penWidth != 0) SetSharedPlainStroke(object, penWidth);
}

void ExtendImportExtents(Fixed top, Fixed left, Fixed bottom, Fixed right) {
  FixedRect& b = Import().drawingBounds;
  b.top = std::min(b.top, top);
  b.left = std::min(b.left, left);
  b.bottom = std::max(b.bottom, bottom);
  b.right = std::max(b.right, right);
}

int16_t ReadEntitiesSection(int16_t* stop) {
  DxfStream& stream = Stream();
  DxfImportState& s = Import();
  int32_t position = 0;
  Services().fileSystem->GetFilePosition(stream.file, &position);
  int32_t remaining = (s.fileLength - position) + (stream.bufferCount - stream.bufferPos) + s.blocksLength;
  // At least one byte per step: a short file must not divide by zero.
  const int32_t step = std::max<int32_t>(1, remaining / 100 - s.progressDone);
  stream.bytesRead = 0;
  int32_t lastLevel = 25;
  if (s.placementDone == 0) PageFitting();
  std::string name;
  int16_t code = 0;
  int16_t status = DxfReadStructureCode(&code);
  if (status != kStatusOk || code != 0) status = kStatusBadData;
  if (status == kStatusOk) status = DxfReadString(name, kDxfValueLimit);
  while (status == kStatusOk && !SameText(name, "ENDSEC")) {
    ++s.entitiesMet;
    ObjectRef object = -1;
    s.paperSpace = false;
    const ModelReach reach{s.pointsMet, s.drawingBounds, s.outOfRange};
    if ((status = DispatchEntity(name, &object, nullptr)) != kStatusOk) break;
    // The page holds the model; a layout's paper is left out, and said so.
    // Nor is it where the model reaches: a title block near the origin
    // would otherwise stretch a drawing far from it.
    if (s.paperSpace) {
      ++s.paperSpaceLeftOut;
      if (object != -1) Host().DisposeObject(object);
      object = -1;
      s.pointsMet = reach.points, s.drawingBounds = reach.bounds, s.outOfRange = reach.outOfRange;
    }
    if (object != -1) ++s.objectCount;
    if ((status = DxfReadString(name, kDxfValueLimit)) != kStatusOk) break;
    remaining -= stream.bytesRead;
    stream.bytesRead = 0;
    const int32_t level = remaining / step;
    if (level < lastLevel) {
      Host().UpdateProgress(lastLevel - level);
      lastLevel = level;
    }
  }
  if (status != kStatusOk) {
    stream.lastError = status;
    return status;
  }
  *stop = int16_t(Host().UpdateProgress(25));
  return kStatusOk;
}

}  // namespace lm::cadbridge

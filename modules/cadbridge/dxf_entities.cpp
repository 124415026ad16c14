#include "dxf_entities.h"

#include <algorithm>
#include <cstring>

#include "dxf_colors.h"
#include "dxf_page_fitting.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr int16_t kNameLimit = 256;

// The names that have a converter. Until the converters are in place each
// of them is read for its layer and skipped.
constexpr const char* kConverted[] = {"LINE",  "POLYLINE", "TEXT",  "INSERT", "CIRCLE", "ELLIPSE",   "ARC",
                                      "SOLID", "TRACE",    "POINT", "RAY",    "XLINE",  "DIMENSION", "3DFACE"};

// Reads and drops group pairs up to the next group code 0; with `layers`
// the layer group (8) selects its layer, as a converter's loop does.
int16_t DropGroups(ObjectRef* out, bool layers) {
  *out = -1;
  std::string value;
  while (true) {
    int16_t code = 0;
    if (const int16_t status = DxfReadGroupCode(&code); status != kStatusOk) return status;
    if (code == 0) return kStatusOk;
    if (const int16_t status = DxfReadString(value, kNameLimit); status != kStatusOk) return status;
    if (layers && code == 8)
      if (const int16_t status = SelectLayer(value); status != kStatusOk) return status;
  }
}

int32_t FindLayerIndex(const std::string& name) {
  const auto& layers = Import().layers;
  for (size_t i = 0; i < layers.size(); ++i)
    if (SameText(layers[i].name, name)) return int32_t(i);
  return -1;
}

}  // namespace

int32_t EntitiesMet() { return Import().entitiesMet; }

int16_t NewObjectOfKind(ObjectRef* out, int16_t kind) {
  *out = Host().NewObject();
  if (*out == -1) return kStatusOutOfMemory;
  return int16_t(Host().MakeObjectOfKind(kind, *out));
}

int16_t SkipEntity(ObjectRef* out) { return DropGroups(out, false); }

int16_t DispatchEntity(const std::string& name, ObjectRef* out, const BlockMatrix* /*transform*/) {
  *out = -1;
  for (const char* converted : kConverted)
    if (SameText(name, converted)) return DropGroups(out, true);
  return SkipEntity(out);
}

int16_t SelectLayer(std::string name) {
  DxfImportState& s = Import();
  if (name.empty()) name = s.currentLayerName;
  const bool isZero = name == "0";
  if (!SameText(name, s.currentLayerName)) {
    if (name.size() >= sizeof DxfLayerRecord{}.name) {
      Stream().lastError = kStatusBadData;
      return kStatusBadData;
    }
    PageService& pages = *Services().page;
    const PageRef page = pages.GetCurrentPage();
    const int32_t found = FindLayerIndex(name);
    if (found >= 0) {
      pages.SetCurrentLayer(pages.GetLayerByIndex(page, s.layers[size_t(found)].hostLayer));
    } else {
      DxfLayerRecord entry{};
      std::memcpy(entry.name, name.data(), name.size());
      s.layers.push_back(entry);
      s.layers.back().hostLayer = int16_t(s.layers.size());
      LayerRef layer = 0;
      if (s.layers.size() == 1) {
        layer = pages.GetLayerByIndex(page, 1);
      } else {
        const int32_t count = pages.GetLayerCount(page);
        layer = pages.InsertLayer(name.c_str(), count + 1);
        s.layers.back().hostLayer = int16_t(count + 1);
      }
      pages.SetLayerName(layer, name.c_str());
      pages.SetCurrentLayer(layer);
    }
    s.currentLayerName = name;
    if (!isZero) {
      const DxfLayerRecord& entry = s.layers[size_t(FindLayerIndex(name))];
      s.currentColor = entry.colour;
      s.currentLineType = entry.lineType;
    }
  }
  if (!isZero)
    if (const int32_t index = FindLayerIndex(name); index >= 0) s.currentColor = s.layers[size_t(index)].colour;
  return kStatusOk;
}

void ApplyEntityPen(ObjectRef object, int16_t colour, int16_t /*lineType*/, Fixed penWidth) {
  if (object == -1) return;
  ColorRecord record{};
  DxfColorToColorRecord(&record, colour);
  if (penWidth != 0)
    Host().SetObjectPenInkData(object, 1, &record, sizeof record, "");
  else
    Host().SetObjectPenInkData(object, 0, nullptr, 0, "");
  Host().SetObjectFillInkData(object, 0, nullptr, 0, "");
  if (penWidth != 0) {
    const Fixed stroke[8] = {penWidth, penWidth, 0, 0, 0, 0, 0, 0};
    static_assert(sizeof stroke == 32);
    Host().SetObjectStrokeData(object, 1, stroke, sizeof stroke);
  }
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
  int16_t status = DxfReadGroupCode(&code);
  if (status != kStatusOk || code != 0) status = kStatusBadData;
  if (status == kStatusOk) status = DxfReadString(name, kNameLimit);
  while (status == kStatusOk && !SameText(name, "ENDSEC")) {
    ++s.entitiesMet;
    ObjectRef object = -1;
    if ((status = DispatchEntity(name, &object, nullptr)) != kStatusOk) break;
    if (object != -1) ++s.objectCount;
    if ((status = DxfReadString(name, kNameLimit)) != kStatusOk) break;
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

#include "render_record.h"

#include <utility>

#include "model_cache.h"
#include "module_state.h"
#include "sdk/byte_order.h"
#include "sdk/draw_port.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

// With several parts, each is first measured in a box of this size so that
// their depths compare whatever the record's own size.
constexpr Vector3 kProbeSize{30000.0, 30000.0, 10000.0};

std::vector<PartSpan> PartsOf(Record record, bool* sound) {
  std::vector<PartSpan> parts;
  *sound = WalkParts(record.bytes, record.size, ByteOrder::Little, [&](const PartSpan& p) { parts.push_back(p); });
  return parts;
}

}  // namespace

void FillRenderSetup(Record record, const PartSpan* part, RenderSetup* setup) {
  *setup = RenderSetup{};
  const ExtrusionHeader header = record.Header();
  if (part != nullptr) {
    const PartHeader p = LoadPart(record.bytes + part->offset);
    setup->partOffset = p.offset;
    setup->partScale = p.scale;
  }
  setup->material = header.material;
  setup->light = header.light;
  setup->view = header.view;
  setup->record = record.bytes;
  setup->recordPartCount = header.partCount;
}

void PrepareObjectSpec(Record record, const PartSpan& part, ObjectDBSpec* spec) {
  PreparePartSpec(record, record.bytes + part.offset, part.vertexStart, part.pointCount, spec);
}

void PreparePartSpec(Record record, const uint8_t* at, uint32_t vertexStart, int32_t pointCount, ObjectDBSpec* spec) {
  *spec = ObjectDBSpec{};
  const PartHeader p = LoadPart(at);
  if (p.kindFlags & kPartRevolved) {
    spec->revolution = {p.axisRatio, p.startAngle, p.sweepAngle, p.axisOrientation, p.sweepSteps, p.fullTurn != 0};
  }
  spec->kindFlags = uint32_t(p.kindFlags);
  spec->surfaceCount = p.surfaceCount;
  if ((p.hasContours & 0xFF) != 0 && p.contourCount > 0) {
    spec->hasContours = true;
    for (int32_t i = 0; i < p.contourCount; ++i) {
      spec->contourCounts.push_back(i < kInlineContours
                                        ? p.contourLengths[i]
                                        : int32_t(LoadLE32(at + kPartHeaderSize + 4 * (i - kInlineContours))));
    }
  }
  ByteReader points(at + vertexStart, uint64_t(kVertexSize) * uint64_t(pointCount));
  spec->points.reserve(size_t(pointCount));
  for (int32_t i = 0; i < pointCount; ++i) spec->points.push_back(ReadVector(points));
  FillRenderSetup(record, nullptr, &spec->setup);
  spec->setup.partOffset = p.offset;
  spec->setup.partScale = p.scale;
  if (record.Header().state == kStateWireframe) spec->kindFlags |= kPartWireframe;
}

void SortPartsByDepth(std::vector<PartDepthEntry>& entries) {
  // A swap needs a strictly smaller key, so parts of equal depth keep the
  // order they are stored in.
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    for (size_t j = i; j < entries.size(); ++j) {
      if (entries[j].maxZ < entries[i].maxZ) std::swap(entries[i], entries[j]);
    }
  }
}

bool RenderObjectParts(Record record) {
  if (!record) return false;
  const int32_t partCount = record.Header().partCount;
  if (partCount <= 0) return false;
  bool sound = false;
  const std::vector<PartSpan> parts = PartsOf(record, &sound);
  if (!sound) return false;
  std::vector<PartDepthEntry> entries;
  bool ok = true;
  for (const PartSpan& part : parts) {
    if (int32_t(entries.size()) >= partCount) break;
    ObjectDBSpec spec;
    PrepareObjectSpec(record, part, &spec);
    if (partCount > 1) spec.setup.view.size = kProbeSize;
    PartDepthEntry entry;
    entry.part = part;
    entry.database = SeenObjectDB(spec);
    if (!entry.database) {
      ok = false;
      break;
    }
    entry.maxZ = entry.database->GetObjMaxZInWorldCoords();
    entries.push_back(std::move(entry));
  }
  if (!ok) {
    // Nothing of the record is drawn when one part cannot be.
    return false;
  }
  if (partCount > 1) SortPartsByDepth(entries);
  for (PartDepthEntry& entry : entries) {
    if (partCount > 1) {
      ObjectDBSpec spec;
      PrepareObjectSpec(record, entry.part, &spec);
      entry.database->SetupRenderInfo(spec.setup);
      entry.database->Transform3DObject();
    }
    entry.database->RenderTheObject();
  }
  return true;
}

void SyncLightColorModel(Record record) {
  if (!record) return;
  ExtrusionHeader h = record.Header();
  if (h.material.colour.IsCmyk()) {
    h.light.colour.ToCmykModel();
  } else {
    h.light.colour.ToRgbModel();
  }
  record.Store(h);
}

void RenderExtrudedObject(Record record) {
  if (!record) return;
  SyncLightColorModel(record);
  const bool framed = ModuleHostGlobals->hostContext->facetFramingRequest != 0;
  if (framed) Module().frameFacets = 1;
  RenderObjectParts(record);
  if (framed) Module().frameFacets = 0;
}

void RenderExtrusionData(Record record) { RenderObjectParts(record); }

}  // namespace lm::extrude

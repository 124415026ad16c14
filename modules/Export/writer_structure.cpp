// Layers, groups, objects and clipping regions of the page pass, as kit
// layers, segments and regions.
#include <cstdio>
#include <cstring>

#include "export_records.h"
#include "framework.h"
#include "insofilt.h"
#include "kit_interface.h"
#include "shell/module_globals.h"

namespace lm::exporter {

FixedRect gObjectBounds{};
int16_t gRegionDepth = 0;
uint8_t gPRS = 0;

namespace {

constexpr uint16_t kSpecialLayerId = 0xFFFE;
constexpr int32_t kSegmentObjectId = -2;

// The name as sent: on a walk over several pages the page number follows it,
// and a long name gives way to the number rather than the other way round.
void KitLayerName(const char* name, int32_t pageCount, int32_t pageNumber, char (&out)[256]) {
  if (pageCount <= 1) {
    std::snprintf(out, sizeof out, "%s", name);
    return;
  }
  char suffix[16];
  const int written = std::snprintf(suffix, sizeof suffix, "/%02d", pageNumber);
  const int room = int(sizeof out) - 1 - written;
  std::snprintf(out, sizeof out, "%.*s%s", room, name, suffix);
}

}  // namespace

int32_t CExInsoFilt::SetLayer(LayerInfo* layer, int32_t endFlag) {
  // A kit layer stays open until another one begins or the run ends.
  if (endFlag != 0 || layer == nullptr) return 1;
  if (std::strncmp(layer->name, openLayerName, sizeof openLayerName) == 0) return 1;
  if (openLayerName[0] != '\0') KitTable().CEndLayer(KitHandle());
  const uint16_t id = layer->special != 0 ? kSpecialLayerId : uint16_t(++layerCounter);
  char name[256] = {};
  std::memcpy(name, layer->name, sizeof name - 1);
  KitLayerName(name, pageCount, pageNumber, openLayerName);
  KitTable().CBeginLayer(KitHandle(), id, openLayerName);
  return 1;
}

int32_t CExInsoFilt::BeginObject(ObjectRef object, void*) {
  if (const ObjectHeader* header = Host().GetObjectHeader(object)) gObjectBounds = header->bounds;
  if (Host().GetObjectKind(object) == kObjectComposite) BeginGroup(kSegmentObjectId);
  SyncGroupStack(object);
  return 0;
}

int32_t CExInsoFilt::EndObject(ObjectRef object, int32_t) {
  ++objectsDone;
  auto percent = float(1.0 / double(objectTotal) * double(objectsDone) * 100.0);
  if (percent < 1) percent = 1;
  if (percent > 100) percent = 100;
  if (Host().GetObjectKind(object) == kObjectComposite) EndGroup(kSegmentObjectId);
  ProgressSet(int32_t(percent));
  return 0;
}

int32_t CExInsoFilt::BeginGroup(int32_t id) {
  const filterkit::KitPoint bounds[2] = {};
  KitTable().CBeginSegment(KitHandle(), id, bounds);
  return 1;
}

int32_t CExInsoFilt::EndGroup(int32_t) {
  KitTable().CEndSegment(KitHandle());
  return 1;
}

// Only the outermost clip reaches the kit: saves and restores inside it
// only count.
int32_t CExInsoFilt::OnSavePortState() {
  ++gRegionDepth;
  if (gRegionDepth <= 1) {
    gPRS = 1;
    KitTable().CBeginRegion(KitHandle(), gRegionDepth);
  }
  return 1;
}

int32_t CExInsoFilt::OnMarkPortState() {
  if (gRegionDepth <= 1) {
    gPRS = 0;
    KitTable().CEndRegion(KitHandle());
    KitTable().CRegionIndicator(KitHandle(), gRegionDepth, 2);
  }
  return 1;
}

int32_t CExInsoFilt::OnRestorePortState() {
  if (gRegionDepth <= 1) KitTable().CRegionIndicator(KitHandle(), gRegionDepth, 1);
  --gRegionDepth;
  return 1;
}

}  // namespace lm::exporter

// Hatch inks as the kit's standard hatches (basic dialect) or hatch styles
// defined layer by layer (Illustrator dialect).
#include <cmath>
#include <cstring>

#include "attributes.h"
#include "checks.h"
#include "fills.h"
#include "insofilt.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"
#include "sdk/procs/maths_types.h"
#include "shell/module_globals.h"

namespace lm::exporter {

using namespace filterkit;

int32_t gDefinedHatches = 0;

namespace {

constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kLayerSize = 104;
constexpr double kHatchRadiansPerDegree = 0.017453292519444445;

ColorRecord ColourAt(const uint8_t* at) {
  ColorRecord colour;
  std::memcpy(&colour, at, sizeof colour);
  return colour;
}

DashRecord DashAt(const uint8_t* at) {
  DashRecord dash{};
  dash.count = int32_t(LoadLE32(at + 4));
  dash.lengths[0] = Fixed(LoadLE32(at + 8));
  dash.lengths[1] = Fixed(LoadLE32(at + 12));
  return dash;
}

int16_t Whole(const uint8_t* at) { return int16_t(Fixed(LoadLE32(at)) >> 16); }

int16_t StandardIndexOfFirst(int32_t a) {
  if (a < 23) return 2;
  if (a <= 67) return 3;
  if (a <= 112) return 1;
  if (a <= 157) return 4;
  return 2;
}

void Direction(int32_t a, HatchLayer& layer) {
  const double t = std::tan(a * kHatchRadiansPerDegree);
  if (a == 0) {
    layer.directionX = 0, layer.directionY = 1;
  } else if (a < 90) {
    layer.directionX = int16_t(-std::ceil(100 * t)), layer.directionY = 100;
  } else if (a == 90) {
    layer.directionX = -1, layer.directionY = 0;
  } else {
    layer.directionX = int16_t(std::ceil(100 * t)), layer.directionY = -100;
  }
}

}  // namespace

void ConvertHatch(const uint8_t* data, uint32_t size, HatchState& state) {
  state = HatchState{};
  if (data == nullptr || size < kHeaderSize) return;
  const uint32_t backgroundSize = LoadLE32(data);
  const auto layers = int16_t(LoadLE16(data + 4));
  if (backgroundSize != 0) {
    state.opaque = true;
    const bool solid = size >= 36 && LoadLE32(data + 8) == 1;
    state.background = solid ? KitColourOf(ColourAt(data + 12)) : FallbackWhite();
  }
  if (layers <= 0) return;
  state.index = 1;
  int32_t count = layers;
  if (count > kHatchLayers) {
    EXPORT_REPORT("To many hatch layers !");
    count = kHatchLayers;  // the layers past the tenth are left out
  }
  // Only the layers the ink's data holds.
  const uint64_t first = uint64_t(kHeaderSize) + backgroundSize;
  while (count > 0 && first + uint64_t(count) * kLayerSize > size) --count;
  state.layerCount = int16_t(count);
  if (count == 0) state.index = 0;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* layer = data + first + uint64_t(i) * kLayerSize;
    HatchLayer& out = state.layers[i];
    out.colour = KitColourOf(ColourAt(layer + 80));
    state.lastLayerColour = out.colour;
    int32_t a = Whole(layer + 4);
    EXPORT_CHECK(a >= 0 && a <= 360, "(angle >= 0) && (angle <= 360)");
    a %= 360;
    if (a < 0) a += 360;
    if (a >= 180) a -= 180;
    if (gExportDialect != kDialectIllustrator) {
      if (i == 0) state.index = StandardIndexOfFirst(a);
      if (i == 1) state.index = (a >= 23 && a <= 67) || (a >= 113 && a <= 157) ? 6 : 5;
      continue;
    }
    Direction(a, out);
    out.offset = Whole(layer + 12);
    out.spacing = Whole(layer + 8);
    out.thickness = Whole(layer);
    out.period = int16_t(out.spacing + out.thickness);
    out.lineType = DashToLineType(DashAt(layer + 16));
  }
}

void WriteHatchFill(int32_t verb) {
  const InkSource source = InkOfVerb(verb);
  const auto* data = static_cast<const uint8_t*>(source.ink != kNoInk ? Host().GetInkData(source.ink) : nullptr);
  HatchState state;
  ConvertHatch(data, data != nullptr ? Host().GetInkDataSize(source.ink) : 0, state);
  const ExportTable& t = KitTable();
  if (state.index == 0) {
    SetFillColour(FallbackWhite());
    SetInteriorStyle(kInteriorSolid);
    return;
  }
  SetFillColour(state.lastLayerColour);
  if (state.opaque) {
    SetTransparency(0);
    SetAuxColour(state.background);
  } else {
    SetTransparency(1);
  }
  SetInteriorStyle(kInteriorHatch);
  SetFillReferencePoint(0, 0);
  SetFillReferencePoint(gObjectBounds.left, gObjectBounds.top);
  if (gExportDialect != kDialectIllustrator) {
    t.CHatchIndex(KitHandle(), state.index);
    return;
  }
  const int32_t index = --gDefinedHatches;
  KitPoint directions[kHatchLayers] = {};
  KitCell periods[kHatchLayers] = {};
  int32_t offsets[kHatchLayers] = {};
  int32_t flags[kHatchLayers] = {};
  uint8_t records[kHatchLayers * 48] = {};
  for (int32_t i = 0; i < state.layerCount; ++i) {
    const HatchLayer& layer = state.layers[i];
    directions[i] = MakePoint(layer.directionX, layer.directionY);
    periods[i] = MakeCell(layer.period);
    offsets[i] = uint16_t(layer.offset);
    flags[i] = 1;
    uint8_t* record = records + 48 * i;
    StoreLE32(record, uint16_t(layer.spacing));
    StoreLE32(record + 4, uint16_t(layer.thickness));
    StoreLE32(record + 8, uint16_t(layer.lineType));
    std::memcpy(record + 12, layer.colour.bytes, sizeof layer.colour.bytes);
  }
  t.CHatchStyleDefinition(KitHandle(), index, state.layerCount, directions, periods, offsets, state.layerCount, flags,
                          records);
  t.CHatchIndex(KitHandle(), int16_t(index));
}

}  // namespace lm::exporter

// Gradient inks as the kit's interpolated interiors (basic dialect) or
// gradients of type, stages, angle and centre (Illustrator dialect).
#include <cmath>
#include <cstring>

#include "attributes.h"
#include "checks.h"
#include "fills.h"
#include "insofilt.h"
#include "sdk/byte_order.h"
#include "sdk/procs/maths_types.h"
#include "shell/module_globals.h"

namespace lm::exporter {

using namespace filterkit;

namespace {

constexpr uint32_t kStopsOffset = 848;
constexpr uint32_t kStopSize = 60;
constexpr uint8_t kFullTurnFlag = 4;
constexpr double kDegreesPerRadian = 57.295779512896175;
constexpr double kRadiansPerDegree = 0.017453292519444445;

int32_t RoundHalfUp(double a) {
  const double whole = std::floor(a);
  return int32_t(a - whole < 0.5 ? whole : std::ceil(a));
}

int32_t Whole360(int32_t a) {
  a %= 360;
  return a < 0 ? a + 360 : a;
}

Fixed Field(const uint8_t* data, uint32_t at) { return Fixed(LoadLE32(data + at)); }

// The direction of an interpolated interior: the third and fourth values.
void BasicDirection(int32_t angle, int16_t direction[4]) {
  const int32_t a = Whole360(angle);
  const double t = std::tan(a * kRadiansPerDegree);
  auto c = [t] { return int16_t(std::ceil(100 * t)); };
  int16_t third = 0, fourth = 0;
  if (a == 0)
    third = 1;
  else if (a < 90)
    third = -100, fourth = c();
  else if (a == 90)
    fourth = 1;
  else if (a < 180)
    third = 100, fourth = int16_t(-c());
  else if (a == 180)
    third = -1;
  else if (a < 270)
    third = 100, fourth = int16_t(-c());
  else if (a == 270)
    fourth = -1;
  else
    third = -100, fourth = c();
  direction[0] = direction[1] = 0;
  direction[2] = third;
  direction[3] = fourth;
}

template <typename Entry>
void Rearrange(Entry* list, int32_t n, bool fullTurn) {
  if (fullTurn) {
    for (int32_t k = 0; k < n / 2; ++k) std::swap(list[k], list[n - 1 - k]);
  } else {
    for (int32_t j = 0; j <= n - 2; ++j) list[n + j] = list[n - 2 - j];
  }
}

void Send(GradientState& state, KitColour (*colour)(const GradientState&, int32_t)) {
  if (state.numStages > 31) state.numStages = 31;
  const int32_t stages = state.numStages > 0 ? state.numStages : 0;
  std::vector<KitColour> colours(size_t(stages) + 1);
  for (int32_t k = 0; k <= stages; ++k) colours[size_t(k)] = colour(state, k);
  const ExportTable& t = KitTable();
  if (gExportDialect != kDialectIllustrator) {
    const KitPoint direction[2] = {MakePoint(state.direction[0], state.direction[1]),
                                   MakePoint(state.direction[3], state.direction[2])};
    t.CInterpolatedInterior(KitHandle(), direction, int16_t(colours.size()), colours.data(), state.gradientClass);
    state.stages.clear();
    return;
  }
  std::vector<double> list(size_t(stages), 1.0);
  for (size_t i = 0; i < list.size() && i < state.stages.size(); ++i) list[i] = state.stages[i];
  state.stages.clear();
  t.CGradientType(KitHandle(), state.type, state.ratio);
  t.CGradientStages(KitHandle(), 255, stages, list.data(), colours.data());
  t.CGradientAngle(KitHandle(), state.angle);
  t.CGradientCentre(KitHandle(), state.centreX, state.centreY, 1);
  t.CEntry210(KitHandle(), 0);
}

}  // namespace

int32_t GradientAngle(const FixedPoint& first, const FixedPoint& second) {
  const double dh = FixedToDouble(second.h - first.h);
  const double dv = FixedToDouble(second.v - first.v);
  return RoundHalfUp(180 - std::atan2(dh, dv) * kDegreesPerRadian);
}

int32_t ConvertGradient(const uint8_t* data, uint32_t size, GradientState& state) {
  state = GradientState{};
  if (data == nullptr || size < 36) {
    EXPORT_REPORT("fillStruct");
    return 0;
  }
  const int32_t kind = int32_t(LoadLE32(data + 8));
  const bool fullTurn = (data[12] & kFullTurnFlag) != 0;
  const bool mirrored = kind == 1 && !fullTurn;
  const FixedPoint first{Field(data, 16), Field(data, 20)};
  const FixedPoint second{Field(data, 24), Field(data, 28)};
  int32_t n = int32_t(LoadLE32(data + 32));
  // Only the stops the ink holds are read, and only as many as the colour
  // lists take (a mirrored list needs 2n - 1 entries).
  const int32_t held = size > kStopsOffset ? int32_t((size - kStopsOffset) / kStopSize) : 0;
  const int32_t room = mirrored ? (kGradientColours + 1) / 2 : kGradientColours;
  if (n > kGradientColours) EXPORT_REPORT("numColors <= COLOR_NUM");
  if (n > room) n = room;
  if (n > held) n = held;
  if (n < 0) n = 0;
  const auto stopAt = [data](int32_t k) { return data + kStopsOffset + kStopSize * uint32_t(k); };

  state.numStages = n - 1;
  EXPORT_CHECK(state.numStages > 0, "gInsoData.NumStages>0");
  if (state.numStages > 0) {
    for (int32_t i = 1; i <= state.numStages; ++i) state.stages.push_back(int32_t(LoadLE32(stopAt(i))) * 0.01);
    if (mirrored) {
      for (double& stage : state.stages) stage *= 0.5;
      for (int32_t i = 0; i < state.numStages; ++i) state.stages.push_back(state.stages[size_t(i)] + 0.5);
      state.numStages *= 2;
    }
  }
  Fixed dv = second.v - first.v, dh = second.h - first.h;
  if (dh <= 0) dh = 0x10000;
  if (dv < 0) dv = 0x10000;
  const int32_t angle = GradientAngle(first, second);
  if (kind == 1) {
    state.type = 4;
    state.gradientClass = 0;
    state.centreX = int32_t(FixedToDouble(first.h) * 100);
    state.centreY = int32_t(FixedToDouble(first.v) * 100);
    state.angle = angle * 10;
    state.ratio = 1.0;
  } else if (kind == 3 || kind == 4 || kind == 5) {
    state.type = kind == 5 ? 2 : 3;
    state.gradientClass = kind == 5 ? 0 : 2;
    state.angle = 0;
    state.centreX = state.centreY = 50;
    state.ratio = FixedToDouble(dv) / FixedToDouble(dh);
  } else {
    state.type = 1;
    state.gradientClass = 1;
    state.angle = (360 - angle) * 10;
  }
  if (gExportDialect != kDialectIllustrator) BasicDirection(angle, state.direction);

  const auto colourOf = [&](int32_t k) {
    ColorRecord colour;
    std::memcpy(&colour, stopAt(k) + 4, sizeof colour);
    return colour;
  };
  state.colourCount = mirrored && n > 0 ? 2 * n - 1 : n;
  if (gColorMode == kColourModeIndexed) {
    for (int32_t k = 0; k < n; ++k) {
      const Rgb16 rgb = RgbOf(colourOf(k));
      state.indexes[k] = FindColorIndex(rgb.red, rgb.green, rgb.blue);
    }
    if (mirrored) Rearrange(state.indexes, n, false);
    return 0;
  }
  if (gColorMode != kColourModeByModel || n == 0) return 0;
  const bool cmyk = IsCmyk(colourOf(0));
  for (int32_t k = 0; k < n; ++k) {
    if (cmyk)
      state.cmyk[k] = CmykOf(colourOf(k));
    else
      state.rgb[k] = RgbOf(colourOf(k));
  }
  if (kind == 1) {
    if (cmyk)
      Rearrange(state.cmyk, n, fullTurn);
    else
      Rearrange(state.rgb, n, fullTurn);
  }
  return cmyk ? 2 : 1;
}

void SendGradientIndexed(GradientState& state) {
  Send(state, [](const GradientState& s, int32_t k) {
    const int32_t at = s.type == 1 ? s.numStages - k : k;
    return IndexColour(at >= 0 && at < kGradientColours ? s.indexes[at] : int16_t(0));
  });
}

void SendGradientRgb(GradientState& state) {
  Send(state, [](const GradientState& s, int32_t k) { return ModelRgb(s.rgb[k]); });
}

void SendGradientCmyk(GradientState& state) {
  Send(state, [](const GradientState& s, int32_t k) { return ModelCmyk(s.cmyk[k]); });
}

void WriteGradientFill(int32_t verb) {
  const InkSource source = InkOfVerb(verb);
  const auto* data = static_cast<const uint8_t*>(source.ink != kNoInk ? Host().GetInkData(source.ink) : nullptr);
  const uint32_t size = data != nullptr ? Host().GetInkDataSize(source.ink) : 0;
  GradientState state;
  const int32_t colours = ConvertGradient(data, size, state);
  if (data == nullptr) return;
  if (gColorMode == kColourModeIndexed)
    SendGradientIndexed(state);
  else if (gColorMode == kColourModeByModel)
    colours == 2 ? SendGradientCmyk(state) : SendGradientRgb(state);
}

}  // namespace lm::exporter

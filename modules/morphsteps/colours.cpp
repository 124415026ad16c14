#include "colours.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "blend_state.h"
#include "easing.h"
#include "sdk/fourcc.h"
#include "sdk/procs/maths_types.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

constexpr uint32_t kSpotColour = 0x1000;
constexpr uint32_t kModelCmyk = FourCC("cmyk");
constexpr uint32_t kModelHsv = FourCC("hsvc");
constexpr int32_t kStepInkNameString = 1101;
constexpr int32_t kInkNameSize = 32;

enum class InkRole { kPen, kFill };

InkRef InkOf(ObjectRef object, InkRole role) {
  return role == InkRole::kPen ? Host().GetObjectPenInk(object) : Host().GetObjectFillInk(object);
}

uint8_t& KeepCmyk(InkRole role) { return role == InkRole::kPen ? Engine().keepCmykPen : Engine().keepCmykFill; }

KeyInkCache& Cache(InkRole role) { return role == InkRole::kPen ? Engine().pen : Engine().fill; }

void SetStepInk(ObjectRef step, InkRole role, const ColorRecord& color, const char* name) {
  if (role == InkRole::kPen) {
    Host().SetObjectPenInkData(step, kInkSolid, &color, sizeof color, name);
  } else {
    Host().SetObjectFillInkData(step, kInkSolid, &color, sizeof color, name);
  }
}

// The solid colour of an ink, or false when it has none.
bool SolidColour(InkRef ink, ColorRecord& out) {
  if (ink == 0 || Host().GetInkType(ink) != kInkSolid) return false;
  const void* data = Host().GetInkData(ink);
  if (data == nullptr || Host().GetInkDataSize(ink) < sizeof(ColorRecord)) return false;
  std::memcpy(&out, data, sizeof out);
  return true;
}

void InterpolateInk(InkRole role, ObjectRef keyA, ObjectRef keyB, ObjectRef step, Fixed t, int16_t colourMode,
                    uint8_t wheelDirection) {
  BlendEngineState& state = Engine();
  KeyInkCache& cache = Cache(role);
  const InkRef inkA = InkOf(keyA, role);
  const InkRef inkB = InkOf(keyB, role);
  if (state.refreshKeyAttributes != 0) {
    for (int k = 0; k < 2; ++k) {
      const InkRef ink = k == 0 ? inkA : inkB;
      cache.type[k] = ink != 0 ? Host().GetInkType(ink) : 0;
      if (!SolidColour(ink, cache.color[k])) cache.color[k] = ColorRecord{};
    }
  }
  if (cache.type[0] != kInkSolid || cache.type[1] != kInkSolid) return;
  char nameA[kInkNameSize] = {};
  char nameB[kInkNameSize] = {};
  Host().GetInkLabel(inkA, nameA, sizeof nameA);
  Host().GetInkLabel(inkB, nameB, sizeof nameB);
  const ColorRecord& a = cache.color[0];
  const ColorRecord& b = cache.color[1];
  int16_t mode = colourMode;
  if ((a.flags & kSpotColour) != 0 && (b.flags & kSpotColour) != 0 && std::strcmp(nameA, nameB) == 0) {
    mode = kStepSpotTint;
    KeepCmyk(role) = 0;
  } else if (a.model != kModelCmyk || b.model != kModelCmyk) {
    KeepCmyk(role) = 0;
  } else if (colourMode != kColourRainbow) {
    mode = kStepCmyk;
  }
  ColorRecord out{};
  const char* name = ToolString().FromResource(kStepInkNameString).Text();
  switch (mode) {
    case kStepSpotTint:
      LerpTint(a, b, out, t);
      name = nameA;
      break;
    case kStepHsv: {
      uint16_t ha[3] = {};
      uint16_t hb[3] = {};
      ColorToHsv(a, ha);
      ColorToHsv(b, hb);
      const HSVColor16 hsv{wheelDirection != 0 ? LerpComponent(ha[0], hb[0], t) : LerpHueWrapped(ha[0], hb[0], t),
                           LerpComponent(ha[1], hb[1], t), LerpComponent(ha[2], hb[2], t)};
      RGBColor16 rgb{};
      Host().HSVToRGB(&hsv, &rgb);
      Host().SetColorRGB(&rgb, &out);
      break;
    }
    case kStepCmyk: {
      CMYKColor16 ca{};
      CMYKColor16 cb{};
      Host().GetColorCMYK(&a, &ca);
      Host().GetColorCMYK(&b, &cb);
      const CMYKColor16 cmyk{LerpComponent(ca.cyan, cb.cyan, t), LerpComponent(ca.magenta, cb.magenta, t),
                             LerpComponent(ca.yellow, cb.yellow, t), LerpComponent(ca.black, cb.black, t)};
      Host().CmykToColorSpec(&cmyk, &out);
      break;
    }
    default: {
      RGBColor16 ra{};
      RGBColor16 rb{};
      Host().GetColorRGB(&a, &ra);
      Host().GetColorRGB(&b, &rb);
      const RGBColor16 rgb{LerpComponent(ra.red, rb.red, t), LerpComponent(ra.green, rb.green, t),
                           LerpComponent(ra.blue, rb.blue, t)};
      Host().SetColorRGB(&rgb, &out);
      break;
    }
  }
  // The name is used before any further string is loaded.
  SetStepInk(step, role, out, name);
}

bool AllCmyk(InkRole role, std::initializer_list<ObjectRef> objects) {
  for (ObjectRef object : objects) {
    if (object == kNoObject) continue;
    const InkRef ink = InkOf(object, role);
    const void* data = ink != 0 ? Host().GetInkData(ink) : nullptr;
    if (data == nullptr || Host().GetInkDataSize(ink) < sizeof(ColorRecord)) return false;
    ColorRecord color;
    std::memcpy(&color, data, sizeof color);
    if (color.model != kModelCmyk) return false;
  }
  return true;
}

}  // namespace

uint16_t LerpComponent(uint16_t a, uint16_t b, Fixed t) {
  if (b < a) {
    std::swap(a, b);
    t = kFixedOne - t;
  }
  const int64_t span = int64_t(b) - a;
  if (t >= 0 && t <= kFixedOne) return uint16_t(a + ((int64_t(t) * span) >> 16));
  // Beyond the key objects the colour goes on the same way, within 0..65535.
  const int64_t v = std::clamp<int64_t>((int64_t(t) >> 5) * span + (int64_t(a) << 11), 0, 0x7FFFFFF);
  return uint16_t(v >> 11);
}

uint16_t LerpHueWrapped(uint16_t a, uint16_t b, Fixed t) {
  if (b < a) {
    std::swap(a, b);
    t = kFixedOne - t;
  }
  const int64_t span = (0x10000 - (int64_t(b) - a)) % 0x10000;
  const int64_t c = (int64_t(t) * span) >> 16;
  return uint16_t(((int64_t(a) - c) % 0x10000 + 0x10000) % 0x10000);
}

void LerpTint(const ColorRecord& a, const ColorRecord& b, ColorRecord& out, Fixed t) {
  out = a;
  out.tint = LerpComponent(a.tint, b.tint, t);
}

void ColorToHsv(const ColorRecord& color, uint16_t hsv[3]) {
  if (color.model == kModelHsv) {
    std::copy(color.components, color.components + 3, hsv);
    return;
  }
  RGBColor16 rgb{};
  Host().GetColorRGB(&color, &rgb);
  HSVColor16 out{};
  Host().RGBToHSV(&rgb, &out);
  hsv[0] = out.hue;
  hsv[1] = out.saturation;
  hsv[2] = out.value;
}

void InterpolateStroke(ObjectRef step, ObjectRef keyA, ObjectRef keyB, Fixed t, Fixed lo, Fixed hi, int16_t colourMode,
                       int16_t colourEasing, uint8_t wheelDirection) {
  BlendEngineState& state = Engine();
  if (state.refreshKeyAttributes != 0) {
    const StrokeRef a = Host().GetObjectStroke(keyA);
    const StrokeRef b = Host().GetObjectStroke(keyB);
    const bool plain = Host().GetStrokeType(a) == 1 && Host().GetStrokeType(b) == 1 &&
                       Host().GetStrokeDataSize(a) >= 32 && Host().GetStrokeDataSize(b) >= 32;
    state.plainPens = plain ? 1 : 0;
    if (plain) {
      std::memcpy(state.strokeData[0], Host().GetStrokeData(a), 32);
      std::memcpy(state.strokeData[1], Host().GetStrokeData(b), 32);
    } else {
      state.keptStroke = a;
    }
  }
  const Fixed tc = EaseFraction(t, lo, hi, colourEasing);
  if (state.plainPens != 0) {
    StrokeRecord a;
    StrokeRecord b;
    std::memcpy(&a, state.strokeData[0], sizeof a);
    std::memcpy(&b, state.strokeData[1], sizeof b);
    StrokeRecord stroke = a;
    stroke.width = a.width + Host().FixedMul(tc, b.width - a.width);
    stroke.height = a.height + Host().FixedMul(tc, b.height - a.height);
    Host().SetObjectStrokeSize(step, &stroke, 0, nullptr, 0, 0, 0);
  } else if (state.keptStroke != 0) {
    Host().SetObjectStroke(step, state.keptStroke);
  }
  InterpolateInks(keyA, keyB, step, tc, colourMode, wheelDirection);
}

void InterpolateInks(ObjectRef keyA, ObjectRef keyB, ObjectRef step, Fixed t, int16_t colourMode,
                     uint8_t wheelDirection) {
  InterpolateInk(InkRole::kPen, keyA, keyB, step, t, colourMode, wheelDirection);
  InterpolateInk(InkRole::kFill, keyA, keyB, step, t, colourMode, wheelDirection);
}

void CheckCmykKeys(ObjectRef a, ObjectRef b, ObjectRef c) {
  Engine().keepCmykPen = AllCmyk(InkRole::kPen, {a, b, c}) ? 1 : 0;
  Engine().keepCmykFill = AllCmyk(InkRole::kFill, {a, b, c}) ? 1 : 0;
}

void ConvertStepToCmyk(ObjectRef step) {
  for (InkRole role : {InkRole::kPen, InkRole::kFill}) {
    if (KeepCmyk(role) != 1) continue;
    ColorRecord color;
    if (!SolidColour(InkOf(step, role), color) || color.model == kModelCmyk) continue;
    RGBColor16 rgb{};
    CMYKColor16 cmyk{};
    Host().GetColorRGB(&color, &rgb);
    Host().RGBToCMYK(&rgb, &cmyk);
    Host().CmykToColorSpec(&cmyk, &color);
    SetStepInk(step, role, color, ToolString().FromResource(kStepInkNameString).Text());
  }
}

void ConvertStepsToCmyk(const StepList& steps) {
  for (int32_t i = 0; i < steps.count; ++i) ConvertStepToCmyk(steps.items[i]);
}

void RecolorSteps(const StepList& members, const BlendRecord& record) {
  const int32_t n = members.count;
  if (n <= 2) return;
  BlendEngineState& state = Engine();
  const ObjectRef keyA = members.items[0];
  const ObjectRef keyB = members.items[n - 1];
  // The key objects are read once, at the first step.
  for (int32_t i = 1; i <= n - 2; ++i) {
    state.refreshKeyAttributes = i == 1 ? 1 : 0;
    InterpolateStroke(members.items[i], keyA, keyB, Host().FixedRatio(i, n - 1), 0, kFixedOne, record.colourMode,
                      record.colourEasing, record.wheelDirection);
    ConvertStepToCmyk(members.items[i]);
  }
  state.refreshKeyAttributes = 1;
}

}  // namespace lm::morphsteps

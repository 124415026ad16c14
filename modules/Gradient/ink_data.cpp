// Gradient ink data and the editor's working record.
#include "ink_data.h"

#include <algorithm>
#include <cstring>

#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

ColorRecord Cmyk(uint16_t c, uint16_t m, uint16_t y, uint16_t k) {
  const CMYKColor16 cmyk{c, m, y, k};
  ColorRecord color{};
  Host().CmykToColorSpec(&cmyk, &color);
  return color;
}

ColorRecord Grey(uint16_t g) {
  const RGBColor16 rgb{g, g, g};
  ColorRecord color{};
  Host().SetColorRGB(&rgb, &color);
  return color;
}

// Float noise (0.4f read back as 0.39999998) must not cost a whole percent.
int32_t FractionToPosition(float p) { return int32_t(double(p) * 100.0 + 1e-4); }

}  // namespace

GradientInk DefaultGradient(int32_t n) {
  n = std::max(n, 1);
  GradientInk ink;
  GradientInkHeader& h = ink.header;
  h.version = kGradientInkVersion;
  h.revision = kGradientInkRevision;
  h.kind = kGradientRadial;
  h.startPoint = {0x8000, 0x8000};
  h.endPoint = {Host().DoubleToFixed(0.25), 0x8000};
  h.stopCount = 2;
  ink.stops.resize(size_t(n));
  for (int32_t i = 0; i + 1 < n; ++i) ink.stops[size_t(i)].color = Cmyk(0, 0xFF00, 0xFF00, 0);
  ink.stops.back().position = 100;
  ink.stops.back().color = Cmyk(0xFF00, 0xFF00, 0, 0);
  if (n >= 2) ink.stops[1].position = 100;
  return ink;
}

std::vector<uint8_t> InitGradientData(int32_t n) {
  const GradientInk ink = DefaultGradient(n);
  ByteWriter out;
  WriteGradientHeader(out, ink.header);
  for (const GradientStop& stop : ink.stops) WriteGradientStop(out, stop);
  return out.Take();
}

int32_t NewBlockWith(const std::vector<uint8_t>& bytes, void** out) {
  *out = nullptr;
  MemBlock block = nullptr;
  if (const int16_t error = Host().NewMemBlock(&block, uint32_t(bytes.size()))) return error;
  if (block == nullptr) return kResultOutOfMemory;
  Host().MoveBytes(bytes.data(), block, uint32_t(bytes.size()));
  *out = block;
  return 0;
}

int32_t FillRecordFromInkData(GradientRecord& r, const GradientInk& ink) {
  const int32_t n = int32_t(ink.stops.size());
  const bool spiral = ink.header.kind == kGradientSpiral;
  int32_t most = r.hasColors ? kGradientRecordMaxColors : kGradientRecordMaxMid + 2;
  if (spiral) most = std::min(most, kGradientRecordMaxMid);
  if (n < 2 || n > most) return kResultRefused;
  const GradientInkHeader& d = ink.header;
  r.inkFlags = d.flags;
  r.startLevel = d.startLevel;
  r.endLevel = d.endLevel;
  r.startPoint = d.editStartPoint;
  r.endPoint = d.editEndPoint;
  r.inkStartPoint = d.startPoint;
  r.inkEndPoint = d.endPoint;
  r.firstColor = ink.stops[0].color;
  r.dragging = 0;
  r.kind = d.kind;
  r.midCount = n - 2;
  const bool mirrored = d.kind == kGradientRectangular || d.kind == kGradientElliptical;
  for (int32_t i = 0; i < n - 2; ++i) {
    const GradientStop& stop = ink.stops[size_t(i + 1)];
    r.levels[i] = int32_t(stop.color.components[0]) * 100;
    const float fraction = float(stop.position) * 0.01f;
    r.positions[i] = mirrored ? 1.0f - fraction : fraction;
  }
  if (spiral) {
    r.positions[n - 2] = 0.0f;
    r.positions[n - 1] = 1.0f;
  }
  if (r.hasColors) {
    r.colors[0] = ink.stops[0].color;
    r.colors[1] = ink.stops[size_t(n - 1)].color;
    for (int32_t i = 1; i < n - 1; ++i) r.colors[i + 1] = ink.stops[size_t(i)].color;
  }
  return 0;
}

void ClampRecordLevels(GradientRecord& r) {
  const Fixed most = Host().DoubleToFixed(100.0);
  r.startLevel = std::clamp(r.startLevel, Fixed(0), most);
  r.endLevel = std::clamp(r.endLevel, Fixed(0), most);
}

int32_t RecordToInk(GradientRecord& r, GradientInk& out) {
  if (r.kind < kGradientRadial || r.kind > kGradientSpiral) return kResultRefused;
  const int32_t mid = std::clamp(r.midCount, 0, kGradientRecordMaxMid);
  const bool colours = r.hasColors != 0;
  // Intermediate colours live at colors[2 + i]: at most 30 of them.
  const int32_t midStops = colours ? std::min(mid, kGradientRecordMaxColors - 2) : mid;
  GradientInk ink = DefaultGradient(2);
  ink.stops.resize(2);
  ClampRecordLevels(r);
  GradientInkHeader& d = ink.header;
  d.flags = r.inkFlags;
  auto greyOfLevel = [](Fixed level) {
    const long double g = std::min<long double>((long double)level * (long double)0.01f, 65535.0L);
    return uint16_t(g);
  };
  if (!colours) {
    d.flags |= kGradientTransparency;
    d.startLevel = r.startLevel;
    d.endLevel = r.endLevel;
    ink.stops[0].position = 0;
    ink.stops[0].color = Grey(greyOfLevel(r.startLevel));
    ink.stops[1] = {};
    ink.stops[1].position = 100;
    ink.stops[1].color = Grey(greyOfLevel(r.endLevel));
  } else {
    ink.stops[0].position = 0;
    ink.stops[0].color = r.colors[0];
    ink.stops[1] = ink.stops[0];
    ink.stops[1].position = 100;
    ink.stops[1].color = r.colors[1];
  }
  d.editStartPoint = r.startPoint;
  d.editEndPoint = r.endPoint;
  const bool mirrored = r.kind == kGradientRectangular || r.kind == kGradientElliptical;
  for (int32_t i = 0; i < midStops; ++i) {
    ColorRecord color;
    if (colours) {
      color = r.colors[2 + i];
    } else {
      const uint16_t g = uint16_t(std::min(r.levels[i] / 100, 65535));
      color = Grey(g);
      color.components[0] = g;
    }
    const float p = mirrored ? 1.0f - r.positions[i] : r.positions[i];
    AddStopToInk(ink, p, color);
  }
  if (colours) {
    GradientStop last = ink.stops[0];
    last.position = 100;
    last.color = r.colors[1];
    ink.stops.back() = last;
  }
  const Fixed hundred = Host().DoubleToFixed(100.0);
  d.startPoint = {Host().FixedDiv(r.startPoint.v, hundred), Host().FixedDiv(r.startPoint.h, hundred)};
  d.endPoint = {Host().FixedDiv(r.endPoint.v, hundred), Host().FixedDiv(r.endPoint.h, hundred)};
  d.kind = r.kind == kGradientShape ? kGradientRectangular : r.kind;
  d.flags = (d.flags | kGradientEditorPoints) & ~uint32_t(kGradientTableValid);
  d.stopCount = int32_t(ink.stops.size());
  out = std::move(ink);
  return 0;
}

bool SortGradientStops(GradientInk& ink, int32_t* follow) {
  ink.header.flags &= ~uint32_t(kGradientTableValid);
  // Neighbours swap while the first lies further on: equal positions keep
  // their order, and a followed index moves with its stop.
  bool moved = false;
  std::vector<GradientStop>& stops = ink.stops;
  for (size_t i = 1; i < stops.size(); ++i) {
    for (size_t j = i; j > 0 && stops[j - 1].position > stops[j].position; --j) {
      std::swap(stops[j - 1], stops[j]);
      moved = true;
      if (follow != nullptr && *follow == int32_t(j)) {
        *follow = int32_t(j - 1);
      } else if (follow != nullptr && *follow == int32_t(j - 1)) {
        *follow = int32_t(j);
      }
    }
  }
  return moved;
}

int32_t AddStopToInk(GradientInk& ink, float p, const ColorRecord& color) {
  SortGradientStops(ink);
  p = std::clamp(p, 0.0f, 1.0f);
  if (ink.stops.size() >= 100) return kResultRefused;
  GradientStop stop;
  stop.position = FractionToPosition(p);
  stop.color = color;
  ink.stops.push_back(stop);
  ink.header.stopCount = int32_t(ink.stops.size());
  SortGradientStops(ink);
  return 0;
}

std::optional<GradientInk> OldToCurrentInk(const void* data, size_t size) {
  if (data == nullptr || size < kOldGradientHeaderSize) return std::nullopt;
  ByteReader in(data, size);
  const int32_t n = in.I32();
  if (n < 1 || OldGradientInkSize(uint64_t(n)) > size) return std::nullopt;
  const int32_t kind = in.I32();
  FixedPoint radialStart, directionEnd, radialEnd, boxStart, boxEnd;
  ReadFixedPoint(in, radialStart);
  ReadFixedPoint(in, directionEnd);
  ReadFixedPoint(in, radialEnd);
  ReadFixedPoint(in, boxStart);
  ReadFixedPoint(in, boxEnd);
  const uint32_t hueBlend = in.U32();
  const uint16_t oldFlags = in.U16();
  in.U16();
  GradientInk ink = DefaultGradient(n);
  for (GradientStop& stop : ink.stops) {
    stop = {};
    stop.position = in.I32();
    ReadColorRecord(in, stop.color);
  }
  GradientInkHeader& d = ink.header;
  d.stopCount = n;
  switch (kind) {
    case kGradientRadial: d.startPoint = radialStart, d.endPoint = radialEnd; break;
    case kGradientDirectional: d.kind = kind, d.startPoint = {0x8000, 0x8000}, d.endPoint = directionEnd; break;
    case kGradientShape:
    case kGradientRectangular:
    case kGradientElliptical: d.kind = kind, d.startPoint = boxStart, d.endPoint = boxEnd; break;
    default: break;
  }
  if (oldFlags & kOldGradientFullTurn) d.flags |= kGradientFullTurn;
  if (oldFlags & kOldGradientCounterClockwise) d.flags |= kGradientCounterClockwise;
  if (oldFlags & kOldGradientBands) d.flags |= kGradientBands;
  if (hueBlend == 1) d.flags |= kGradientRainbow;
  if (!(oldFlags & kOldGradientHueCounter)) d.flags |= kGradientHueClockwise;
  d.flags &= ~uint32_t(kGradientTableValid);
  return ink;
}

std::optional<std::vector<uint8_t>> CurrentToOldInk(const GradientInk& ink) {
  const GradientInkHeader& s = ink.header;
  if (s.revision > kGradientInkRevision) return std::nullopt;
  const uint32_t n = uint32_t(ink.stops.size());
  int32_t kind = 0;
  FixedPoint radialStart{}, directionEnd{}, radialEnd{}, boxStart{}, boxEnd{};
  switch (s.kind) {
    case kGradientRadial:
    case kGradientSpiral: kind = kGradientRadial, radialStart = s.startPoint, radialEnd = s.endPoint; break;
    case kGradientDirectional:
      kind = kGradientDirectional, radialStart = {0x8000, 0x8000}, directionEnd = s.endPoint;
      break;
    case kGradientShape:
    case kGradientRectangular:
    case kGradientElliptical: kind = s.kind, boxStart = s.startPoint, boxEnd = s.endPoint; break;
    default: break;
  }
  uint16_t oldFlags = 0;
  if (s.flags & kGradientFullTurn) oldFlags |= kOldGradientFullTurn;
  if (s.flags & kGradientCounterClockwise) oldFlags |= kOldGradientCounterClockwise;
  if (s.flags & kGradientBands) oldFlags |= kOldGradientBands;
  if (!(s.flags & kGradientHueClockwise)) oldFlags |= kOldGradientHueCounter;
  ByteWriter out;
  out.I32(int32_t(n)).I32(kind);
  for (const FixedPoint& p : {radialStart, directionEnd, radialEnd, boxStart, boxEnd}) out.I32(p.v).I32(p.h);
  out.U32((s.flags & kGradientRainbow) ? 1 : 0).U16(oldFlags).U16(0);
  for (const GradientStop& stop : ink.stops) {
    out.I32(stop.position);
    WriteColorRecord(out, stop.color);
  }
  out.I32(s.startPoint.v).I32(s.startPoint.h).I32(s.endPoint.v).I32(s.endPoint.h);
  for (const GradientStop& stop : ink.stops) {
    const size_t length = strnlen(stop.name, sizeof stop.name);
    out.FixedText(std::string_view(stop.name, length), kOldGradientNameSize);
  }
  return out.Take();
}

bool HasTransparentStops(const GradientInk& ink) {
  return std::any_of(ink.stops.begin(), ink.stops.end(),
                     [](const GradientStop& s) { return (s.color.flags & kStopTransparent) != 0; });
}

std::optional<GradientInk> GradientOfInk(InkRef ink) {
  if (ink == 0 || Host().GetInkType(ink) != kGradientToolCode) return std::nullopt;
  const void* data = Host().LockInk(ink);
  const size_t size = Host().GetInkDataSize(ink);
  std::optional<GradientInk> read;
  if (data != nullptr) {
    read = GradientDataFirstWord(data, size) == kGradientInkVersion ? ReadGradientInk(data, size)
                                                                    : OldToCurrentInk(data, size);
  }
  Host().UnlockInk(ink);
  return read;
}

}  // namespace lm::gradient

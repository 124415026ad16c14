#include "objects/fill_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "import/import_state.h"
#include "sdk/byte_order.h"
#include "sdk/gradient_records.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {
namespace {

constexpr Fixed kPi = 205888;
constexpr Fixed kHalfPi = 102944;
constexpr int kFillsAngleModeAt = 2098;  // in the document record

// A sine or cosine this close to 0 is the axis itself: 90 degrees in 16.16
// radians is not exactly pi / 2, and its cosine must not divide.
bool NearZero(Fract value) { return std::abs(value) < (1 << 14); }

Fixed DegreesOf(Fixed radians) { return Host().FixedDiv(Host().FixedMul(radians, 180 << 16), kPi); }
Fixed RadiansOf(Fixed degrees) { return Host().FixedDiv(Host().FixedMul(degrees, kPi), 180 << 16); }

Fixed Percent(int32_t value, int32_t of) { return Fixed(int64_t(value) * 65536 / of); }
int16_t PercentBack(Fixed value, int32_t of) {
  return int16_t(std::clamp<int64_t>(std::llround(double(value) * of / 65536.0), -32768, 32767));
}

bool AngleModeSet(DocumentReader& reader) { return LoadLE16(reader.Record() + kFillsAngleModeAt) != 0; }

void Warn() { Import().unrecognisedData = true; }

// The data of record `number` when it holds `need` bytes.
const uint8_t* DataHolding(DocumentReader& reader, uint32_t number, const ObjectRecord& r, uint32_t need) {
  uint32_t bytes = 0;
  const uint8_t* data = r.dataSize > 0 ? reader.DataOf(int32_t(number), &bytes) : nullptr;
  if (data == nullptr || std::min(bytes, r.dataSize) < need) return nullptr;
  return data;
}

int32_t ApplyGradient(DocumentReader& reader, uint32_t number, const ObjectRecord& fill, ObjectRef object) {
  const uint8_t* data = DataHolding(reader, number, fill, kGradientDataSize);
  if (data == nullptr) {
    Warn();
    return 0;
  }
  const std::vector<uint8_t> ink = GradientInkOfStored(data, reader.IsWindows());
  const int32_t status = Host().SetObjectFillInkData(object, kInkObjectFill, ink.data(), uint32_t(ink.size()), "");
  if (status == 0 && Host().FindObjectTypeByCode(kCodeObjectFill) == 0)
    AddMissingKind(kCodeObjectFill, kMissingObjectFill);
  return status;
}

void PutColor(std::vector<uint8_t>& out, size_t at, const ColorRecord& color) {
  ByteWriter writer;
  WriteColorRecord(writer, color);
  const std::vector<uint8_t> bytes = writer.Take();
  std::copy(bytes.begin(), bytes.end(), out.begin() + std::ptrdiff_t(at));
}

int32_t ApplyHatchChain(DocumentReader& reader, const ObjectRecord& owner, ObjectRef object) {
  const bool windows = reader.IsWindows();
  const auto load16 = [windows](const uint8_t* p) { return windows ? LoadLE16(p) : LoadBE16(p); };
  const auto load32 = [windows](const uint8_t* p) { return windows ? LoadLE32(p) : LoadBE32(p); };
  const bool modeSet = AngleModeSet(reader);
  const uint32_t head = owner.fillPattern != 0 ? kHatchHeadWithBack : kHatchHeadPlain;
  std::vector<uint8_t> ink(head, 0);
  if (head == kHatchHeadWithBack) {
    StoreLE32(ink.data(), head - 8);
    StoreLE32(ink.data() + 8, 1);
    ColorRecord back{};
    Host().SetColorRGB(&owner.backColor, &back);
    PutColor(ink, 12, back);
  }
  uint32_t count = 0;
  std::unordered_set<uint32_t> seen;
  for (uint32_t number = owner.fillLink; number != 0;) {
    // A chain that comes back to a record ends there.
    const uint8_t* stored = seen.insert(number).second ? reader.RecordAt(int32_t(number)) : nullptr;
    if (stored == nullptr) {
      Warn();
      break;
    }
    const ObjectRecord h = DecodeObjectRecord(stored, windows);
    const uint8_t* data =
        h.kind == kStoredPlugin && h.code == kCodeHatch ? DataHolding(reader, number, h, kHatchDataSize) : nullptr;
    if (data == nullptr) {
      Warn();
      break;
    }
    const size_t at = ink.size();
    ink.resize(at + kHatchEntrySize, 0);
    uint8_t* entry = ink.data() + at;
    const HatchVector v{Fixed(load32(data)), Fixed(load32(data + 4)), Fixed(load32(data + 8)),
                        Fixed(load32(data + 12))};
    const HatchLines lines = ReadHatchVector(v, modeSet);
    StoreLE32(entry, uint32_t(h.penWidth) << 16 | uint32_t(h.penWidthFrac) << 8);
    StoreLE32(entry + 4, uint32_t(lines.angle));
    StoreLE32(entry + 8, uint32_t(lines.spacing));
    StoreLE32(entry + 12, uint32_t(lines.offset));
    const uint32_t dashes = std::min<uint32_t>(load16(data + 16), 14);
    StoreLE32(entry + 16, 1 << 16);
    StoreLE32(entry + 20, dashes);
    for (uint32_t i = 0; i < dashes; ++i) StoreLE32(entry + 24 + 4 * i, load32(data + 18 + 4 * i));
    ColorRecord line{};
    Host().SetColorRGB(&h.foreColor, &line);
    PutColor(ink, at + 80, line);
    ++count;
    number = h.fillLink;
  }
  if (count == 0) return 0;
  StoreLE32(ink.data() + 4, count);
  const int32_t status = Host().SetObjectFillInkData(object, kInkHatch, ink.data(), uint32_t(ink.size()), "");
  if (status == 0 && Host().FindObjectTypeByCode(kInkHatch) == 0) AddMissingKind(kInkHatch, kMissingHatch);
  return status;
}

}  // namespace

HatchInk DecodeHatchInk(const uint8_t* data, uint32_t size) {
  HatchInk out;
  if (data == nullptr || size < kHatchHeadPlain) return out;
  constexpr uint32_t kColorSize = 24;
  const uint64_t first = uint64_t(LoadLE32(data)) + kHatchHeadPlain;
  const uint32_t count = LoadLE32(data + 4);
  const auto color = [](const uint8_t* p) {
    ByteReader in(p, kColorSize);
    ColorRecord c{};
    ReadColorRecord(in, c);
    return c;
  };
  if (LoadLE32(data) != 0 && first <= size && first >= 12 + kColorSize) {
    out.hasBackground = true;
    out.background = color(data + 12);
  }
  for (uint64_t i = 0; i < count && first + (i + 1) * kHatchEntrySize <= size; ++i) {
    const uint8_t* entry = data + first + i * kHatchEntrySize;
    HatchInkEntry e{};
    e.width = Fixed(LoadLE32(entry));
    e.lines = {Fixed(LoadLE32(entry + 4)), Fixed(LoadLE32(entry + 8)), Fixed(LoadLE32(entry + 12))};
    e.dashCount = int32_t(std::min<uint32_t>(LoadLE32(entry + 20), 14));
    for (int32_t d = 0; d < e.dashCount; ++d) e.dashes[d] = Fixed(LoadLE32(entry + 24 + 4 * d));
    e.color = color(entry + 80);
    out.entries.push_back(e);
  }
  return out;
}

HatchLines ReadHatchVector(const HatchVector& s, bool modeSet) {
  HatchLines out{};
  Fixed angle = 0;
  if (modeSet) {
    if (s.vx == 0) return {0, s.vy, s.oy};
    if (s.vy == 0) return {DegreesOf(kHalfPi), s.vx, s.ox};
    angle = Host().FixedAtan2(s.vx, s.vy);
    const Fract sine = Host().FractSin(angle);
    out.spacing = std::abs(Host().FractMul(s.vx, sine));
    out.offset = std::abs(Host().FractMul(s.ox, sine)) * -2;
  } else {
    if (s.vx == 0) return {DegreesOf(kHalfPi), s.vy, s.oy};
    if (s.vy == 0) return {0, s.vx, s.ox};
    angle = Host().FixedAtan2(s.vy, s.vx);
    if (angle < 0) angle += kPi;
    const Fract cosine = Host().FractCos(angle);
    out.spacing = std::abs(Host().FractMul(s.vx, cosine));
    out.offset = std::abs(Host().FractMul(s.ox, cosine)) * -2;
  }
  out.angle = DegreesOf(angle);
  return out;
}

HatchVector WriteHatchVector(const HatchLines& lines, bool modeSet) {
  // The host keeps degrees; the sine and cosine take radians.
  const Fixed radians = RadiansOf(lines.angle);
  const Fract sine = Host().FractSin(radians), cosine = Host().FractCos(radians);
  // The first of the pair the reader divides by, the second the other one.
  const Fract first = modeSet ? sine : cosine;
  const Fract second = modeSet ? cosine : sine;
  if (NearZero(first)) return {0, lines.spacing, 0, lines.offset};
  if (NearZero(second)) return {lines.spacing, 0, lines.offset, 0};
  // The reader doubles the offset and turns it negative: what it gives back
  // is what was read.
  const Fixed offset = -lines.offset / 2;
  HatchVector v{Host().FractDiv(lines.spacing, first), Host().FractDiv(lines.spacing, second),
                Host().FractDiv(offset, first), Host().FractDiv(offset, second)};
  if (v.vy < 0) {
    v.vx = -v.vx;
    v.vy = -v.vy;
  }
  if (v.oy < 0) {
    v.ox = -v.ox;
    v.oy = -v.oy;
  }
  return v;
}

std::vector<uint8_t> GradientInkOfStored(const uint8_t* d, bool windows) {
  const auto u16 = [d, windows](int at) { return windows ? LoadLE16(d + at) : LoadBE16(d + at); };
  const auto s16 = [&u16](int at) { return int16_t(u16(at)); };
  const RGBColor16 startRgb{u16(2), u16(4), u16(6)};
  const RGBColor16 endRgb{u16(48), u16(50), u16(52)};
  const int16_t type = s16(92);
  const bool threeStop = s16(98) == 2;
  const int16_t posA = s16(104), posB = s16(106), posC = s16(108), posD = s16(110);
  int32_t style = 0;
  switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 8: style = 2; break;
    case 5:
    case 6: style = 5; break;
    case 7: style = 4; break;
    case 9: style = 3; break;
    default: break;
  }
  constexpr Fixed kHalf = 0x8000, kOne = 0x10000;
  Fixed g[4] = {Percent(40, 100), Percent(40, 100), Percent(60, 100), Percent(60, 100)};
  bool startFirst = true;
  if (style == 2) {
    if (type == 3 || type == 4) {
      g[0] = g[1] = g[2] = kHalf;
      g[3] = type == 3 ? kOne : 0;
    } else if (type == 1 || type == 2) {
      g[0] = g[1] = g[3] = kHalf;
      g[2] = type == 1 ? kOne : 0;
    } else if (posC == posA) {
      g[0] = g[1] = g[2] = kHalf;
      g[3] = kOne;
    } else if (posB == posD) {
      if (!windows)
        g[0] = posC < posA ? 0 : kOne, g[1] = kHalf, g[2] = g[3] = kOne;
      else if (posC < posA)
        g[0] = kHalf, g[1] = 0, g[2] = g[3] = kOne;
      else
        g[0] = kHalf, g[1] = g[2] = g[3] = kOne;
    } else {
      g[0] = Percent(posC, 100), g[1] = Percent(posD, 100), g[2] = Percent(posB, 100), g[3] = Percent(posA, 100);
    }
  } else {
    g[2] = Percent(posD, 100);
    g[3] = Percent(posC, 100);
    g[0] = g[2] + Percent(posA, 10000);
    g[1] = g[3] + Percent(posB, 10000);
    startFirst = type == 5 || type == 6 || type == 7 || type == 9 || threeStop;
  }
  ColorRecord start{}, end{};
  Host().SetColorRGB(&startRgb, &start);
  Host().SetColorRGB(&endRgb, &end);
  GradientInk ink;
  ink.header.revision = kGradientInkRevision;
  ink.header.kind = style;
  ink.header.startPoint = {g[0], g[1]};
  ink.header.endPoint = {g[2], g[3]};
  GradientStop first{}, second{};
  first.position = 0;
  first.color = startFirst ? start : end;
  second.position = threeStop ? 50 : 100;
  second.color = startFirst ? end : start;
  ink.stops = {first, second};
  if (threeStop) {
    GradientStop third = first;
    third.position = 100;
    ink.stops.push_back(third);
  }
  std::vector<uint8_t> out = WriteGradientInk(ink);
  // The record keeps room for one stop more than it has.
  out.resize(out.size() + kGradientStopSize, 0);
  return out;
}

bool StoredGradientOfInk(const void* data, uint32_t size, const int16_t bounds[4], uint8_t out[kGradientDataSize]) {
  const std::optional<GradientInk> ink = ReadGradientInk(data, size);
  if (!ink || ink->stops.size() < 2) return false;
  const std::vector<GradientStop>& stops = ink->stops;
  // Three stops whose last repeats the first are the file's three-stop
  // gradient: its end colour is the middle one.
  const bool threeStop = stops.size() == 3 && std::memcmp(&stops[0].color, &stops[2].color, sizeof(ColorRecord)) == 0;
  const ColorRecord& endColor = threeStop ? stops[1].color : stops.back().color;
  std::memset(out, 0, kGradientDataSize);
  const auto colour = [out](int at, const ColorRecord& color) {
    RGBColor16 rgb{};
    CMYKColor16 cmyk{};
    Host().GetColorRGB(&color, &rgb);
    Host().RGBToCMYK(&rgb, &cmyk);
    StoreLE16(out + at, 1);
    const uint16_t values[7] = {rgb.red, rgb.green, rgb.blue, cmyk.cyan, cmyk.magenta, cmyk.yellow, cmyk.black};
    for (int i = 0; i < 7; ++i) StoreLE16(out + at + 2 + 2 * i, values[i]);
  };
  colour(0, stops[0].color);
  colour(46, endColor);
  const Fixed g[4] = {ink->header.startPoint.v, ink->header.startPoint.h, ink->header.endPoint.v,
                      ink->header.endPoint.h};
  const auto within = [](Fixed v, Fixed low, Fixed high) { return v >= low && v <= high; };
  const auto is = [&g](Fixed a, Fixed b, Fixed c, Fixed d) { return g[0] == a && g[1] == b && g[2] == c && g[3] == d; };
  constexpr Fixed kHalf = 0x8000, kOne = 0x10000;
  int16_t type = 1;
  int16_t pos[4] = {};  // posA, posB, posC, posD
  switch (ink->header.kind) {
    case 1:
    case 5: type = 5; break;
    case 2:
      // The placements a read gives its four linear kinds come back as them.
      if (is(kHalf, kHalf, kOne, kHalf))
        type = 1;
      else if (is(kHalf, kHalf, 0, kHalf))
        type = 2;
      else if (is(kHalf, kHalf, kHalf, kOne))
        type = 3;
      else if (is(kHalf, kHalf, kHalf, 0))
        type = 4;
      else if (within(g[0], 0, 0x4000) && within(g[2], 0x4000, 0xC000))
        type = 1;
      else if (within(g[0], 0xC000, 0x10000) && within(g[2], 0x4000, 0xC000))
        type = 2;
      else if (within(g[1], 0, 0x4000) && within(g[3], 0x4000, 0xC000))
        type = 3;
      else if (within(g[1], 0xC000, 0x10000) && within(g[3], 0x4000, 0xC000))
        type = 4;
      else
        type = 8;
      break;
    case 3: type = 9; break;
    case 4: type = 7; break;
    default: break;
  }
  if (type == 8) {
    // The placement in percents, as a read takes it back.
    pos[2] = PercentBack(g[0], 100);
    pos[3] = PercentBack(g[1], 100);
    pos[1] = PercentBack(g[2], 100);
    pos[0] = PercentBack(g[3], 100);
  } else if (ink->header.kind == 2) {
    // A read takes no placement for the four linear kinds: the centre of the box.
    pos[2] = int16_t((bounds[0] + bounds[2]) / 2);
    pos[3] = int16_t((bounds[1] + bounds[3]) / 2);
  } else {
    pos[3] = PercentBack(g[2], 100);
    pos[2] = PercentBack(g[3], 100);
    pos[0] = PercentBack(g[0] - g[2], 10000);
    pos[1] = PercentBack(g[1] - g[3], 10000);
  }
  StoreLE16(out + 92, uint16_t(type));
  StoreLE16(out + 94, 2);
  StoreLE16(out + 96, 1);
  StoreLE16(out + 98, threeStop ? 2 : 1);
  StoreLE16(out + 100, 2);
  for (int i = 0; i < 4; ++i) StoreLE16(out + 104 + 2 * i, uint16_t(pos[i]));
  return true;
}

int32_t ApplyLinkedFill(DocumentReader& reader, const ObjectRecord& owner, ObjectRef object) {
  const uint8_t* link = owner.fillLink != 0 ? reader.RecordAt(owner.fillLink) : nullptr;
  if (link == nullptr) {
    Warn();
    return 0;
  }
  const ObjectRecord fill = DecodeObjectRecord(link, reader.IsWindows());
  if (fill.code == kCodeObjectFill) return ApplyGradient(reader, owner.fillLink, fill, object);
  return ApplyHatchChain(reader, owner, object);
}

}  // namespace lm::legacydoc

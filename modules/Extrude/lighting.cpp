#include "lighting.h"

#include <cmath>
#include <cstdint>

#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

// std::trunc without the library call it compiles to on the baseline
// processor (every facet's colour packs and unpacks its digits through
// it): the same value, the sign of a zero included, for every double.
double Trunc(double x) {
  if (!(std::fabs(x) < 4.0e18)) return std::trunc(x);  // huge, infinite or not a number
  return std::copysign(double(int64_t(x)), x);
}

struct Digits {
  double d0, d1, d2;
};

Digits DigitsOf(double v) {
  const double d0 = Trunc(v * 255);
  double f = v * 255 - d0;
  const double d1 = Trunc(f * 255);
  f = f * 255 - d1;
  return {d0, d1, Trunc(f * 255)};
}

// The components a model's operations work on: {channel, digit}.
constexpr int kRgbDigits[3][2] = {{0, 0}, {1, 0}, {2, 0}};
constexpr int kCmykDigits[4][2] = {{0, 1}, {0, 2}, {1, 1}, {1, 2}};

uint16_t Wide16(double x) {
  double n = Trunc(x * 255);
  if (!(n >= 0)) n = 0;
  if (n > 255) n = 255;
  return uint16_t(int(n) * 257);
}

}  // namespace

PackedColor PackedColor::White() {
  PackedColor white;
  white.channel[0] = white.channel[1] = white.channel[2] = 1.0;
  return white;
}

double PackedColor::GetComponent(int c, int digit) const {
  const double v = channel[c];
  switch (digit) {
    case 0: return Trunc(v * 255) / 255;
    case 1: {
      const double f = v * 255 - Trunc(v * 255);
      return Trunc(f * 255) / 255;
    }
    case 2: return v * 65025 - Trunc(v * 65025);
    default: return 0;
  }
}

double PackedColor::SetComponent(int c, int digit, double x) {
  if (x > 1) x = 1;
  if (!(x >= 0)) x = 0;
  Digits d = DigitsOf(channel[c]);
  double value = Trunc(x * 255);
  // A lower digit of 255 would carry into the digit above it (255/65025 is
  // 1/255) and read back as 0, losing a full ink or the CMYK flag; the
  // lower digits therefore keep at most 254.
  if (digit > 0 && value > 254) value = 254;
  if (digit == 0) d.d0 = value;
  if (digit == 1) d.d1 = value;
  if (digit == 2) d.d2 = value;
  channel[c] = d.d0 / 255 + d.d1 / 65025 + d.d2 / 16581375;
  return x;
}

void PackedColor::SetRgb(double r, double g, double b) {
  SetComponent(0, 0, r);
  SetComponent(1, 0, g);
  SetComponent(2, 0, b);
}

void PackedColor::SetCmyk(double c, double m, double y, double k) {
  SetComponent(0, 1, c);
  SetComponent(0, 2, m);
  SetComponent(1, 1, y);
  SetComponent(1, 2, k);
}

void PackedColor::SetFromColorRecord(const ColorRecord* color, bool cmyk) {
  CMYKColor16 inks{};
  RGBColor16 rgb{};
  Host().GetColorCMYK(color, &inks);
  Host().GetColorRGB(color, &rgb);
  auto unit = [](uint16_t component) { return double(component >> 8) / 255; };
  SetCmyk(unit(inks.cyan), unit(inks.magenta), unit(inks.yellow), unit(inks.black));
  SetRgb(unit(rgb.red), unit(rgb.green), unit(rgb.blue));
  SetCmykFlag(cmyk);
}

void PackedColor::SetFromColor(const ColorRecord* color) { SetFromColorRecord(color, color->model == FourCC("cmyk")); }

RGBColor16 PackedColor::GetRgb16() const { return {Wide16(Red()), Wide16(Green()), Wide16(Blue())}; }

CMYKColor16 PackedColor::GetCmyk16() const {
  return {Wide16(Cyan()), Wide16(Magenta()), Wide16(Yellow()), Wide16(Black())};
}

void PackedColor::ToColorRecord(ColorRecord* out) const {
  if (IsCmyk()) {
    const CMYKColor16 inks = GetCmyk16();
    Host().CmykToColorSpec(&inks, out);
  } else {
    const RGBColor16 rgb = GetRgb16();
    Host().SetColorRGB(&rgb, out);
  }
}

void PackedColor::ToCmykModel() {
  if (IsCmyk()) return;
  ColorRecord record{};
  ToColorRecord(&record);
  SetFromColorRecord(&record, true);
}

void PackedColor::ToRgbModel() {
  if (!IsCmyk()) return;
  ColorRecord record{};
  ToColorRecord(&record);
  SetFromColorRecord(&record, false);
}

template <typename Op>
void PackedColor::EachComponent(const PackedColor* other, Op op) {
  auto run = [&](const auto& digits, bool cmyk) {
    for (const auto& d : digits) {
      const double y = other ? other->GetComponent(d[0], d[1]) : 0;
      SetComponent(d[0], d[1], op(GetComponent(d[0], d[1]), y, cmyk));
    }
  };
  if (IsCmyk()) {
    run(kCmykDigits, true);
  } else {
    run(kRgbDigits, false);
  }
}

void PackedColor::Blend(const PackedColor& a, const PackedColor& b, double t) {
  *this = a;
  EachComponent(&b, [t](double x, double y, bool) { return x * (1 - t) + y * t; });
}

void PackedColor::ScaleColor(double s) {
  EachComponent(nullptr, [s](double x, double, bool cmyk) { return cmyk ? 1 - (1 - x) * s : x * s; });
}

void PackedColor::ScaleIfNonNegative(double s) {
  if (s >= 0) ScaleColor(s);
}

void PackedColor::AddColor(const PackedColor& other) {
  EachComponent(&other, [](double x, double y, bool cmyk) { return cmyk ? x + y - 1 : x + y; });
}

void PackedColor::MultiplyColor(const PackedColor& other) {
  EachComponent(&other, [](double x, double y, bool cmyk) { return cmyk ? 1 - (1 - x) * (1 - y) : x * y; });
}

void LightSource::Reset() {
  position = {};
  if (colour.IsCmyk()) {
    colour.SetCmyk(0, 0, 0, 0);
  } else {
    colour.SetRgb(1, 1, 1);
  }
}

double LightCosine(const LightingInput& input) {
  Vector3 l = input.light;
  const double length = std::sqrt(Dot3(l, l));
  if (length != 0) l = {l.x / length, l.y / length, l.z / length};
  const double cosine = Dot3(l, input.normal);
  return cosine > 0 ? cosine : 0;
}

void ApplyLighting(PackedColor& colour, const PackedColor& surface, const PackedColor& light,
                   const LightingInput& input) {
  const double cosine = LightCosine(input);
  PackedColor term = surface;
  term.ScaleIfNonNegative(input.ambient);
  if (cosine > 0) {
    PackedColor diffuse = light;
    diffuse.ScaleColor(cosine * input.diffuse);
    term.AddColor(diffuse);
  }
  colour.MultiplyColor(term);
}

void SurfaceMaterial::ComputeFacetColor(const Vector3& point, const Vector3& normal, PackedColor* out,
                                        const LightSource* light, const Vector3& view) const {
  const PackedColor& surface = colour;
  PackedColor lightColour = light->colour;
  if (lightColour.IsCmyk() != surface.IsCmyk()) {
    if (surface.IsCmyk()) {
      lightColour.ToCmykModel();
    } else {
      lightColour.ToRgbModel();
    }
  }
  out->Blend(surface, lightColour, diffuse);
  LightingInput input;
  input.light = light->direction;
  input.view = view;
  input.normal = normal;
  input.point = point;
  input.ambient = ambient;
  input.diffuse = diffuse;
  input.specular = specular;
  ApplyLighting(*out, surface, lightColour, input);
}

void DepthShadeColor(double value, double greatest, double least, PackedColor* colour) {
  colour->ScaleColor((value - least) * (1 / (greatest - least)));
}

void WriteVector(ByteWriter& out, const Vector3& v) { out.F64(v.x).F64(v.y).F64(v.z); }

Vector3 ReadVector(ByteReader& in) {
  Vector3 v;
  v.x = in.F64();
  v.y = in.F64();
  v.z = in.F64();
  return v;
}

void WriteColor(ByteWriter& out, const PackedColor& colour) {
  for (double c : colour.channel) out.F64(c);
}

PackedColor ReadColor(ByteReader& in) {
  PackedColor colour;
  for (double& c : colour.channel) c = in.F64();
  return colour;
}

void WriteMaterial(ByteWriter& out, const SurfaceMaterial& m) {
  WriteColor(out, m.colour);
  out.F64(m.ambient).F64(m.diffuse).F64(m.specular).I32(m.exponent);
  out.U32(m.shadeFlag).U32(m.spareFlag).U32(m.spareFlag2);
}

SurfaceMaterial ReadMaterial(ByteReader& in) {
  SurfaceMaterial m;
  m.colour = ReadColor(in);
  m.ambient = in.F64();
  m.diffuse = in.F64();
  m.specular = in.F64();
  m.exponent = in.I32();
  m.shadeFlag = in.U32();
  m.spareFlag = in.U32();
  m.spareFlag2 = in.U32();
  return m;
}

void WriteLight(ByteWriter& out, const LightSource& light) {
  WriteVector(out, light.position);
  WriteVector(out, light.direction);
  WriteColor(out, light.colour);
}

LightSource ReadLight(ByteReader& in) {
  LightSource light;
  light.position = ReadVector(in);
  light.direction = ReadVector(in);
  light.colour = ReadColor(in);
  return light;
}

void WriteColorRecord(ByteWriter& out, const ColorRecord& color) {
  out.U32(color.flags).Bytes(color.libraryData, sizeof color.libraryData).U16(color.tint);
  for (uint16_t c : color.components) out.U16(c);
  out.U32(color.model);
}

ColorRecord ReadColorRecord(ByteReader& in) {
  ColorRecord color{};
  color.flags = in.U32();
  in.Bytes(color.libraryData, sizeof color.libraryData);
  color.tint = in.U16();
  for (uint16_t& c : color.components) c = in.U16();
  color.model = in.U32();
  return color;
}

}  // namespace lm::extrude

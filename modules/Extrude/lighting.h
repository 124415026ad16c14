// Colours of the extrude module: PackedColor holds one colour in the RGB and
// the CMYK model at once, three base-255 digits in each of three doubles
//
//   channel 0: red,   cyan,   magenta
//   channel 1: green, yellow, black
//   channel 2: blue,  model flag (0 RGB, 255 CMYK), unused
//
// so every intermediate colour of the lighting is clamped to 0..1 and
// truncated to a digit at every step. The surface material and the light,
// stored in extrusion records and settings, and the lighting model that
// gives a facet its colour.
#pragma once

#include <cstdint>

#include "math3d.h"
#include "sdk/byte_order.h"
#include "sdk/procs/maths_types.h"
#include "sdk/records.h"

namespace lm::extrude {

class PackedColor {
 public:
  double channel[3] = {};

  static PackedColor White();  // RGB 1, 1, 1

  // Component `digit` (0..2) of channel `c` as a double 0..1.
  double GetComponent(int c, int digit) const;
  // Stores x clamped to 0..1 (a non-number is 0) as digit `digit` (digits
  // 1 and 2 at most 254/255); answers the clamped x.
  double SetComponent(int c, int digit, double x);

  bool IsCmyk() const { return GetComponent(2, 1) != 0; }
  void SetCmykFlag(bool cmyk) { SetComponent(2, 1, cmyk ? 1.0 : 0.0); }

  double Red() const { return GetComponent(0, 0); }
  double Green() const { return GetComponent(1, 0); }
  double Blue() const { return GetComponent(2, 0); }
  double Cyan() const { return GetComponent(0, 1); }
  double Magenta() const { return GetComponent(0, 2); }
  double Yellow() const { return GetComponent(1, 1); }
  double Black() const { return GetComponent(1, 2); }
  void SetRgb(double r, double g, double b);
  void SetCmyk(double c, double m, double y, double k);

  // Through the host's colour conversions.
  void SetFromColorRecord(const ColorRecord* color, bool cmyk);
  void SetFromColor(const ColorRecord* color);
  void ToColorRecord(ColorRecord* out) const;
  RGBColor16 GetRgb16() const;
  CMYKColor16 GetCmyk16() const;
  void ToCmykModel();
  void ToRgbModel();

  // Operations of the active model (RGB on red, green, blue; CMYK on the
  // lightness 1 - ink of the four inks).
  void Blend(const PackedColor& a, const PackedColor& b, double t);
  void ScaleColor(double s);
  void ScaleIfNonNegative(double s);
  void AddColor(const PackedColor& other);
  void MultiplyColor(const PackedColor& other);

 private:
  template <typename Op>
  void EachComponent(const PackedColor* other, Op op);
};

struct LightingInput {
  Vector3 light, view, normal, point;
  double ambient = 0, diffuse = 0, specular = 0;
};

struct SurfaceMaterial {
  PackedColor colour = PackedColor::White();
  double ambient = 0.45;
  double diffuse = 0.6;
  double specular = 0.5;
  int32_t exponent = 2;
  uint32_t shadeFlag = 0;
  uint32_t spareFlag = 1;
  uint32_t spareFlag2 = 1;

  void ComputeFacetColor(const Vector3& point, const Vector3& normal, PackedColor* out, const struct LightSource* light,
                         const Vector3& view) const;
};

struct LightSource {
  Vector3 position;
  Vector3 direction;
  PackedColor colour = PackedColor::White();

  // Position 0, 0, 0 and white in the colour's current model.
  void Reset();
};

// cos of the angle between the light's direction and the normal, 0 when
// the light is perpendicular or behind.
double LightCosine(const LightingInput& input);
// this = this (x) (surface (.) ambient (+) light (.) diffuse cos).
void ApplyLighting(PackedColor& colour, const PackedColor& surface, const PackedColor& light,
                   const LightingInput& input);
void DepthShadeColor(double value, double greatest, double least, PackedColor* colour);

// Stored forms, little-endian: 24, 64 and 72 bytes.
inline constexpr uint32_t kPackedColorSize = 24;
inline constexpr uint32_t kMaterialSize = 64;
inline constexpr uint32_t kLightSize = 72;
void WriteColor(ByteWriter& out, const PackedColor& colour);
PackedColor ReadColor(ByteReader& in);
void WriteMaterial(ByteWriter& out, const SurfaceMaterial& material);
SurfaceMaterial ReadMaterial(ByteReader& in);
void WriteLight(ByteWriter& out, const LightSource& light);
LightSource ReadLight(ByteReader& in);
void WriteVector(ByteWriter& out, const Vector3& v);
Vector3 ReadVector(ByteReader& in);
void WriteColorRecord(ByteWriter& out, const ColorRecord& color);
ColorRecord ReadColorRecord(ByteReader& in);

}  // namespace lm::extrude

// ExtrusionSettings: the flat 376-byte form of one extrusion's settings,
// kept as the palette's working settings and as the preference block
// ('Extr', 1), and moved to and from records and extruded objects.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "lighting.h"
#include "record_access.h"

namespace lm::extrude {

inline constexpr uint32_t kSettingsSize = 376;
inline constexpr int32_t kSettingsPrefId = 1;

struct ExtrusionSettings {
  uint8_t flag = 0;
  Matrix4 matrix;
  int16_t type = kExtrudeParallel;
  double sweepAngle = 180.0;
  int32_t steps = 25;
  double smoothness = 1.0;
  Vector3 size{1.0, 1.0, 1.0};
  SurfaceMaterial material;
  LightSource light;
  ColorRecord materialColorRecord{};
  ColorRecord lightColorRecord{};

  // Those of a new action and of the palette at start-up.
  static ExtrusionSettings BuiltIn();
  // Those of a first start without a preference block; the matrix is the
  // identity (callers set their own).
  static ExtrusionSettings Fresh();
};

std::array<uint8_t, kSettingsSize> EncodeSettings(const ExtrusionSettings& settings);
// Null unless exactly 376 bytes.
std::optional<ExtrusionSettings> DecodeSettings(const void* bytes, uint32_t size);

void ReadExtrusionSettings(Record record, ExtrusionSettings* out);
void WriteExtrusionSettings(Record record, ExtrusionSettings* settings);
void GetObjectExtrusionSettings(ObjectRef object, ExtrusionSettings* out);
void SetObjectExtrusionSettings(ObjectRef object, ExtrusionSettings* settings);

// The working settings from the preference block ('Extr', 1) when it holds
// exactly 376 bytes, else the fresh settings, which then become the block.
bool LoadSettingsPreference(ExtrusionSettings& working);
bool SaveSettingsPreference(const ExtrusionSettings& working);

// Angles about x, y and z in radians.
double* MatrixToRotationAngles(double out[3], const Matrix4& m);
void RotationMatrixFromRadians(double x, double y, double z, Matrix4& m);
void RotationMatrixFromDegrees(double x, double y, double z, Matrix4& m);

}  // namespace lm::extrude

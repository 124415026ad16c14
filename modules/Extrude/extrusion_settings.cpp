#include "extrusion_settings.h"

#include <cmath>
#include <cstring>

#include "shell/module_globals.h"

namespace lm::extrude {

ExtrusionSettings ExtrusionSettings::BuiltIn() {
  ExtrusionSettings s;
  MatrixIdentity(s.matrix);
  return s;
}

ExtrusionSettings ExtrusionSettings::Fresh() {
  ExtrusionSettings s = BuiltIn();
  MatrixZero(s.matrix);
  s.steps = 15;
  s.size = {};
  s.light.position = {0, 0, 1.0};
  s.light.direction = {};
  const RGBColor16 white{65535, 65535, 65535};
  Host().SetColorRGB(&white, &s.materialColorRecord);
  Host().SetColorRGB(&white, &s.lightColorRecord);
  s.material.colour.SetFromColor(&s.materialColorRecord);
  s.light.colour.SetFromColor(&s.lightColorRecord);
  return s;
}

std::array<uint8_t, kSettingsSize> EncodeSettings(const ExtrusionSettings& s) {
  ByteWriter out;
  out.U8(s.flag).Zeros(7);
  WriteMatrix(out, s.matrix);
  out.I16(s.type).Zeros(6).F64(s.sweepAngle).I32(s.steps).Zeros(4).F64(s.smoothness);
  WriteVector(out, s.size);
  WriteMaterial(out, s.material);
  WriteLight(out, s.light);
  WriteColorRecord(out, s.materialColorRecord);
  WriteColorRecord(out, s.lightColorRecord);
  std::array<uint8_t, kSettingsSize> bytes{};
  std::memcpy(bytes.data(), out.bytes().data(), kSettingsSize);
  return bytes;
}

std::optional<ExtrusionSettings> DecodeSettings(const void* bytes, uint32_t size) {
  if (bytes == nullptr || size != kSettingsSize) return std::nullopt;
  ByteReader in(bytes, size);
  ExtrusionSettings s;
  s.flag = in.U8();
  in.Skip(7);
  s.matrix = ReadMatrix(in);
  s.type = in.I16();
  in.Skip(6);
  s.sweepAngle = in.F64();
  s.steps = in.I32();
  in.Skip(4);
  s.smoothness = in.F64();
  s.size = ReadVector(in);
  s.material = ReadMaterial(in);
  s.light = ReadLight(in);
  s.materialColorRecord = ReadColorRecord(in);
  s.lightColorRecord = ReadColorRecord(in);
  return s;
}

void ReadExtrusionSettings(Record record, ExtrusionSettings* out) {
  if (!record) return;
  const ExtrusionHeader h = record.Header();
  out->smoothness = h.smoothness;
  out->type = int16_t(h.extrusionType);
  out->sweepAngle = GetSweepAngle(record);
  out->size = h.view.size;
  out->material = h.material;
  out->light = h.light;
  out->material.colour.ToColorRecord(&out->materialColorRecord);
  out->light.colour.ToColorRecord(&out->lightColorRecord);
  out->matrix = h.view.orientation;
  out->steps = GetFirstPartSweepSteps(record);
}

void WriteExtrusionSettings(Record record, ExtrusionSettings* s) {
  if (!record) return;
  SetExtrusionSmoothness(record, s->smoothness);
  SetExtrusionType(record, s->type);
  s->material.colour.SetFromColor(&s->materialColorRecord);
  s->light.colour.SetFromColor(&s->lightColorRecord);
  if (s->material.colour.IsCmyk()) s->light.colour.ToCmykModel();
  SetExtrusionLight(record, &s->light);
  SetExtrusionMaterial(record, &s->material);
  ExtrusionHeader h = record.Header();
  DeriveLightDirection(h);
  h.view.RebuildTransforms();
  record.Store(h);
  if (IsFirstPartRevolved(record)) SetSweepSteps(record, int16_t(s->steps));
  if (s->type == kExtrudeSweep) SetSweepAngle(record, s->sweepAngle);
}

void GetObjectExtrusionSettings(ObjectRef object, ExtrusionSettings* out) {
  if (!IsExtrudedObject(object)) return;
  Host().LockObject(object);
  ReadExtrusionSettings(RecordOf(object), out);
  const InkRef fill = Host().GetObjectFillInk(object);
  if (fill != kNoInk && Host().GetInkType(fill) == kInkSolid) {
    std::memcpy(&out->materialColorRecord, Host().GetInkData(fill), sizeof(ColorRecord));
    out->material.colour.SetFromColor(&out->materialColorRecord);
  }
  Host().UnlockObject(object);
}

void SetObjectExtrusionSettings(ObjectRef object, ExtrusionSettings* s) {
  if (!IsExtrudedObject(object) || !RecordOf(object)) return;
  // The fill first: the host may keep the object as it is at that change
  // for undo, and the record must then still hold the settings it had.
  PackedColor material;
  material.SetFromColor(&s->materialColorRecord);
  ColorRecord fill{};
  material.ToColorRecord(&fill);
  Host().SetObjectFillInkData(object, kInkSolid, &fill, sizeof(ColorRecord), "Unknown");
  WriteExtrusionSettings(RecordOf(object), s);
}

double* MatrixToRotationAngles(double out[3], const Matrix4& matrix) {
  const auto& m = matrix.m;
  const double c = std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0]);
  if (c > 3.552713678800501e-15) {
    out[0] = std::atan2(m[2][1], m[2][2]);
    out[1] = std::atan2(-m[2][0], c);
    out[2] = std::atan2(m[1][0], m[0][0]);
  } else {
    out[0] = std::atan2(-m[1][2], m[1][1]);
    out[1] = std::atan2(-m[2][0], c);
    out[2] = 0;
  }
  return out;
}

void RotationMatrixFromRadians(double x, double y, double z, Matrix4& out) {
  const double cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z),
               sz = std::sin(z);
  auto& m = out.m;
  m[0][0] = cy * cz, m[0][1] = sy * sx * cz - cx * sz, m[0][2] = sy * cx * cz + sx * sz, m[0][3] = 0;
  m[1][0] = cy * sz, m[1][1] = sy * sx * sz + cx * cz, m[1][2] = sy * cx * sz - sx * cz, m[1][3] = 0;
  m[2][0] = -sy, m[2][1] = cy * sx, m[2][2] = cy * cx, m[2][3] = 0;
  m[3][0] = 0, m[3][1] = 0, m[3][2] = 0, m[3][3] = 1;
}

void RotationMatrixFromDegrees(double x, double y, double z, Matrix4& m) {
  RotationMatrixFromRadians(x * kPi / 180, y * kPi / 180, z * kPi / 180, m);
}

}  // namespace lm::extrude

namespace lm::extrude {

bool LoadSettingsPreference(ExtrusionSettings& working) {
  if (const PrefBlock block = Host().FindPrefBlock(kExtrudeOwner, kSettingsPrefId, int32_t(kSettingsSize));
      block != 0) {
    if (auto stored = DecodeSettings(Host().GetPrefBlockData(block), uint32_t(Host().GetPrefBlockSize(block)))) {
      working = *stored;
      return true;
    }
  }
  working = ExtrusionSettings::Fresh();
  return SaveSettingsPreference(working);
}

bool SaveSettingsPreference(const ExtrusionSettings& working) {
  PrefBlock block = Host().FindPrefBlock(kExtrudeOwner, kSettingsPrefId, int32_t(kSettingsSize));
  if (block == 0) {
    // A block of another size is replaced by one of the right size.
    block = Host().NewPrefBlock(kExtrudeOwner, kSettingsPrefId);
    if (block == 0 || Host().SetPrefBlockSize(block, int32_t(kSettingsSize)) == 0) return false;
  }
  void* data = Host().GetPrefBlockData(block);
  if (data == nullptr) return false;
  const auto bytes = EncodeSettings(working);
  std::memcpy(data, bytes.data(), bytes.size());
  return true;
}

}  // namespace lm::extrude

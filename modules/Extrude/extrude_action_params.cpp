// The descriptors of the three extrude steps. A read goes into a copy that
// becomes the action's only when the whole descriptor was read, so a step
// that cannot be read leaves the action as it was.
#include <cmath>
#include <cstring>
#include <span>

#include "extrude_actions.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

ActionService& ActionSteps() { return *Services().action; }

uint32_t TypeCode(int16_t type) {
  switch (type) {
    case kExtrudeCircular: return kCodeCircular;
    case kExtrudeSweep: return kCodeSweep;
    default: return kCodeParallel;
  }
}

int16_t TypeOfCode(uint32_t code) {
  switch (code) {
    case kCodeCircular: return kExtrudeCircular;
    case kCodeSweep: return kExtrudeSweep;
    default: return kExtrudeParallel;
  }
}

uint32_t AxisCode(int32_t axis) { return axis == 1 ? kCodeAxisY : axis == 2 ? kCodeAxisZ : kCodeAxisX; }
int32_t AxisOfCode(uint32_t code) { return code == kCodeAxisY ? 1 : code == kCodeAxisZ ? 2 : 0; }

// Puts run while every earlier one answered 0; the first failure is kept.
struct Writer {
  ActionWriter* writer = ActionSteps().NewWriter();
  int32_t status = writer == nullptr ? -1 : 0;
  template <typename Put, typename... Args>
  Writer& Do(Put put, uint32_t key, Args... args) {
    if (status == 0) status = (ActionSteps().*put)(writer, key, args...);
    return *this;
  }
  int32_t Close(ActionDescriptor** out) {
    return writer == nullptr ? -1 : ActionSteps().CloseWriter(status, writer, out);
  }
};

// The reader's walk: the version key first, then each key with the type
// its table gives; `read` stores one item, answering nonzero for a key it
// does not know. The keys of `expected` must all have come.
template <typename TypeOf, typename Read>
int32_t ReadDescriptor(ActionDescriptor* descriptor, std::span<uint32_t> expected, TypeOf typeOf, Read read) {
  ActionReader* reader = ActionSteps().OpenReader(descriptor, expected.data());
  // No reader: the action stays as it is.
  if (reader == nullptr) return 0;
  uint32_t key = 0, type = 0;
  int32_t status = -1;
  if (ActionSteps().GetNextKey(reader, &key, &type) != 0 && key == kKeyVersion && type == kTypeInteger) {
    int32_t version = 0;
    status = ActionSteps().ReadInteger(reader, &version);
  }
  while (status == 0 && ActionSteps().GetNextKey(reader, &key, &type) != 0) {
    status = type == typeOf(key) ? read(reader, key) : -1;
  }
  status = ActionSteps().CloseReader(status, reader);
  if (status != 0) return -1;
  for (const uint32_t entry : expected) {
    if (entry != 0 && entry != kTypeNull) return -1;
  }
  return 0;
}

int32_t ReadPercent(ActionReader* reader, double& out) {
  int16_t value = 0;
  const int32_t status = ActionSteps().ReadShort(reader, &value);
  if (status == 0) out = value / 100.0;
  return status;
}

int32_t ReadScaled(ActionReader* reader, double& out) {
  double value = 0;
  const int32_t status = ActionSteps().ReadDouble(reader, &value);
  if (status == 0) out = value / 100.0;
  return status;
}

int32_t ReadFlag(ActionReader* reader, uint32_t& out) {
  uint8_t value = 0;
  const int32_t status = ActionSteps().ReadBoolean(reader, &value);
  if (status == 0) out = value != 0 ? 1 : 0;
  return status;
}

int32_t ReadPackedColor(ActionReader* reader, PackedColor& out) {
  ColorRecord record{};
  const int32_t status = ActionSteps().ReadColor(reader, &record);
  if (status == 0) out.SetFromColor(&record);
  return status;
}

// Exactly 16 doubles; the host's block is freed whatever it held.
int32_t ReadMatrixArray(ActionReader* reader, Matrix4& out) {
  uint32_t elementType = 0, elementKey = 0, count = 0;
  MemBlock block = nullptr;
  int32_t status = ActionSteps().ReadArray(reader, &elementType, &elementKey, &count, &block);
  if (status == 0 && (elementType != kTypeDouble || count != 16 || block == nullptr)) status = -1;
  if (status == 0) std::memcpy(out.m, block, 128);
  if (block != nullptr) Host().FreeMemBlock(block);
  return status;
}

uint32_t ExtrudeKeyType(uint32_t key) {
  switch (key) {
    case kKeyType: return kTypeEnumerated;
    case kKeySteps: return kTypeInteger;
    case kKeyMaterialColor:
    case kKeyLightColor:
    case kKeyMaterialRecord:
    case kKeyLightRecord: return kTypeColor;
    case kKeySpareFlag:
    case kKeyShadeFlag: return kTypeBoolean;
    case kKeyLightX:
    case kKeyLightY:
    case kKeyLightZ:
    case kKeyDirectionX:
    case kKeyDirectionY:
    case kKeyDirectionZ: return kTypeShort;
    case kKeyMatrix: return kTypeArray;
    case kKeySweepAngle:
    case kKeyAmbient:
    case kKeyDiffuse:
    case kKeySpecular:
    case kKeySizeX:
    case kKeySizeY:
    case kKeySizeZ:
    case kKeyAngleX:
    case kKeyAngleY:
    case kKeyAngleZ: return kTypeDouble;
    default: return kTypeNull;
  }
}

struct ExtrudeRead {
  ExtrusionSettings settings;
  Vector3 position, direction;
};

int32_t ReadExtrudeItem(ActionReader* reader, uint32_t key, ExtrudeRead& r) {
  ActionService& a = ActionSteps();
  ExtrusionSettings& s = r.settings;
  uint32_t code = 0;
  double ignored = 0;
  int32_t status = 0;
  switch (key) {
    case kKeyType:
      status = a.ReadEnumerated(reader, &code);
      if (status == 0) s.type = TypeOfCode(code);
      return status;
    case kKeySweepAngle: return a.ReadDouble(reader, &s.sweepAngle);
    case kKeySteps: return a.ReadInteger(reader, &s.steps);
    case kKeyMaterialColor: return ReadPackedColor(reader, s.material.colour);
    case kKeyAmbient: return ReadScaled(reader, s.material.ambient);
    case kKeyDiffuse: return ReadScaled(reader, s.material.diffuse);
    case kKeySpecular: return ReadScaled(reader, s.material.specular);
    case kKeySpareFlag: return ReadFlag(reader, s.material.spareFlag);
    case kKeyShadeFlag: return ReadFlag(reader, s.material.shadeFlag);
    case kKeyLightX: return ReadPercent(reader, r.position.x);
    case kKeyLightY: return ReadPercent(reader, r.position.y);
    case kKeyLightZ: return ReadPercent(reader, r.position.z);
    case kKeyDirectionX: return ReadPercent(reader, r.direction.x);
    case kKeyDirectionY: return ReadPercent(reader, r.direction.y);
    case kKeyDirectionZ: return ReadPercent(reader, r.direction.z);
    case kKeyLightColor: return ReadPackedColor(reader, s.light.colour);
    case kKeyMaterialRecord: return a.ReadColor(reader, &s.materialColorRecord);
    case kKeyLightRecord: return a.ReadColor(reader, &s.lightColorRecord);
    case kKeySizeX: return a.ReadDouble(reader, &s.size.x);
    case kKeySizeY: return a.ReadDouble(reader, &s.size.y);
    case kKeySizeZ: return a.ReadDouble(reader, &s.size.z);
    case kKeyMatrix: return ReadMatrixArray(reader, s.matrix);
    case kKeyAngleX:
    case kKeyAngleY:
    case kKeyAngleZ: return a.ReadDouble(reader, &ignored);
    default: return -1;
  }
}

}  // namespace

int16_t PercentShort(double value) {
  const double scaled = std::trunc(value * 100 + 0.5);
  if (!(scaled > -32768.0)) return -32768;
  if (!(scaled < 32767.0)) return 32767;
  return int16_t(scaled);
}

int32_t ExtrudeAction::OnWriteParameters(ActionDescriptor** holder) {
  const ExtrusionSettings& s = settings;
  ColorRecord materialColour{}, lightColour{};
  s.material.colour.ToColorRecord(&materialColour);
  s.light.colour.ToColorRecord(&lightColour);
  Writer w;
  w.Do(&ActionService::PutInteger, kKeyVersion, kVersionValue)
      .Do(&ActionService::PutEnumerated, kKeyType, TypeCode(s.type));
  if (s.type == kExtrudeSweep) w.Do(&ActionService::PutDouble, kKeySweepAngle, s.sweepAngle);
  if (s.type == kExtrudeCircular || s.type == kExtrudeSweep) w.Do(&ActionService::PutInteger, kKeySteps, s.steps);
  w.Do(&ActionService::PutColor, kKeyMaterialColor, static_cast<const ColorRecord*>(&materialColour))
      .Do(&ActionService::PutDouble, kKeyAmbient, s.material.ambient * 100)
      .Do(&ActionService::PutDouble, kKeyDiffuse, s.material.diffuse * 100)
      .Do(&ActionService::PutDouble, kKeySpecular, s.material.specular * 100)
      .Do(&ActionService::PutBoolean, kKeySpareFlag, uint8_t(s.material.spareFlag != 0))
      .Do(&ActionService::PutBoolean, kKeyShadeFlag, uint8_t(s.material.shadeFlag != 0));
  const Vector3& p = s.light.position;
  const Vector3& d = s.light.direction;
  w.Do(&ActionService::PutShort, kKeyLightX, PercentShort(p.x))
      .Do(&ActionService::PutShort, kKeyLightY, PercentShort(p.y))
      .Do(&ActionService::PutShort, kKeyLightZ, PercentShort(p.z))
      .Do(&ActionService::PutShort, kKeyDirectionX, PercentShort(d.x))
      .Do(&ActionService::PutShort, kKeyDirectionY, PercentShort(d.y))
      .Do(&ActionService::PutShort, kKeyDirectionZ, PercentShort(d.z))
      .Do(&ActionService::PutColor, kKeyLightColor, static_cast<const ColorRecord*>(&lightColour))
      .Do(&ActionService::PutColor, kKeyMaterialRecord, &s.materialColorRecord)
      .Do(&ActionService::PutColor, kKeyLightRecord, &s.lightColorRecord)
      .Do(&ActionService::PutDouble, kKeySizeX, s.size.x)
      .Do(&ActionService::PutDouble, kKeySizeY, s.size.y)
      .Do(&ActionService::PutDouble, kKeySizeZ, s.size.z)
      .Do(&ActionService::PutArray, kKeyMatrix, kTypeDouble, kKeyMatrixElement, uint32_t(16),
          static_cast<const void*>(s.matrix.m));
  double angles[3];
  MatrixToRotationAngles(angles, s.matrix);
  w.Do(&ActionService::PutDouble, kKeyAngleX, angles[0] * 180 / 3.141592653589793)
      .Do(&ActionService::PutDouble, kKeyAngleY, angles[1] * 180 / 3.141592653589793)
      .Do(&ActionService::PutDouble, kKeyAngleZ, angles[2] * 180 / 3.141592653589793);
  return w.Close(holder);
}

int32_t ExtrudeAction::OnReadParameters(ActionDescriptor* descriptor) {
  // The sweep angle and the steps are written only for the types that use
  // them, so a descriptor need not carry them.
  uint32_t expected[] = {kKeyVersion,        kKeyType,        kKeyMaterialColor, kKeyAmbient,    kKeyDiffuse,
                         kKeySpecular,       kKeySpareFlag,   kKeyShadeFlag,     kKeyLightX,     kKeyLightY,
                         kKeyLightZ,         kKeyDirectionX,  kKeyDirectionY,    kKeyDirectionZ, kKeyLightColor,
                         kKeyMaterialRecord, kKeyLightRecord, kKeySizeX,         kKeySizeY,      kKeySizeZ,
                         kKeyMatrix,         kKeyAngleX,      kKeyAngleY,        kKeyAngleZ,     0};
  ExtrudeRead read{settings, {}, {}};
  const int32_t status = ReadDescriptor(descriptor, expected, &ExtrudeKeyType, [&](ActionReader* reader, uint32_t key) {
    return ReadExtrudeItem(reader, key, read);
  });
  if (status != 0) return status;
  read.settings.light.position = read.position;
  read.settings.light.direction = read.direction;
  settings = read.settings;
  return 0;
}

int32_t SetExtrudeLightAction::OnWriteParameters(ActionDescriptor** holder) {
  Writer w;
  w.Do(&ActionService::PutInteger, kKeyVersion, kVersionValue)
      .Do(&ActionService::PutShort, kKeyLightX, PercentShort(position[0]))
      .Do(&ActionService::PutShort, kKeyLightY, PercentShort(position[1]))
      .Do(&ActionService::PutShort, kKeyLightZ, PercentShort(position[2]));
  return w.Close(holder);
}

int32_t SetExtrudeLightAction::OnReadParameters(ActionDescriptor* descriptor) {
  uint32_t expected[] = {kKeyVersion, kKeyLightX, kKeyLightY, kKeyLightZ, 0};
  double read[3] = {position[0], position[1], position[2]};
  const int32_t status = ReadDescriptor(
      descriptor, expected,
      [](uint32_t key) { return key >= kKeyLightX && key <= kKeyLightZ ? kTypeShort : kTypeNull; },
      [&](ActionReader* reader, uint32_t key) { return ReadPercent(reader, read[key - kKeyLightX]); });
  if (status != 0) return status;
  std::memcpy(position, read, sizeof read);
  return 0;
}

int32_t Rotate3DAction::OnWriteParameters(ActionDescriptor** holder) {
  Writer w;
  w.Do(&ActionService::PutInteger, kKeyVersion, kVersionValue)
      .Do(&ActionService::PutEnumerated, kKeyAxis, AxisCode(axis))
      .Do(&ActionService::PutDouble, kKeyAngle, angle * 180 / 3.141592653589793);
  return w.Close(holder);
}

int32_t Rotate3DAction::OnReadParameters(ActionDescriptor* descriptor) {
  uint32_t expected[] = {kKeyVersion, kKeyAxis, kKeyAngle, 0};
  int32_t readAxis = axis;
  double readAngle = angle;
  const int32_t status = ReadDescriptor(
      descriptor, expected,
      [](uint32_t key) { return key == kKeyAxis    ? kTypeEnumerated
                                : key == kKeyAngle ? kTypeDouble
                                                   : kTypeNull; },
      [&](ActionReader* reader, uint32_t key) {
        if (key == kKeyAngle) return ActionSteps().ReadDouble(reader, &readAngle);
        uint32_t code = 0;
        const int32_t s = ActionSteps().ReadEnumerated(reader, &code);
        if (s == 0) readAxis = AxisOfCode(code);
        return s;
      });
  if (status != 0) return status;
  axis = readAxis;
  // Degrees, kept as they were read: replay turns by that many.
  angle = readAngle;
  return 0;
}

}  // namespace lm::extrude

// The extrude module's three recorded steps: ExtrudeAction (a whole set of
// settings applied to one object), SetExtrudeLightAction (the light moved)
// and Rotate3DAction (a turn about one axis), their descriptors, and the
// pending state that gathers them while an object is in edit mode.
#pragma once

#include <cstdint>

#include "extrusion_settings.h"
#include "sdk/services/action_service.h"
#include "shell/module_action.h"

namespace lm::extrude {

inline constexpr uint32_t kKeyVersion = 25116;
inline constexpr int32_t kVersionValue = 8000010;
inline constexpr uint32_t kKeyType = 29301, kKeySweepAngle = 29302, kKeySteps = 29303, kKeyMaterialColor = 29304,
                          kKeyAmbient = 29305, kKeyDiffuse = 29306, kKeySpecular = 29307, kKeySpareFlag = 29308,
                          kKeyShadeFlag = 29309, kKeyLightX = 29310, kKeyLightY = 29311, kKeyLightZ = 29312,
                          kKeyDirectionX = 29313, kKeyDirectionY = 29314, kKeyDirectionZ = 29315,
                          kKeyLightColor = 29316, kKeyMaterialRecord = 29317, kKeyLightRecord = 29318,
                          kKeySizeX = 29319, kKeySizeY = 29320, kKeySizeZ = 29321, kKeyMatrix = 29322,
                          kKeyMatrixElement = 29323, kKeyAngleX = 29324, kKeyAngleY = 29325, kKeyAngleZ = 29326;
inline constexpr uint32_t kCodeParallel = 29327, kCodeCircular = 29328, kCodeSweep = 29329;
inline constexpr uint32_t kKeyAxis = 29330, kKeyAngle = 29331;
inline constexpr uint32_t kCodeAxisX = 29332, kCodeAxisY = 29333, kCodeAxisZ = 29334;
// One 10-degree step in radians.
inline constexpr double kStepRadians = 0.17453292519943295;

class ExtrudeAction : public ModuleAction {
 public:
  ExtrudeAction();
  explicit ExtrudeAction(const ExtrusionSettings& settings);
  ExtrusionSettings settings = ExtrusionSettings::BuiltIn();

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
  int32_t OnWantsDialog() override { return 0; }
};

class SetExtrudeLightAction : public ModuleAction {
 public:
  SetExtrudeLightAction();
  explicit SetExtrudeLightAction(const double position[3]);
  double position[3] = {0, 0, 0};

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnWantsDialog() override { return 0; }
};

class Rotate3DAction : public ModuleAction {
 public:
  Rotate3DAction();
  Rotate3DAction(int32_t axis, double angle);
  int32_t axis = 0;
  // Radians when made by the palette (performing it turns nothing more);
  // degrees when read from a descriptor (replay turns by 10-degree steps).
  double angle = 0;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnWantsDialog() override { return 0; }
};

// 16 bits from value x 100 + 0.5, truncated toward zero.
int16_t PercentShort(double value);

int32_t PerformExtrudeWithValues(int16_t type, double sweepAngle, int32_t steps, int32_t context);
void RecordExtrudeSettings(const ExtrusionSettings& settings, bool deferred, int32_t context);
void RecordExtrudeLight(const double position[3], bool deferred, int32_t context);
void RecordRotate3D(int32_t axis, double angle, bool deferred, int32_t context);
void FlushPendingExtrudeActions();
void ClearPendingExtrudeActions();
void InitPendingExtrudeActions();

struct PendingActions {
  uint8_t flags = 0;  // 1 light, 2 rotation, 4 extrusion
  ExtrusionSettings settings = ExtrusionSettings::BuiltIn();
  double lightPosition[3] = {0, 0, 0};
  double angles[3] = {0, 0, 0};
  uint8_t flushed = 1;
};
PendingActions& Pending();

void PlayExtrudeAction(ActionPlayRecord& record);
// -1 for a block of 26331 or 26333 that is not its stored form (nothing
// done); other steps have no stored form and are left alone (0).
int32_t PerformExtrudeRecord(const ActionPerformRecord& record);

}  // namespace lm::extrude

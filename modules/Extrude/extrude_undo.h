// The extrude module's own undo records: entering and leaving 3D edit mode,
// an exchange of extrusion settings and an exchange of orientation and
// size. The two value kinds trade the stored values with the object's on
// every undo and redo, so one record serves any number of steps.
#pragma once

#include <array>
#include <cstdint>

#include "extrusion_settings.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::extrude {

inline constexpr uint32_t kUndoEnterEdit = 0x1000065;
inline constexpr uint32_t kUndoExitEdit = 0x1000066;
inline constexpr uint32_t kUndoSettings = 0x1000067;
inline constexpr uint32_t kUndoOrientation = 0x1000068;
// Undoing the Extrude step while its axis is being placed cancels that.
inline constexpr uint32_t kUndoSweepCancel = 0x1000069;
inline constexpr uint32_t kSnapshotSize = 656;
inline constexpr uint32_t kSettingsUndoSize = 8 + kSnapshotSize;
inline constexpr uint32_t kOrientationUndoSize = 8 + 128 + 24;

// The settings an object carries, with its model and orientation matrices.
struct SettingsSnapshot {
  ExtrusionSettings settings = ExtrusionSettings::BuiltIn();
  double unread[3] = {1.0, 1.0, 1.0};
  Matrix4 model;
  Matrix4 orientation;
};

std::array<uint8_t, kSnapshotSize> EncodeSnapshot(const SettingsSnapshot& snapshot);
SettingsSnapshot DecodeSnapshot(const uint8_t* bytes);

bool PostExtrudeUndoRecord(const void* data, uint32_t size);
bool PostEnterEditUndo(ObjectRef object);
bool PostExitEditUndo(ObjectRef object);
bool PostSettingsUndo(ObjectRef object, const SettingsSnapshot& snapshot);
bool PostOrientationUndo(ObjectRef object, const double matrix[16], const double sizes[3]);
bool PostSweepCancelUndo();

void GetExtrusionSettings(ObjectRef object, SettingsSnapshot* out);
void ApplyExtrusionSettings(ObjectRef object, const SettingsSnapshot& snapshot);
void SwapExtrusionSettings(ObjectRef object, SettingsSnapshot* snapshot);
void GetObjectOrientation(ObjectRef object, double matrix[16], double sizes[3]);
void SwapObjectOrientation(ObjectRef object, double matrix[16], double sizes[3]);

// One undo step of the module: the group opened on construction (status 0
// when it opened), closed by the caller with EndUndoGroup.
struct UndoGroup {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  bool open() const { return status == 0; }
};
// The step's Undo and Redo texts from the module's strings.
void SetUndoTexts(int32_t undoId, int32_t redoId);

}  // namespace lm::extrude

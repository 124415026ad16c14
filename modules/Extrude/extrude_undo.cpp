#include "extrude_undo.h"

#include <bit>
#include <cstring>

#include "apply_extrusion.h"
#include "edit_mode.h"
#include "extrude_palette.h"
#include "math3d.h"
#include "module_state.h"
#include "record_access.h"
#include "sdk/byte_order.h"
#include "sdk/messages.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "sweep_radius.h"

namespace lm::extrude {
namespace {

// Every block starts with its kind and its object.
struct UndoHead {
  uint32_t kind = 0;
  ObjectRef object = kNoObject;
};

UndoHead ReadHead(const uint8_t* block) {
  UndoHead head;
  head.kind = LoadLE32(block);
  head.object = ObjectRef(LoadLE32(block + 4));
  return head;
}

void WriteHead(uint8_t* block, uint32_t kind, ObjectRef object) {
  StoreLE32(block, kind);
  StoreLE32(block + 4, uint32_t(object));
}

void LoadDoubles(const uint8_t* bytes, double* out, int count) {
  for (int i = 0; i < count; ++i) out[i] = std::bit_cast<double>(LoadLE64(bytes + 8 * i));
}

void StoreDoubles(uint8_t* bytes, const double* values, int count) {
  for (int i = 0; i < count; ++i) StoreLE64(bytes + 8 * i, std::bit_cast<uint64_t>(values[i]));
}

void MatrixToDoubles(const Matrix4& m, double out[16]) { std::memcpy(out, m.m, 128); }
Matrix4 MatrixFromDoubles(const double values[16]) {
  Matrix4 m;
  std::memcpy(m.m, values, 128);
  return m;
}

// The smallest block each kind needs; 0 for a kind that is not the module's.
uint32_t NeededSize(uint32_t kind) {
  switch (kind) {
    case kUndoEnterEdit:
    case kUndoExitEdit:
    case kUndoSweepCancel: return 8;
    case kUndoSettings: return kSettingsUndoSize;
    case kUndoOrientation: return kOrientationUndoSize;
    default: return 0;
  }
}

void SwapSettingsBlock(uint8_t* block, ObjectRef object) {
  SettingsSnapshot snapshot = DecodeSnapshot(block + 8);
  SwapExtrusionSettings(object, &snapshot);
  const auto bytes = EncodeSnapshot(snapshot);
  std::memcpy(block + 8, bytes.data(), bytes.size());
}

void SwapOrientationBlock(uint8_t* block, ObjectRef object) {
  double matrix[16], sizes[3];
  LoadDoubles(block + 8, matrix, 16);
  LoadDoubles(block + 136, sizes, 3);
  SwapObjectOrientation(object, matrix, sizes);
  StoreDoubles(block + 8, matrix, 16);
  StoreDoubles(block + 136, sizes, 3);
}

void UndoOrRedo(uint8_t* block, uint32_t size, bool undo) {
  if (size < 8) return;
  const UndoHead head = ReadHead(block);
  const uint32_t needed = NeededSize(head.kind);
  if (needed == 0 || size < needed) return;
  switch (head.kind) {
    case kUndoEnterEdit:
      if (undo) {
        LeaveEditModeOf(head.object);
      } else {
        EnterExtrudeEdit(head.object);
      }
      return;
    case kUndoExitEdit:
      if (undo) {
        EnterExtrudeEdit(head.object);
      } else {
        LeaveEditModeOf(head.object);
      }
      return;
    case kUndoSweepCancel:
      if (undo) CancelSweepRadiusEdit();
      return;
    case kUndoSettings: SwapSettingsBlock(block, head.object); return;
    case kUndoOrientation: SwapOrientationBlock(block, head.object); return;
    default: return;
  }
}

uint8_t ExtrudeUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (code != TM_UNDO && code != TM_REDO) return 1;
  Host().LockUndoRecord(record);
  auto* block = static_cast<uint8_t*>(Host().GetUndoRecordData(record));
  if (block != nullptr) UndoOrRedo(block, Host().GetUndoRecordDataSize(record), code == TM_UNDO);
  Host().UnlockUndoRecord(record);
  return 1;
}

}  // namespace

std::array<uint8_t, kSnapshotSize> EncodeSnapshot(const SettingsSnapshot& s) {
  std::array<uint8_t, kSnapshotSize> bytes{};
  const auto settings = EncodeSettings(s.settings);
  std::memcpy(bytes.data(), settings.data(), kSettingsSize);
  StoreDoubles(bytes.data() + kSettingsSize, s.unread, 3);
  double matrix[16];
  MatrixToDoubles(s.model, matrix);
  StoreDoubles(bytes.data() + kSettingsSize + 24, matrix, 16);
  MatrixToDoubles(s.orientation, matrix);
  StoreDoubles(bytes.data() + kSettingsSize + 152, matrix, 16);
  return bytes;
}

SettingsSnapshot DecodeSnapshot(const uint8_t* bytes) {
  SettingsSnapshot s;
  s.settings = *DecodeSettings(bytes, kSettingsSize);
  LoadDoubles(bytes + kSettingsSize, s.unread, 3);
  double matrix[16];
  LoadDoubles(bytes + kSettingsSize + 24, matrix, 16);
  s.model = MatrixFromDoubles(matrix);
  LoadDoubles(bytes + kSettingsSize + 152, matrix, 16);
  s.orientation = MatrixFromDoubles(matrix);
  return s;
}

bool PostExtrudeUndoRecord(const void* data, uint32_t size) {
  // The host copies the handle when the record is made.
  const UndoProcHandle proc{Guarded<&ExtrudeUndoProc>, nullptr};
  UndoRecord* record = Host().NewUndoRecord(&proc, 0);
  if (record == nullptr) return false;
  if (Host().SetUndoRecordDataSize(record, size) == 0) {
    Host().DiscardUndoRecord(record, 0, 0);
    return false;
  }
  Host().LockUndoRecord(record);
  Host().MoveBytes(data, Host().GetUndoRecordData(record), size);
  Host().UnlockUndoRecord(record);
  if (Host().PostUndoRecord(record, 0) != 0) {
    Host().DiscardUndoRecord(record, 0, 0);
    return false;
  }
  return true;
}

bool PostEnterEditUndo(ObjectRef object) {
  if (object == kNoObject) return false;
  uint8_t block[8];
  WriteHead(block, kUndoEnterEdit, object);
  return PostExtrudeUndoRecord(block, sizeof block);
}

bool PostExitEditUndo(ObjectRef object) {
  if (!IsExtrudedObject(object)) return false;
  uint8_t block[8];
  WriteHead(block, kUndoExitEdit, object);
  return PostExtrudeUndoRecord(block, sizeof block);
}

bool PostSweepCancelUndo() {
  uint8_t block[8];
  WriteHead(block, kUndoSweepCancel, kNoObject);
  return PostExtrudeUndoRecord(block, sizeof block);
}

bool PostSettingsUndo(ObjectRef object, const SettingsSnapshot& snapshot) {
  if (!IsExtrudedObject(object)) return false;
  uint8_t block[kSettingsUndoSize];
  WriteHead(block, kUndoSettings, object);
  const auto bytes = EncodeSnapshot(snapshot);
  std::memcpy(block + 8, bytes.data(), bytes.size());
  return PostExtrudeUndoRecord(block, sizeof block);
}

bool PostOrientationUndo(ObjectRef object, const double matrix[16], const double sizes[3]) {
  uint8_t block[kOrientationUndoSize];
  WriteHead(block, kUndoOrientation, object);
  StoreDoubles(block + 8, matrix, 16);
  StoreDoubles(block + 136, sizes, 3);
  return PostExtrudeUndoRecord(block, sizeof block);
}

void GetExtrusionSettings(ObjectRef object, SettingsSnapshot* out) {
  if (!IsExtrudedObject(object)) return;
  GetObjectExtrusionSettings(object, &out->settings);
  if (const Record record = RecordOf(object)) {
    const ExtrusionHeader h = record.Header();
    out->model = h.view.modelMatrix;
    out->orientation = h.view.orientation;
  }
}

void ApplyExtrusionSettings(ObjectRef object, const SettingsSnapshot& snapshot) {
  if (!IsExtrudedObject(object) || !RecordOf(object)) return;
  ExtrusionSettings settings = snapshot.settings;
  SetObjectExtrusionSettings(object, &settings);
  SetExtrusionSize(object, settings.size.x, settings.size.y, settings.size.z);
}

void SwapExtrusionSettings(ObjectRef object, SettingsSnapshot* snapshot) {
  SettingsSnapshot now;
  GetExtrusionSettings(object, &now);
  ApplyExtrusionSettings(object, *snapshot);
  *snapshot = now;
  if (IsExtrudedObject(object)) {
    FitFrameToRecord(object);
    Host().RecalcObjectBounds(object, 1);
  }
  SyncPaletteToSelection(false);
}

void GetObjectOrientation(ObjectRef object, double matrix[16], double sizes[3]) {
  if (!IsExtrudedObject(object)) return;
  const Record record = RecordOf(object);
  if (!record) return;
  const ExtrusionHeader h = record.Header();
  MatrixToDoubles(h.view.orientation, matrix);
  sizes[0] = h.view.size.x, sizes[1] = h.view.size.y, sizes[2] = h.view.size.z;
}

void SwapObjectOrientation(ObjectRef object, double matrix[16], double sizes[3]) {
  if (!IsExtrudedObject(object)) return;
  Host().LockObject(object);
  const Record record = RecordOf(object);
  if (!record) {
    Host().UnlockObject(object);
    return;
  }
  ExtrusionHeader h = record.Header();
  double keptMatrix[16];
  MatrixToDoubles(h.view.orientation, keptMatrix);
  const double keptSizes[3] = {h.view.size.x, h.view.size.y, h.view.size.z};
  h.view.orientation = MatrixFromDoubles(matrix);
  h.view.size = {sizes[0], sizes[1], sizes[2]};
  h.view.RebuildTransforms();
  record.Store(h);
  std::memcpy(matrix, keptMatrix, sizeof keptMatrix);
  std::memcpy(sizes, keptSizes, sizeof keptSizes);
  Host().UnlockObject(object);
  FitFrameToRecord(object);
  Host().RecalcObjectBounds(object, 1);
}

void SetUndoTexts(int32_t undoId, int32_t redoId) {
  ToolString undoText, redoText;
  undoText.FromResource(undoId);
  redoText.FromResource(redoId);
  Services().undo->SetUndoText(undoText.Text(), redoText.Text());
}

}  // namespace lm::extrude

#include "envelope_mode_steps.h"

#include <cstring>

#include "envelope_edit.h"
#include "envelope_ids.h"
#include "envelope_record_io.h"
#include "sdk/byte_order.h"
#include "sdk/matrix_points.h"
#include "sdk/messages.h"
#include "sdk/services/undo_service.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::envelope {
namespace {

constexpr uint32_t kEditCurveKind = 0x01000065;
constexpr uint32_t kEnterEnvelopeKind = 0x01000066;
constexpr uint32_t kExitEnvelopeKind = 0x01000067;
constexpr int32_t kStrUndoEditCurve = 21026;
constexpr int32_t kStrRedoEditCurve = 21027;
constexpr int32_t kStrUndoExit = 21028;
constexpr int32_t kStrRedoExit = 21029;
constexpr int32_t kStrUndoEnter = 21030;
constexpr int32_t kStrRedoEnter = 21031;
// Every step: the kind, then the object. An Edit Curve step then holds the
// matrix (nine doubles), the point count and the points (v, h).
constexpr uint32_t kModeStepSize = 8;
constexpr uint32_t kMatrixAt = 8, kCountAt = kMatrixAt + 72, kPointsAt = kCountAt + 4;

Matrix LoadMatrix(const uint8_t* p) {
  Matrix m{};
  for (int i = 0; i < 9; ++i) {
    const uint64_t bits = LoadLE64(p + 8 * i);
    std::memcpy(&m.m[i], &bits, sizeof bits);
  }
  return m;
}

void StoreMatrix(uint8_t* p, const Matrix& m) {
  for (int i = 0; i < 9; ++i) {
    uint64_t bits = 0;
    std::memcpy(&bits, &m.m[i], sizeof bits);
    StoreLE64(p + 8 * i, bits);
  }
}

std::vector<FixedPoint> LoadPoints(const uint8_t* p, uint32_t count) {
  std::vector<FixedPoint> points(count);
  for (uint32_t i = 0; i < count; ++i) points[i] = {Fixed(LoadLE32(p + 8 * i)), Fixed(LoadLE32(p + 8 * i + 4))};
  return points;
}

void StorePoints(uint8_t* p, const std::vector<FixedPoint>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    StoreLE32(p + 8 * i, uint32_t(points[i].v));
    StoreLE32(p + 8 * i + 4, uint32_t(points[i].h));
  }
}

// Undo and redo alike: the object's mesh takes the step's points and the
// step keeps the mesh's, so that the next undo or redo swaps back. Only a
// step whose size agrees with its count, on a mesh of that count, is used.
void SwapEditCurveMesh(uint8_t* data, uint32_t size) {
  if (size < kPointsAt) return;
  const uint32_t count = LoadLE32(data + kCountAt);
  if (uint64_t(size) != kPointsAt + 8ull * count) return;
  const ObjectRef object = ObjectRef(LoadLE32(data + 4));
  std::optional<EnvelopeRecordCopy> record = ReadEnvelopeRecord(object);
  if (!record || record->shape.size() != count) return;
  const Matrix matrix = LoadMatrix(data + kMatrixAt);
  std::vector<FixedPoint> now = record->shape;
  TransformPointList(now.data(), int32_t(count), matrix);
  std::vector<FixedPoint> kept = LoadPoints(data + kPointsAt, count);
  UntransformPointList(kept.data(), int32_t(count), matrix);
  record->shape = kept;
  WriteEnvelopeRecord(object, *record, false);
  StorePoints(data + kPointsAt, now);
  Host().RecalcObjectBounds(object, 1);
}

void ModeStep(uint32_t kind, uint32_t code, uint8_t* data, uint32_t size) {
  if (kind == kEditCurveKind) return SwapEditCurveMesh(data, size);
  const ObjectRef object = ObjectRef(LoadLE32(data + 4));
  // Undo of an entry and redo of an exit leave the mode; the others enter it.
  if ((kind == kEnterEnvelopeKind) == (code == TM_UNDO)) {
    if (EditedEnvelope() != -1) ExitEnvelopeEdit();
  } else {
    EnterEnvelopeEdit(object);
  }
}

uint8_t ModeStepProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (code != TM_UNDO && code != TM_REDO) return code >= TM_UNDO_FREED_UNDONE && code <= TM_UNDO_CENSUS ? 1 : 0;
  Host().LockUndoRecord(record);
  auto* stored = static_cast<uint8_t*>(Host().GetUndoRecordData(record));
  const uint32_t size = stored != nullptr ? uint32_t(Host().GetUndoRecordDataSize(record)) : 0;
  // The step's own bytes: an Edit Curve step keeps the mesh it swapped out.
  std::vector<uint8_t> data(stored, stored + size);
  Host().UnlockUndoRecord(record);
  const uint32_t kind = size >= kModeStepSize ? LoadLE32(data.data()) : 0;
  if (kind == kEditCurveKind || kind == kEnterEnvelopeKind || kind == kExitEnvelopeKind) {
    ModeStep(kind, code, data.data(), size);
    Host().LockUndoRecord(record);
    if (kind == kEditCurveKind && Host().GetUndoRecordData(record) != nullptr)
      std::memcpy(Host().GetUndoRecordData(record), data.data(), size);
    Host().UnlockUndoRecord(record);
  }
  return 1;
}

bool PostModeStep(const std::vector<uint8_t>& data, int32_t undoText, int32_t redoText) {
  if (ModuleHostGlobals->undoRecordingOff != 0) return false;
  Host().BeginUndoStep();
  const UndoProcHandle proc{Guarded<&ModeStepProc>, nullptr};
  UndoRecord* record = Host().NewUndoRecord(&proc, kEnvelopeOwner);
  bool posted = false;
  if (record != nullptr && Host().SetUndoRecordDataSize(record, uint32_t(data.size()))) {
    Host().LockUndoRecord(record);
    std::memcpy(Host().GetUndoRecordData(record), data.data(), data.size());
    Services().undo->SetUndoText(ModuleString(undoText).c_str(), ModuleString(redoText).c_str());
    Host().UnlockUndoRecord(record);
    posted = Host().PostUndoRecord(record, kEnvelopeOwner) == 0;
  }
  if (record != nullptr && !posted) Host().DiscardUndoRecord(record, 0, 0);
  Host().EndUndoStep();
  return posted;
}

bool RecordModeStep(uint32_t kind, ObjectRef object, int32_t undoText, int32_t redoText) {
  if (object == -1) return false;
  std::vector<uint8_t> data(kModeStepSize);
  StoreLE32(data.data(), kind);
  StoreLE32(data.data() + 4, uint32_t(object));
  return PostModeStep(data, undoText, redoText);
}

}  // namespace

bool RecordEnterStep(ObjectRef object) {
  return RecordModeStep(kEnterEnvelopeKind, object, kStrUndoEnter, kStrRedoEnter);
}

bool RecordExitStep(ObjectRef object) { return RecordModeStep(kExitEnvelopeKind, object, kStrUndoExit, kStrRedoExit); }

bool RecordEditCurveStep(ObjectRef object, const std::vector<FixedPoint>& points, const Matrix& matrix) {
  if (object == -1 || points.empty()) return false;
  std::vector<uint8_t> data(kPointsAt + 8 * points.size());
  StoreLE32(data.data(), kEditCurveKind);
  StoreLE32(data.data() + 4, uint32_t(object));
  StoreMatrix(data.data() + kMatrixAt, matrix);
  StoreLE32(data.data() + kCountAt, uint32_t(points.size()));
  StorePoints(data.data() + kPointsAt, points);
  return PostModeStep(data, kStrUndoEditCurve, kStrRedoEditCurve);
}

}  // namespace lm::envelope

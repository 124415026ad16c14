#include "envelope_mode_steps.h"

#include <cstring>

#include "envelope_apply.h"
#include "envelope_edit.h"
#include "envelope_ids.h"
#include "envelope_record_io.h"
#include "sdk/byte_order.h"
#include "sdk/matrix_points.h"
#include "sdk/messages.h"
#include "sdk/services/undo_service.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::envelope {
namespace {

constexpr uint32_t kEditCurveKind = 0x01000065;
constexpr uint32_t kEnterEnvelopeKind = 0x01000066;
constexpr uint32_t kExitEnvelopeKind = 0x01000067;
constexpr uint32_t kEnvelopeKind = 0x01000068;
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
// An Envelope step then holds the edit flag, the object linked to the
// enveloped one, the record's header (thirteen words) and both meshes.
constexpr uint32_t kEditFlagAt = 8, kLinkedAt = 12, kHeaderAt = 16, kHeaderWords = 13;
constexpr uint32_t kMeshesAt = kHeaderAt + 4 * kHeaderWords;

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

// The header as words, in the record's order.
void StoreHeader(uint8_t* p, const EnvelopeDataHeader& h) {
  const int32_t words[kHeaderWords] = {h.style,           h.baseCount,      h.shapeCount,      h.rows,
                                       h.columns,         h.frameRect.top,  h.frameRect.left,  h.frameRect.bottom,
                                       h.frameRect.right, h.objectRect.top, h.objectRect.left, h.objectRect.bottom,
                                       h.objectRect.right};
  for (uint32_t i = 0; i < kHeaderWords; ++i) StoreLE32(p + 4 * i, uint32_t(words[i]));
}

EnvelopeDataHeader LoadHeader(const uint8_t* p) {
  int32_t w[kHeaderWords];
  for (uint32_t i = 0; i < kHeaderWords; ++i) w[i] = int32_t(LoadLE32(p + 4 * i));
  return {w[0], w[1], w[2], w[3], w[4], {w[5], w[6], w[7], w[8]}, {w[9], w[10], w[11], w[12]}};
}

// The envelope a step made, from its bytes; nothing when its counts do not
// agree with its size.
std::optional<EnvelopeRecordCopy> StepRequest(const uint8_t* data, uint32_t size) {
  if (size < kMeshesAt) return std::nullopt;
  const EnvelopeDataHeader h = LoadHeader(data + kHeaderAt);
  if (h.baseCount < 0 || h.shapeCount < 0 ||
      uint64_t(size) != kMeshesAt + 8ull * (uint64_t(h.baseCount) + uint64_t(h.shapeCount)))
    return std::nullopt;
  return EnvelopeRecordCopy{h, LoadPoints(data + kMeshesAt, uint32_t(h.baseCount)),
                            LoadPoints(data + kMeshesAt + 8 * uint32_t(h.baseCount), uint32_t(h.shapeCount))};
}

// Undo leaves the edit mode on the object before the host takes the
// envelope back; Redo, after the host has put it back, makes it again from
// the step when nothing did, and enters the mode again when the step says so.
void EnvelopeStep(uint32_t code, const uint8_t* data, uint32_t size) {
  const ObjectRef object = ObjectRef(LoadLE32(data + 4));
  const bool editAgain = (LoadLE32(data + kEditFlagAt) & 0xFF) != 0;
  if (code == TM_UNDO) {
    if (EditedEnvelope() == object) ExitEnvelopeEdit();
    return;
  }
  if (!IsEnvelopedObject(object)) {
    const std::optional<EnvelopeRecordCopy> request = StepRequest(data, size);
    if (!request) return;
    const EnvelopeDataHeader& h = request->header;
    if (MakeEnvelope(object, {h.style, h.rows, h.columns, h.frameRect, {}}) == -1) return;
    WriteEnvelopeRecord(object, *request, false);
    Host().RecalcObjectBounds(object, 1);
  }
  if (editAgain && IsEnvelopedObject(object)) EnterEnvelopeEdit(object);
}

void ModeStep(uint32_t kind, uint32_t code, uint8_t* data, uint32_t size) {
  if (kind == kEditCurveKind) return SwapEditCurveMesh(data, size);
  if (kind == kEnvelopeKind) return EnvelopeStep(code, data, size);
  const ObjectRef object = ObjectRef(LoadLE32(data + 4));
  // Undo of an entry and redo of an exit leave the mode; the others enter it.
  if ((kind == kEnterEnvelopeKind) == (code == TM_UNDO)) {
    if (EditedEnvelope() != -1) ExitEnvelopeEdit();
  } else {
    EnterEnvelopeEdit(object);
  }
}

// An Envelope step refers to its object and to the one linked to it.
void AnswerQuery(UndoRecord* record, UndoQuery& query) {
  Host().LockUndoRecord(record);
  const auto* data = static_cast<const uint8_t*>(Host().GetUndoRecordData(record));
  const uint32_t size = data != nullptr ? uint32_t(Host().GetUndoRecordDataSize(record)) : 0;
  if (size >= kMeshesAt && LoadLE32(data) == kEnvelopeKind) {
    const uint32_t object = LoadLE32(data + 4), linked = LoadLE32(data + kLinkedAt);
    if (ObjectRef(object) != -1 && (query.object == object || (ObjectRef(linked) != -1 && query.object == linked)))
      query.answer = 1;
  }
  Host().UnlockUndoRecord(record);
}

// Undo and redo alike run the step from its own bytes: an Edit Curve step
// keeps the mesh it swapped out.
void RunModeStep(UndoRecord* record, uint32_t code) {
  Host().LockUndoRecord(record);
  auto* stored = static_cast<uint8_t*>(Host().GetUndoRecordData(record));
  const uint32_t size = stored != nullptr ? uint32_t(Host().GetUndoRecordDataSize(record)) : 0;
  std::vector<uint8_t> data(stored, stored + size);
  Host().UnlockUndoRecord(record);
  const uint32_t kind = size >= kModeStepSize ? LoadLE32(data.data()) : 0;
  if (kind == kEditCurveKind || kind == kEnterEnvelopeKind || kind == kExitEnvelopeKind || kind == kEnvelopeKind) {
    ModeStep(kind, code, data.data(), size);
    Host().LockUndoRecord(record);
    if (kind == kEditCurveKind && Host().GetUndoRecordData(record) != nullptr)
      std::memcpy(Host().GetUndoRecordData(record), data.data(), size);
    Host().UnlockUndoRecord(record);
  }
}

// The steps hold no blocks of their own: leaving the history frees nothing.
using ModeStepEvents = ContextMessageTable<UndoRecord*>;
const ModeStepEvents kModeStepEvents = ModeStepEvents{}
                                           .On<TM_UNDO>([](UndoRecord* record) { RunModeStep(record, TM_UNDO); })
                                           .On<TM_REDO>([](UndoRecord* record) { RunModeStep(record, TM_REDO); })
                                           .On<TM_UNDO_QUERY>(&AnswerQuery);

uint8_t ModeStepProc(UndoRecord* record, void*, uint32_t code, void* message) {
  if (code < TM_UNDO || code > TM_UNDO_CENSUS) return 0;
  kModeStepEvents.Dispatch(code, message, 0, record);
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

bool RecordEnvelopeStep(ObjectRef object, const EnvelopeRecordCopy& request, bool editAgain) {
  if (object == -1) return false;
  const size_t points = request.base.size() + request.shape.size();
  std::vector<uint8_t> data(kMeshesAt + 8 * points);
  StoreLE32(data.data(), kEnvelopeKind);
  StoreLE32(data.data() + 4, uint32_t(object));
  StoreLE32(data.data() + kEditFlagAt, editAgain ? 1 : 0);
  StoreLE32(data.data() + kLinkedAt, uint32_t(Host().GetLinkedObject(object, kFieldLink)));
  EnvelopeDataHeader header = request.header;
  header.baseCount = int32_t(request.base.size());
  header.shapeCount = int32_t(request.shape.size());
  StoreHeader(data.data() + kHeaderAt, header);
  StorePoints(data.data() + kMeshesAt, request.base);
  StorePoints(data.data() + kMeshesAt + 8 * request.base.size(), request.shape);
  return PostModeStep(data, kStrUndoEnvelope, kStrRedoEnvelope);
}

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

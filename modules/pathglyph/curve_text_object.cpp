#include "curve_text_object.h"

#include <algorithm>

#include <cmath>
#include <cstring>
#include <vector>

#include "curve_text_draw.h"
#include "curve_text_make.h"
#include "curve_text_record.h"
#include "edit_undo.h"
#include "overflow_mark.h"
#include "read_paths.h"
#include "relayout_queue.h"
#include "sdk/draw_port.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "spell_check.h"
#include "speller_stamp.h"
#include "stored_form.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

constexpr int32_t kStrKindName = 19008;
constexpr int16_t kUndoPathFlagOn = 33;
constexpr int16_t kUndoPathFlagOff = 34;

}  // namespace

bool PointInCurveTextChar(const CurveTextRecord& record, const CurveTextChar& entry, FixedPoint point) {
  if (entry.angle == kNotPlaced) return false;
  const double ph = FixedToDouble(point.h - record.refOrigin.h), pv = FixedToDouble(point.v - record.refOrigin.v);
  double h = ph, v = pv;
  if ((record.flags & kFlagVertical) == 0) {
    // Turn the point back by the character's angle about its centre.
    const double a = -FixedToDouble(entry.angle) * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double ch = FixedToDouble(entry.center.h), cv = FixedToDouble(entry.center.v);
    const double dh = ph - ch, dv = pv - cv;
    h = ch + dh * c + dv * s;
    v = cv - dh * s + dv * c;
  }
  return h >= FixedToDouble(entry.encBox.left) && h <= FixedToDouble(entry.encBox.right) &&
         v >= FixedToDouble(entry.encBox.top) && v <= FixedToDouble(entry.encBox.bottom);
}

CurveTextHeader* CurveTextRecordOf(ObjectRef object) {
  if (!IsCurveTextObject(object)) return nullptr;
  if (Host().GetPluginObjectDataSize(object) < kHeaderSize) return nullptr;
  return static_cast<CurveTextRecord*>(Host().GetObjectRecord(object));
}

void DrawCurveTextObject(const ObjectDrawRecord& record, bool content) {
  const ObjectRef object = record.object;
  CurveTextRecord* curve = CurveTextRecordOf(object);
  if (curve == nullptr || (curve->flags & kFlagReceiver) != 0) return;
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  if (!content && port.GetPortMode() != 8 && ModuleHostGlobals->hostContext->facetFramingRequest != 0) {
    FixedRect area = record.area;
    port.DrawRect(kVerbFrame, &area);
    return;
  }
  const CurveTextToolState* state = ToolState();
  if (state != nullptr && state->edited == object && WorkingRecord() != nullptr) {
    DrawTextBand(object, WorkingRecord());
    DrawCurveTextChars(WorkingRecord(), object, 0, 0, false, 0);
    DrawOverflowMark(WorkingRecord(), true, object);
    return;
  }
  // Marks made with other dictionaries are checked again before long, and
  // not shown meanwhile: they may mark words the dictionaries now take.
  const bool outdated = curve->spellStamp != CurrentSpellStamp();
  if (!DrawingForOutput() && outdated) QueueSpellRecheck(object);
  Host().LockObject(object);
  DrawTextBand(object, curve);
  DrawCurveTextChars(curve, object, 0, 8, false, outdated ? kDrawNoSpellMark : 0);
  DrawOverflowMark(curve, false, object);
  Host().UnlockObject(object);
}

int32_t CurveTextBounds(ObjectBoundsRecord& record) {
  const CurveTextRecord* curve = CurveTextRecordOf(record.object);
  if (curve == nullptr) return 0;
  record.bounds = curve->objRect;
  // The overflow mark stands beside the text: it is drawn and pressed there.
  if (FixedRect mark{}; OverflowMarkBounds(curve, &mark, false, record.object)) {
    record.bounds = {std::min(record.bounds.top, mark.top), std::min(record.bounds.left, mark.left),
                     std::max(record.bounds.bottom, mark.bottom), std::max(record.bounds.right, mark.right)};
  }
  return 1;
}

void HitTestCurveText(ObjectHitTestRecord& record) {
  record.hit = 1;
  CurveTextRecord* curve = CurveTextRecordOf(record.object);
  if (curve == nullptr) return;
  for (int32_t i = 0; i < curve->numOfCharacters; ++i) {
    if (PointInCurveTextChar(*curve, CharTable(curve)[i], record.point)) {
      record.hitAlso = 1;
      return;
    }
  }
  if (FixedRect mark{}; OverflowMarkBounds(curve, &mark, false, record.object) && record.point.v >= mark.top &&
                        record.point.v < mark.bottom && record.point.h >= mark.left && record.point.h < mark.right) {
    record.hitAlso = 1;
  }
}

int32_t NameCurveTextKind(ObjectKindNameRecord& record) {
  std::memset(record.name, 0, sizeof record.name);
  std::strncpy(record.name, ToolString().FromResource(kStrKindName).Text(), sizeof record.name - 1);
  record.given = 1;
  return 1;
}

namespace {

// Marks made with other dictionaries are not stored as they were: the
// words are checked again first (no step of its own).
void RecheckOutdatedMarks(ObjectRef object) {
  CurveTextRecord* curve = CurveTextRecordOf(object);
  if (curve == nullptr || curve->spellStamp == CurrentSpellStamp()) return;
  // A text without marks has nothing to check: it is stored as it is.
  bool marked = false;
  for (int32_t i = 0; i < curve->numOfCharacters && !marked; ++i)
    marked = IsMarkedMisspelled(curve, CharTable(curve)[i]);
  if (!marked) return;
  UnrecordedChanges unrecorded;
  RecheckObjectSpelling(object);
}

}  // namespace

// The stored form keeps the record with its ink and stroke references
// turned into their places in the document file's tables, which is all
// that stays true of them once the file is read into another session, and
// with its path's points and its fonts by name.
int32_t WriteCurveTextObject(ObjectWriteRecord& record) {
  if (!IsCurveTextObject(record.object)) return 0;
  RecheckOutdatedMarks(record.object);
  std::vector<std::byte> stored;
  record.status = BuildStoredForm(record.object, &stored);
  if (record.status != 0) return 1;
  record.status =
      Host().WritePipeBytes(static_cast<OutputPipe*>(record.output), stored.data(), uint32_t(stored.size()));
  return 1;
}

int32_t ReadCurveTextObject(ObjectReadRecord& record) {
  std::vector<std::byte> bytes(record.size);
  if (record.storedData != nullptr) {
    std::memcpy(bytes.data(), record.storedData, record.size);
  } else if (record.input == nullptr ||
             Host().ReadPipeBytes(static_cast<InputPipe*>(record.input), bytes.data(), record.size) != 0) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  StoredFormLayout layout;
  if (ReadStoredFormLayout(bytes.data(), record.size, &layout) != nullptr) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  std::vector<std::byte> kept(bytes.begin() + layout.recordAt, bytes.begin() + layout.recordAt + layout.recordSize);
  auto* curve = reinterpret_cast<CurveTextRecord*>(kept.data());
  if (layout.kind == StoredFormKind::kFull) ResolveStoredFonts(curve, bytes.data() + layout.fontsAt, layout.fontCount);
  curve->removePoint = 0;
  // The references are the file's until the object holds its own counts.
  WalkStyleReferences(curve, kWalkFromStored, {record.readContext, record.object});
  if (Host().SetObjectData(record.object, kept.data(), layout.recordSize) != 0) {
    record.status = int16_t(kResultOutOfMemory);
    return 0;
  }
  WalkStyleReferences(CurveTextRecordOf(record.object), kWalkTake);
  if (layout.kind != StoredFormKind::kRecord) {
    KeepReadPath(record.object, bytes.data() + layout.pathAt, layout.pathSize,
                 layout.transformed ? bytes.data() + layout.pathAt + layout.pathSize : nullptr);
  }
  return 1;
}

int32_t SwapCurveTextStored(ObjectSwapBlockRecord& record) { return SwapStoredForm(record.block, record.size) ? 1 : 0; }

void SwapCurveTextObject(ObjectRef object) {
  if (!IsCurveTextObject(object)) return;
  void* data = Host().LockObject(object);
  if (data != nullptr) SwapCurveTextBlock(data, Host().GetPluginObjectDataSize(object));
  Host().UnlockObject(object);
}

void TakeCopiedReferences(ObjectRef object) {
  CurveTextRecord* curve = CurveTextRecordOf(object);
  if (curve == nullptr) return;
  Host().LockObject(object);
  WalkStyleReferences(curve, kWalkTake);
  Host().UnlockObject(object);
}

void SetPathFlag(ObjectRef object, bool on) {
  const ObjectRef path = PathOfCurveText(object);
  if (path == -1) return;
  Host().SaveUndoStateForObject(on ? kUndoPathFlagOn : kUndoPathFlagOff, path);
  Host().SetObjectFlags(path, kPathFlag, on ? 1 : 0);
}

}  // namespace lm::pathglyph

#include "specs_actions.h"

#include <cstring>

#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"
#include "specs_apply.h"
#include "specs_read.h"
#include "specsheet_ids.h"
#include "trap_page.h"

namespace lm::specsheet {
namespace {

constexpr uint32_t kKeyStamp = 25116;
constexpr int32_t kStamp = 8000010;
constexpr uint32_t kActionUndoText = 8419;
constexpr uint32_t kActionRedoText = 8420;

// 26326.
constexpr uint32_t kKeyKind = 28901;
constexpr uint32_t kKeyRect = 28902;
constexpr uint32_t kKeyName = 28903;
constexpr uint32_t kKeyResolution = 28904;  // and the three shorts after it, 28905 to 28907
constexpr uint32_t kKeyPixelsH = 28908;
constexpr uint32_t kKeyPixelsV = 28909;
constexpr uint32_t kKeyMode = 28942;
constexpr uint32_t kKeyInsetPairB = 28910;
constexpr uint32_t kKeyInsetPairA = 28943;
constexpr uint32_t kKeyFrameShape = 28917;
constexpr uint32_t kKeyCaption = 28911;
constexpr uint32_t kKeyLength = 28912;
constexpr uint32_t kKeyAngle = 28913;
constexpr uint32_t kKeyCorner = 28914;
constexpr uint32_t kKeyArcStart = 28915;
constexpr uint32_t kKeyArcDelta = 28916;
constexpr uint32_t kFirstKindCode = 28918;  // 28918 .. 28931: kinds 1 to 14
constexpr uint32_t kOtherKindCode = 28932;
constexpr uint32_t kFirstShapeCode = 28933;  // 28933 rectangle .. 28936 diamond

// 26328.
constexpr uint32_t kKeyOverprint = 28937;
constexpr uint32_t kKeyTrap = 28938;
constexpr uint32_t kNoTrapCode = 28939;  // 28940 choke, 28941 spread

ActionService& Actions() { return *Services().action; }

// The items that only some kinds carry, after the mode.
int32_t PutKindItems(ActionWriter* writer, const SpecsRecord& s) {
  ActionService& a = Actions();
  int32_t status = 0;
  if (s.kind == kSpecText) {
    status = a.PutInteger(writer, kKeyInsetPairB, s.inset2 / 65536);
    if (status == 0) status = a.PutInteger(writer, kKeyInsetPairA, s.inset1 / 65536);
    const uint32_t shape =
        s.frameShape >= 2 && s.frameShape <= 4 ? kFirstShapeCode + uint32_t(s.frameShape - 1) : kFirstShapeCode;
    if (status == 0) status = a.PutEnumerated(writer, kKeyFrameShape, shape);
    if (status == 0) status = a.PutBoolean(writer, kKeyCaption, s.caption != 0 ? 1 : 0);
  } else if (s.kind == kSpecLine && s.mode == kModeLengthAngle) {
    status = a.PutFixed(writer, kKeyLength, s.length);
    if (status == 0) status = a.PutDouble(writer, kKeyAngle, FixedToDouble(s.angle));
  } else if (s.kind == kSpecRoundRect) {
    status = a.PutFixed(writer, kKeyCorner, s.shapeA);
  } else if (s.kind == kSpecArc) {
    status = a.PutDouble(writer, kKeyArcStart, FixedToDouble(s.shapeA));
    if (status == 0) status = a.PutDouble(writer, kKeyArcDelta, FixedToDouble(s.shapeB));
  }
  return status;
}

// One item of a 26326 descriptor into `s`: -1 for a key outside the
// tables or a value of another type.
int32_t ReadSpecsItem(ActionReader* reader, uint32_t key, SpecsRecord& s) {
  ActionService& a = Actions();
  switch (key) {
    case kKeyKind: {
      uint32_t code = 0;
      if (a.ReadEnumerated(reader, &code) != 0) return -1;
      s.kind = code >= kFirstKindCode && code < kFirstKindCode + uint32_t(kSpecKindCount)
                   ? int16_t(code - kFirstKindCode + 1)
                   : int16_t(kSpecNone);
      return 0;
    }
    case kKeyRect: {
      FixedRect r{};
      if (a.ReadRect(reader, &r) != 0) return -1;
      s.top = r.top, s.left = r.left, s.bottom = r.bottom, s.right = r.right;
      s.width = SaturateToFixed(double(r.right) - r.left);
      s.height = SaturateToFixed(double(r.bottom) - r.top);
      return 0;
    }
    case kKeyName: {
      char name[kNameSize] = {};
      if (a.ReadText(reader, kNameSize - 1, name) != 0) return -1;
      std::memcpy(s.name, name, sizeof s.name);
      return 0;
    }
    case kKeyResolution: return a.ReadShort(reader, &s.resolution) != 0 ? -1 : 0;
    case kKeyResolution + 1:
    case kKeyResolution + 2:
    case kKeyResolution + 3: {
      int16_t value = 0;
      return a.ReadShort(reader, &value) != 0 ? -1 : 0;
    }
    case kKeyPixelsH: return a.ReadInteger(reader, &s.pixelsH) != 0 ? -1 : 0;
    case kKeyPixelsV: return a.ReadInteger(reader, &s.pixelsV) != 0 ? -1 : 0;
    case kKeyMode: return a.ReadShort(reader, &s.mode) != 0 ? -1 : 0;
    case kKeyInsetPairB:
    case kKeyInsetPairA: {
      int32_t points = 0;
      if (a.ReadInteger(reader, &points) != 0) return -1;
      const Fixed value = SaturateToFixed(double(points) * 65536.0);
      (key == kKeyInsetPairB ? s.inset2 : s.inset1) = value;
      (key == kKeyInsetPairB ? s.inset4 : s.inset3) = value;
      return 0;
    }
    case kKeyFrameShape: {
      uint32_t code = 0;
      if (a.ReadEnumerated(reader, &code) != 0) return -1;
      s.frameShape = code > kFirstShapeCode && code <= kFirstShapeCode + 3 ? int16_t(code - kFirstShapeCode + 1) : 1;
      return 0;
    }
    case kKeyCaption: {
      uint8_t value = 0;
      if (a.ReadBoolean(reader, &value) != 0) return -1;
      s.caption = value != 0 ? 1 : 0;
      return 0;
    }
    case kKeyLength: return a.ReadFixed(reader, &s.length) != 0 ? -1 : 0;
    case kKeyCorner: {
      if (a.ReadFixed(reader, &s.shapeA) != 0) return -1;
      s.shapeB = s.shapeA;
      return 0;
    }
    case kKeyAngle:
    case kKeyArcStart:
    case kKeyArcDelta: {
      double degrees = 0;
      if (a.ReadDouble(reader, &degrees) != 0) return -1;
      (key == kKeyAngle ? s.angle : key == kKeyArcStart ? s.shapeA : s.shapeB) = DoubleToFixed(degrees);
      return 0;
    }
    default: return -1;
  }
}

// Reads a descriptor whose first item is the stamp, each further item
// through `item`; the expected keys must all have come. -1 when refused.
template <typename ReadItem>
int32_t ReadStamped(ActionDescriptor* descriptor, uint32_t* expected, ReadItem&& item) {
  ActionService& a = Actions();
  ActionReader* reader = a.OpenReader(descriptor, expected);
  if (reader == nullptr) return -1;
  uint32_t key = 0, type = 0;
  int32_t status = -1;
  int32_t stamp = 0;
  if (a.GetNextKey(reader, &key, &type) != 0 && key == kKeyStamp && a.ReadInteger(reader, &stamp) == 0 &&
      stamp == kStamp) {
    status = 0;
  }
  while (status == 0 && a.GetNextKey(reader, &key, &type) != 0) status = item(reader, key);
  return a.CloseReader(status, reader);
}

}  // namespace

ModifySpecsAction::ModifySpecsAction() : ModuleAction(kSpecsCode, kModifySpecsActionId, 0, 0) {
  firstStringId = kActionUndoText;
  secondStringId = kActionRedoText;
}

ModifySpecsAction::ModifySpecsAction(const SpecsRecord& given) : ModifySpecsAction() { record = given; }

void ModifySpecsAction::OnResetParameters() {
  record = SpecsRecord{};
  record.object = kNoObject;
}

int32_t ModifySpecsAction::OnWriteParameters(ActionDescriptor** holder) {
  ActionService& a = Actions();
  ActionWriter* writer = a.NewWriter();
  if (writer == nullptr) return -1;
  const SpecsRecord& s = record;
  const uint32_t kind =
      s.kind >= 1 && s.kind <= kSpecKindCount ? kFirstKindCode + uint32_t(s.kind - 1) : kOtherKindCode;
  const FixedRect rect{s.top, s.left, s.bottom, s.right};
  int32_t status = a.PutInteger(writer, kKeyStamp, kStamp);
  if (status == 0) status = a.PutEnumerated(writer, kKeyKind, kind);
  if (status == 0) status = a.PutRect(writer, kKeyRect, &rect);
  if (status == 0) status = a.PutText(writer, kKeyName, s.name);
  const int16_t shorts[4] = {s.resolution, 0, 0, 1};
  for (uint32_t i = 0; i < 4 && status == 0; ++i) status = a.PutShort(writer, kKeyResolution + i, shorts[i]);
  if (status == 0) status = a.PutInteger(writer, kKeyPixelsH, s.pixelsH);
  if (status == 0) status = a.PutInteger(writer, kKeyPixelsV, s.pixelsV);
  if (status == 0) status = a.PutShort(writer, kKeyMode, s.mode);
  if (status == 0) status = PutKindItems(writer, s);
  return a.CloseWriter(status, writer, holder);
}

int32_t ModifySpecsAction::OnReadParameters(ActionDescriptor* descriptor) {
  uint32_t expected[] = {kKeyStamp,      kKeyKind,           kKeyRect,           kKeyName,
                         kKeyResolution, kKeyResolution + 1, kKeyResolution + 2, kKeyResolution + 3,
                         kKeyPixelsH,    kKeyPixelsV,        kKeyMode,           0};
  // Read into a copy: a descriptor refused part-way leaves the action as it was.
  SpecsRecord read = record;
  const int32_t status = ReadStamped(
      descriptor, expected, [&read](ActionReader* reader, uint32_t key) { return ReadSpecsItem(reader, key, read); });
  if (status == 0) record = read;
  return status;
}

int32_t ModifySpecsAction::OnRun() {
  // Only the one selected object takes the step.
  if (Services().selection->GetSelectionCount() != 1) return -1;
  SpecsState& state = State();
  const SpecsState kept = state;
  const ObjectRef object = Host().GetMemberObject(kSelectionObject, 0);
  ReadObjectSpecs(object);
  const int16_t tab = state.current.currentTab;
  state.current = record;
  state.current.object = object;
  state.current.currentTab = tab;
  // A changed position resizes rather than moves.
  state.geometryEdited = true;
  ApplySpecs();
  state = kept;
  return 0;
}

TrapAction::TrapAction() : ModuleAction(kSpecsCode, kTrapActionId, 0, 0) {
  firstStringId = kActionUndoText;
  secondStringId = kActionRedoText;
}

TrapAction::TrapAction(bool overprintOn, int32_t trapKind) : TrapAction() {
  overprint = overprintOn ? 1 : 0;
  trap = trapKind;
}

void TrapAction::OnResetParameters() {
  overprint = 0;
  trap = kNoTrap;
}

int32_t TrapAction::OnWriteParameters(ActionDescriptor** holder) {
  ActionService& a = Actions();
  ActionWriter* writer = a.NewWriter();
  if (writer == nullptr) return -1;
  int32_t status = a.PutInteger(writer, kKeyStamp, kStamp);
  if (status == 0) status = a.PutBoolean(writer, kKeyOverprint, overprint != 0 ? 1 : 0);
  if (status == 0) status = a.PutEnumerated(writer, kKeyTrap, kNoTrapCode + uint32_t(trap));
  return a.CloseWriter(status, writer, holder);
}

int32_t TrapAction::OnReadParameters(ActionDescriptor* descriptor) {
  uint32_t expected[] = {kKeyStamp, kKeyOverprint, kKeyTrap, 0};
  int32_t readOverprint = overprint, readTrap = trap;
  const int32_t status = ReadStamped(descriptor, expected, [&](ActionReader* reader, uint32_t key) {
    ActionService& a = Actions();
    if (key == kKeyOverprint) {
      uint8_t value = 0;
      if (a.ReadBoolean(reader, &value) != 0) return -1;
      readOverprint = value != 0 ? 1 : 0;
      return 0;
    }
    uint32_t code = 0;
    if (key != kKeyTrap || a.ReadEnumerated(reader, &code) != 0 || code < kNoTrapCode || code > kNoTrapCode + 2)
      return -1;
    readTrap = int32_t(code - kNoTrapCode);
    return 0;
  });
  if (status == 0) {
    overprint = readOverprint;
    trap = readTrap;
  }
  return status;
}

int32_t TrapAction::OnRun() {
  uint32_t set = overprint != 0 ? kOverprintPair : 0;
  uint32_t clear = overprint != 0 ? 0 : kOverprintPair;
  if (trap == kNoTrap) clear |= kTrapPair;
  if (trap == kTrapChoke) set |= kObjectChoke, clear |= kObjectSpread;
  if (trap == kTrapSpread) set |= kObjectSpread, clear |= kObjectChoke;
  return ApplyObjectFlags(set, clear);
}

void RecordTrapAction(bool overprint, int32_t trap) {
  TrapAction action(overprint, trap);
  action.Perform(kActionContextRecordOnly);
}

void RecordSpecsAction(const SpecsRecord& record) {
  ModifySpecsAction action(record);
  action.Perform(kActionContextRecordOnly);
}

int32_t ReplaySpecsStep(ActionPlayRecord& play) {
  if (play.actionId == kModifySpecsActionId) {
    ModifySpecsAction action;
    action.ResetParameters();
    return action.Replay(play.descriptor, play.context);
  }
  if (play.actionId == kTrapActionId) {
    TrapAction action;
    return action.Replay(play.descriptor, play.context);
  }
  return -1;
}

}  // namespace lm::specsheet

#include "align_action.h"

#include <iterator>

#include "align_objects.h"
#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::align {
namespace {

constexpr uint32_t kCodeNone = 28506;
constexpr uint32_t kFirstReferenceCode = 28519;  // 28519-28522: references 1-4
constexpr uint32_t kActionUndoText = 8419;
constexpr uint32_t kActionRedoText = 8420;

struct AxisEntry {
  uint32_t code;
  int16_t mode;
  int16_t kind;
  bool vertical;
  bool horizontal;
};

// The codes of (mode, kind) pairs; 28506 stands for "no alignment".
constexpr AxisEntry kAxisCodes[] = {
    {kCodeNone, kModeAlign, kKindNone, true, true},
    {28507, kModeAlign, kKindTop, true, false},
    {28508, kModeAlign, kKindCentre, true, true},
    {28509, kModeAlign, kKindBottom, true, false},
    {28510, kModeAlign, kKindLeft, false, true},
    {28511, kModeAlign, kKindRight, false, true},
    {28512, kModeDistribute, kKindTop, true, false},
    {28513, kModeDistribute, kKindCentre, true, true},
    {28514, kModeDistribute, kKindBottom, true, false},
    {28515, kModeDistribute, kKindLeft, false, true},
    {28516, kModeDistribute, kKindRight, false, true},
    {28517, kModeDistribute, kKindVerticalRow, true, false},
    {28518, kModeDistribute, kKindHorizontalRow, false, true},
    {28523, kModeAlign, kKindVerticalRow, true, true},
    {28524, kModeAlign, kKindHorizontalRow, true, true},
};

ActionService& Actions() { return *Services().action; }

bool OnAxis(const AxisEntry& entry, bool horizontal) { return horizontal ? entry.horizontal : entry.vertical; }

int32_t ReadAxis(ActionReader* reader, bool horizontal, AlignSettings& settings) {
  uint32_t code = 0;
  if (Actions().ReadEnumerated(reader, &code) != 0) return -1;
  int16_t mode = 0, kind = 0;
  if (!AxisFromCode(horizontal, code, mode, kind)) return -1;
  (horizontal ? settings.horizontalMode : settings.verticalMode) = mode;
  (horizontal ? settings.horizontalKind : settings.verticalKind) = kind;
  return 0;
}

// One item of the descriptor read into `settings`: -1 for a key outside
// the list or a value it cannot take.
int32_t ReadItem(ActionReader* reader, uint32_t key, AlignSettings& settings) {
  ActionService& actions = Actions();
  switch (key) {
    case kKeyReference: {
      uint32_t code = 0;
      int16_t reference = 0;
      if (actions.ReadEnumerated(reader, &code) != 0 || !ReferenceFromCode(code, reference)) return -1;
      settings.reference = reference;
      return 0;
    }
    case kKeyVertical: return ReadAxis(reader, false, settings);
    case kKeyHorizontal: return ReadAxis(reader, true, settings);
    case kKeySort: return actions.ReadShort(reader, &settings.sortForDistribute) != 0 ? -1 : 0;
    case kKeyOutsideStroke: {
      uint8_t value = 0;
      if (actions.ReadBoolean(reader, &value) != 0) return -1;
      settings.outsideStroke = value != 0 ? 1 : 0;
      return 0;
    }
    default: return -1;
  }
}

}  // namespace

uint32_t AxisCode(bool horizontal, int16_t mode, int16_t kind) {
  for (const AxisEntry& entry : kAxisCodes) {
    if (OnAxis(entry, horizontal) && entry.mode == mode && entry.kind == kind) return entry.code;
  }
  return kCodeNone;
}

bool AxisFromCode(bool horizontal, uint32_t code, int16_t& mode, int16_t& kind) {
  for (const AxisEntry& entry : kAxisCodes) {
    if (entry.code != code || !OnAxis(entry, horizontal)) continue;
    mode = entry.mode;
    kind = entry.kind;
    return true;
  }
  return false;
}

uint32_t ReferenceCode(int16_t reference) {
  return reference >= kReferenceEachOther && reference <= kReferenceDocument
             ? kFirstReferenceCode + uint32_t(reference - kReferenceEachOther)
             : kFirstReferenceCode;
}

bool ReferenceFromCode(uint32_t code, int16_t& reference) {
  if (code < kFirstReferenceCode || code > kFirstReferenceCode + 3) return false;
  reference = int16_t(kReferenceEachOther + int16_t(code - kFirstReferenceCode));
  return true;
}

AlignAction::AlignAction() : ModuleAction(kAlignOwner, kAlignActionId, 0, 0) {
  firstStringId = kActionUndoText;
  secondStringId = kActionRedoText;
}

AlignAction::AlignAction(const AlignSettings& given) : AlignAction() { settings = given; }

int32_t AlignAction::OnWriteParameters(ActionDescriptor** holder) {
  ActionService& actions = Actions();
  ActionWriter* writer = actions.NewWriter();
  if (writer == nullptr) return -1;
  int32_t status = actions.PutInteger(writer, kKeyStandard, kStandardValue);
  if (status == 0) status = actions.PutEnumerated(writer, kKeyReference, ReferenceCode(settings.reference));
  if (status == 0)
    status = actions.PutEnumerated(writer, kKeyVertical, AxisCode(false, settings.verticalMode, settings.verticalKind));
  if (status == 0) {
    status =
        actions.PutEnumerated(writer, kKeyHorizontal, AxisCode(true, settings.horizontalMode, settings.horizontalKind));
  }
  if (status == 0) status = actions.PutShort(writer, kKeySort, settings.sortForDistribute);
  if (status == 0) status = actions.PutBoolean(writer, kKeyOutsideStroke, settings.outsideStroke != 0 ? 1 : 0);
  return actions.CloseWriter(status, writer, holder);
}

int32_t AlignAction::OnReadParameters(ActionDescriptor* descriptor) {
  ActionService& actions = Actions();
  uint32_t keys[] = {kKeyStandard, kKeyReference, kKeyVertical, kKeyHorizontal, kKeySort, kKeyOutsideStroke, 0};
  ActionReader* reader = actions.OpenReader(descriptor, keys);
  if (reader == nullptr) return 0;
  uint32_t key = 0, type = 0;
  int32_t status = -1;
  int32_t standard = 0;
  if (actions.GetNextKey(reader, &key, &type) != 0 && key == kKeyStandard) {
    status = actions.ReadInteger(reader, &standard) != 0 ? -1 : 0;
  }
  // What was read stays; reading stops at the first item it cannot take.
  AlignSettings read = settings;
  while (status == 0 && actions.GetNextKey(reader, &key, &type) != 0) {
    status = ReadItem(reader, key, read);
    if (status == 0) settings = read;
  }
  actions.CloseReader(status, reader);
  return 0;
}

int32_t AlignAction::OnRun() {
  if (IsToolHookActive()) {
    SendAlignRequest(settings);
    return 0;
  }
  const int32_t status = AlignObjects(settings);
  if (status == 0) Services().document->MarkDocumentChanged();
  return status;
}

void RecordAlignRun(const AlignSettings& settings) {
  AlignAction action(settings);
  action.Perform(kActionContextRecordOnly);
}

int32_t ReplayAlignStep(ActionDescriptor** holder, int32_t context) {
  AlignAction action;
  return action.Replay(holder, context);
}

int32_t PerformAlignStep(const void* data, uint32_t size, int32_t context) {
  if (data == nullptr || size != kAlignStepSize) return -1;
  // A recorded step is raw bytes of its stored layout, read field by field.
  AlignAction action(ReadAlignStep(static_cast<const uint8_t*>(data)));
  return action.Perform(context);
}

int32_t RunAndRecord(const AlignSettings& settings) {
  int32_t status = 0;
  if (IsToolHookActive()) {
    SendAlignRequest(settings);
  } else {
    status = AlignObjects(settings);
  }
  RecordAlignRun(settings);
  return status;
}

}  // namespace lm::align

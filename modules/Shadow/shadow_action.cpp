#include "shadow_action.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shadow_command.h"
#include "shadow_construction.h"
#include "shadow_dialog.h"
#include "shadow_estimate.h"
#include "shadow_ids.h"
#include "shadow_settings.h"
#include "shell/module_globals.h"

namespace lm::shadow {
namespace {

constexpr int32_t kHostStrCannotRun = 8419, kHostStrUnreadable = 8420;

ActionService& Actions() { return *Services().action; }

uint32_t ModeCode(int32_t mode) {
  switch (mode) {
    case kShadowGrayscale: return kCodeGray;
    case kShadowCmyk: return kCodeCmyk;
    case kShadowMultichannel: return kCodeMultichannel;
    default: return kCodeRgb;
  }
}

int32_t ModeOfCode(uint32_t code) {
  switch (code) {
    case kCodeGray: return kShadowGrayscale;
    case kCodeCmyk: return kShadowCmyk;
    case kCodeMultichannel: return kShadowMultichannel;
    default: return kShadowRgb;
  }
}

Fixed TruncatedFixed(double value) { return Fixed(std::clamp(value * 65536.0, -2147483648.0, 2147483647.0)); }

int32_t WriteItems(ActionWriter* writer, const ShadowParams& p) {
  ActionService& a = Actions();
  int32_t s = a.PutInteger(writer, kKeyHead, kHeadValue);
  if (s == 0) s = a.PutEnumerated(writer, kKeyType, p.shadowType == kShadowObject ? kCodeObject : kCodeImage);
  if (s == 0) s = a.PutColor(writer, kKeyColor, &p.color);
  if (s == 0) s = a.PutFixed(writer, kKeyOffsetX, TruncatedFixed(p.offsetX));
  if (s == 0) s = a.PutFixed(writer, kKeyOffsetY, TruncatedFixed(p.offsetY));
  if (s == 0) s = a.PutFixed(writer, kKeyDistance, TruncatedFixed(p.distance));
  if (s == 0) s = a.PutDouble(writer, kKeyAngle, p.angle);
  if (p.shadowType != kShadowImage) return s;
  if (s == 0) s = a.PutInteger(writer, kKeyBlur, p.blurRadius);
  if (s == 0) s = a.PutEnumerated(writer, kKeyMode, ModeCode(p.imageMode));
  if (s == 0) {
    s = p.resolutionUnit == 1 ? a.PutInteger(writer, kKeyPpi, p.resolutionPpi)
                              : a.PutInteger(writer, kKeyPpcm, p.resolutionPpcm);
  }
  if (s == 0) s = a.PutEnumerated(writer, kKeyAntiAlias, p.antiAlias == 1 ? kCodeAntiAliasNone : kCodeAntiAliasFine);
  if (s == 0) s = a.PutInteger(writer, kKeyImageOption, p.imageOption);
  return s;
}

uint32_t TypeOfKey(uint32_t key) {
  switch (key) {
    case kKeyHead:
    case kKeyBlur:
    case kKeyPpi:
    case kKeyPpcm:
    case kKeyImageOption: return kTypeInteger;
    case kKeyType:
    case kKeyMode:
    case kKeyAntiAlias: return kTypeEnumerated;
    case kKeyColor: return kTypeColor;
    case kKeyOffsetX:
    case kKeyOffsetY:
    case kKeyDistance: return kTypeFixed;
    case kKeyAngle: return kTypeDouble;
    default: return kTypeNull;
  }
}

int32_t ReadItem(ActionReader* reader, uint32_t key, ShadowParams& p) {
  ActionService& a = Actions();
  uint32_t code = 0;
  Fixed fixed = 0;
  int32_t s = 0;
  switch (key) {
    case kKeyType:
      s = a.ReadEnumerated(reader, &code);
      p.shadowType = code == kCodeObject ? kShadowObject : kShadowImage;
      return s;
    case kKeyColor: return a.ReadColor(reader, &p.color);
    case kKeyOffsetX:
    case kKeyOffsetY:
    case kKeyDistance:
      s = a.ReadFixed(reader, &fixed);
      (key == kKeyOffsetX ? p.offsetX : key == kKeyOffsetY ? p.offsetY : p.distance) = fixed / 65536.0;
      return s;
    case kKeyAngle: return a.ReadDouble(reader, &p.angle);
    case kKeyBlur: return a.ReadInteger(reader, &p.blurRadius);
    case kKeyMode:
      s = a.ReadEnumerated(reader, &code);
      p.imageMode = ModeOfCode(code);
      return s;
    case kKeyPpi:
      s = a.ReadInteger(reader, &p.resolutionPpi);
      p.resolutionUnit = 1;
      p.resolutionPpcm = PpcmFromPpi(p.resolutionPpi);
      return s;
    case kKeyPpcm:
      s = a.ReadInteger(reader, &p.resolutionPpcm);
      p.resolutionUnit = 2;
      p.resolutionPpi = PpiFromPpcm(p.resolutionPpcm);
      return s;
    case kKeyAntiAlias:
      s = a.ReadEnumerated(reader, &code);
      p.antiAlias = code == kCodeAntiAliasNone ? 1 : 5;
      return s;
    case kKeyImageOption: return a.ReadInteger(reader, &p.imageOption);
    default: return -1;
  }
}

template <typename T>
T ReadLittle(const uint8_t* block, size_t offset) {
  T value;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}

}  // namespace

ShadowAction::ShadowAction() : ModuleAction(kShadowOwner, kShadowActionId, 1, 0) {
  firstStringId = kHostStrCannotRun;
  secondStringId = kHostStrUnreadable;
  settings = DefaultShadowSettings();
}

ShadowAction::ShadowAction(const ShadowSettings& from) : ShadowAction() { settings = from; }

int32_t ShadowAction::OnWriteParameters(ActionDescriptor** holder) {
  ActionWriter* writer = Actions().NewWriter();
  if (writer == nullptr) return -1;
  return Actions().CloseWriter(WriteItems(writer, settings.params), writer, holder);
}

// The items must come in the order they are written, the head first, each
// with its own type; the keys every step carries must all be there.
int32_t ShadowAction::OnReadParameters(ActionDescriptor* descriptor) {
  uint32_t required[] = {kKeyHead, kKeyType, kKeyColor, kKeyOffsetX, kKeyOffsetY, kKeyDistance, kKeyAngle, 0};
  ActionReader* reader = Actions().OpenReader(descriptor, required);
  if (reader == nullptr) return 0;
  ShadowParams read = settings.params;
  uint32_t key = 0, type = 0, previous = 0;
  int32_t status = 0;
  while (status == 0 && Actions().GetNextKey(reader, &key, &type) != 0) {
    if ((previous == 0) != (key == kKeyHead) || key <= previous || type != TypeOfKey(key)) {
      status = -1;
    } else if (key == kKeyHead) {
      int32_t ignored = 0;
      status = Actions().ReadInteger(reader, &ignored);
    } else {
      status = ReadItem(reader, key, read);
    }
    previous = key;
  }
  if (previous == 0) status = -1;
  status = Actions().CloseReader(status, reader);
  if (status != 0) return status;
  for (const uint32_t entry : required) {
    if (entry != 0 && entry != kTypeNull) return -1;
  }
  settings.params = read;
  return 0;
}

void ShadowAction::OnResetParameters() { ResetShadowParams(settings.params); }

int32_t ShadowAction::OnCanRun() { return CanShadowSelection() && Host().CountSelectedObjects() != 0 ? 1 : 0; }

int32_t ShadowAction::OnRun() {
  settings.applyPending = 1;
  return ApplyShadowSettings(settings);
}

int32_t ShadowAction::OnRunDialog() {
  settings.appliedInDialog = 0;
  settings.applyPending = 1;
  if (!CaptureDialogSelection()) return -1;
  settings.params.applyDisabled = 1;
  SaveSettingsToPrefs(settings);
  const bool ok = RunShadowDialog(settings);
  settings.params.applyDisabled = 0;
  ReleaseDialogSelection();
  return ok ? 0 : kStatusDialogCancelled;
}

int32_t PerformShadowAction(const ShadowSettings& settings, int32_t context) {
  ShadowAction action(settings);
  return Actions().PerformAction(&action, context);
}

void PlayShadowAction(ActionPlayRecord& record) {
  if (record.actionId != kShadowActionId) {
    record.result = -1;
    return;
  }
  ShadowAction action;
  record.result = Actions().ReplayAction(&action, record.descriptor, record.context);
}

bool SettingsFromOldBlock(const uint8_t* block, ShadowSettings& settings) {
  settings = DefaultShadowSettings();
  ShadowParams& p = settings.params;
  const double offsetX = ReadLittle<double>(block, 32), offsetY = ReadLittle<double>(block, 40);
  const double blur = ReadLittle<double>(block, 48), angle = ReadLittle<double>(block, 64);
  if (!std::isfinite(offsetX) || !std::isfinite(offsetY) || !std::isfinite(blur) || !std::isfinite(angle)) {
    return false;
  }
  std::memcpy(&p.color, block + 4, sizeof p.color);
  p.offsetX = std::clamp(offsetX, -9999.0, 9999.0);
  p.offsetY = std::clamp(offsetY, -9999.0, 9999.0);
  p.angle = angle;
  p.shadowType = ReadLittle<int16_t>(block, 0) == 0 ? kShadowObject : kShadowImage;
  p.blurRadius = int32_t(std::clamp(blur, 0.0, double(kLargestBlur)));
  // The dialog's resolution limits: the estimate's largest for the selection.
  const int32_t largest = std::max(kLowestResolution, EstimateShadowImage(p).largestPpi);
  p.resolutionPpi = std::clamp(ReadLittle<int32_t>(block, 60), kLowestResolution, largest);
  p.resolutionPpcm = PpcmFromPpi(p.resolutionPpi);
  p.antiAlias = block[72] != 0 ? 5 : 1;
  return true;
}

void PerformOldShadowRecord(const ActionPerformRecord& record) {
  if (record.actionId != kShadowActionId || record.data == nullptr || record.size != kOldShadowBlockSize) return;
  ShadowSettings settings{};
  if (!SettingsFromOldBlock(static_cast<const uint8_t*>(record.data), settings)) {
    ToolString ok;
    ok.FromResource(kHostStrOk);
    Host().ShowAlert(ToolString().FromResource(kStrBadOldStep).Text(), ok, "", "");
    return;
  }
  PerformShadowAction(settings, record.context);
}

}  // namespace lm::shadow

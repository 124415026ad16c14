// ShadowAction: the recorded shadow step carrying one ShadowSettings record,
// its descriptor, its replay with and without the dialog, and the 80-byte
// steps stored by earlier releases.
#pragma once

#include <cstdint>

#include "sdk/services/action_service.h"
#include "sdk/suites/shadow.h"
#include "shell/module_action.h"

namespace lm::shadow {

inline constexpr uint32_t kShadowActionId = 26408;
inline constexpr uint32_t kKeyHead = 25116;
inline constexpr int32_t kHeadValue = 8000010;
inline constexpr uint32_t kKeyType = 35001, kKeyColor = 35002, kKeyOffsetX = 35003, kKeyOffsetY = 35004,
                          kKeyDistance = 35005, kKeyAngle = 35006, kKeyBlur = 35007, kKeyMode = 35008, kKeyPpi = 35009,
                          kKeyPpcm = 35010, kKeyAntiAlias = 35011, kKeyImageOption = 35012;
inline constexpr uint32_t kCodeObject = 35013, kCodeImage = 35014, kCodeGray = 35015, kCodeRgb = 35016,
                          kCodeCmyk = 35017, kCodeMultichannel = 35018, kCodeAntiAliasNone = 35019,
                          kCodeAntiAliasFine = 35022;
inline constexpr uint32_t kOldShadowBlockSize = 80;
// RunWithDialog's answer when the user cancels.
inline constexpr int32_t kStatusDialogCancelled = -72;

class ShadowAction : public ModuleAction {
 public:
  ShadowAction();
  explicit ShadowAction(const ShadowSettings& settings);

  ShadowSettings settings{};

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;
};

// Hands a ShadowAction made from a copy of `settings` to the host.
int32_t PerformShadowAction(const ShadowSettings& settings, int32_t context);
void PlayShadowAction(ActionPlayRecord& record);
void PerformOldShadowRecord(const ActionPerformRecord& record);

// The settings an old 80-byte step stands for, its resolution and blur held
// to what the dialog accepts; false when its numbers are not usable.
bool SettingsFromOldBlock(const uint8_t* block, ShadowSettings& settings);

}  // namespace lm::shadow

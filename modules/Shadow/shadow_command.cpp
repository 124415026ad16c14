#include "shadow_command.h"

#include <string>

#include "platform/strings.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/group_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/shadow.h"
#include "shadow_action.h"
#include "shadow_construction.h"
#include "shadow_dialog.h"
#include "shadow_ids.h"
#include "shadow_settings.h"
#include "shell/command_item.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::shadow {
namespace {

constexpr uint32_t kFlagDrawsItself = 0x2000;
constexpr uint32_t kSelection = 1;

std::string ModuleString(int32_t id) {
  char text[256] = {};
  platform::LoadStringA(ModuleInstance, uint32_t(id), text, sizeof text);
  return text;
}

bool OwnerDrawsItself(ObjectRef object) {
  const uint32_t owner = uint32_t(Host().GetObjectField(object, kFieldOwner));
  return owner == FourCC("OLE2") || owner == FourCC("Edit") || owner == FourCC("QD3D");
}

bool IsMany(ObjectRef object) {
  return object == ObjectRef(kSelection) || Host().GetObjectKind(object) == kObjectGroup;
}

int32_t MemberCount(ObjectRef object) {
  return object == ObjectRef(kSelection) ? Host().CountSelectedObjects() : Host().CountMemberObjects(object);
}

bool Shadowable(ObjectRef object) {
  if (IsMany(object)) {
    const int32_t members = MemberCount(object);
    for (int32_t i = 0; i < members; ++i) {
      if (!Shadowable(Host().GetMemberObject(object, i))) return false;
    }
    return true;
  }
  const ObjectHeader* header = Host().GetObjectHeader(object);
  if (header != nullptr && (header->flags & kFlagDrawsItself) != 0) return false;
  return !OwnerDrawsItself(object);
}

// The suite's table; a withdrawn copy holds the broker's placeholder.
ShadowSuite gSuite{Guarded<&MakeShadow>};

void ReplaceSuite(const ShadowSuite& table) {
  Host().ReplaceSuiteFunctions(kShadowOwner, kShadowSuiteName, kShadowSuiteVersion, 1, &table,
                               SuiteBytes32(sizeof table / sizeof(SuiteProc)));
}

}  // namespace

void AddShadowMenuItem() {
  const std::string text = ModuleString(kStrMenuItem);
  if (MenuHandle item = NewModuleCommandItem(text.c_str(), kShadowOwner, kShadowItemNumber, kShadowCommand))
    Host().AddToHostMenu(kHostEffectsMenu, item);
}

bool SelectionAcceptsShadow(ObjectRef object) {
  if (!IsMany(object)) return Host().IsObjectProtected(object) == 0;
  const int32_t members = MemberCount(object);
  for (int32_t i = 0; i < members; ++i) {
    if (!SelectionAcceptsShadow(Host().GetMemberObject(object, i))) return false;
  }
  return true;
}

void ShadowMenuEnable(MenuHandle item, int32_t command) {
  const bool enabled = Host().HasActiveDocument() != 0 && command == 1 && Host().CountSelectedObjects() != 0 &&
                       SelectionAcceptsShadow(kSelection);
  if (enabled)
    Host().SetMenuItemEnabled(item, 1);
  else
    Host().DisableMenuItem(item);
}

void ShadowMenuHelp(int16_t value) {
  if (value == 1) Host().SetStatusText(ModuleString(kStrMenuHelp).c_str(), 1, 1);
}

bool CanShadowSelection() { return Shadowable(kSelection); }

void ShadowCommand() {
  if (!CanShadowSelection()) {
    ToolString ok;
    ok.FromResource(kHostStrOk);
    Host().ShowAlert(ModuleString(kStrUnsupported).c_str(), ok, "", "");
    return;
  }
  if (Host().ConfirmCommand(ModuleString(kStrConfirmPhrase).c_str()) == 0) return;
  ShadowSettings* prefs = ShadowPrefs();
  if (prefs == nullptr) return;
  prefs->appliedInDialog = 0;
  prefs->applyPending = 1;
  prefs->params.applyDisabled = 0;
  CaptureDialogSelection();
  // The dialog works on a copy: only OK makes its settings the defaults.
  ShadowSettings settings = *prefs;
  ActionService& actions = *Services().action;
  actions.SuspendRecording();
  int32_t status = 0;
  if (RunShadowDialog(settings)) {
    status = ApplyShadowSettings(settings);
    actions.ResumeRecording();
    if (status == 0) {
      PerformShadowAction(settings, kActionContextRecordOnly);
      settings.applyPending = 0;
      settings.appliedInDialog = 0;
      SaveSettingsToPrefs(settings);
    }
  } else {
    actions.ResumeRecording();
  }
  ReleaseDialogSelection();
  if (status != 0 && status != kStatusQuiet) {
    Host().ShowErrorAlert(int16_t(status), ModuleString(kStrApplyOperation).c_str(), nullptr);
  }
}

void PublishShadowSuite() {
  Host().PublishSuite(kShadowOwner, kShadowSuiteName, kShadowSuiteVersion, 1, &gSuite,
                      SuiteBytes32(sizeof gSuite / sizeof(SuiteProc)), nullptr);
}

void WithdrawShadowSuite() {
  SuiteBroker* broker = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr) return;
  ShadowSuite withdrawn{};
  FillWithPlaceholder(*broker, &withdrawn, sizeof withdrawn / sizeof(SuiteProc));
  ReplaceSuite(withdrawn);
}

void RestoreShadowSuite() { ReplaceSuite(gSuite); }

}  // namespace lm::shadow

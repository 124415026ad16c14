#include "layer_passwords.h"

#include <cstring>

#include "layer_attributes.h"
#include "layout_ids.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "sdk/procs/layout_types.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int32_t kHostCancelText = 10003;
constexpr int32_t kHostPasswordCaption = 10046;

void Tell(int32_t text) { Host().ShowAlert(ModuleText(text), ModuleText(kHostOkText), "", ""); }

// Asks `question` once: true when the first button was pressed, the
// answer in `typed`.
bool Retyped(int32_t question, char (&typed)[kLayerPasswordSize]) {
  ForgetPassword(typed, kLayerPasswordSize);
  return Host().ShowTextPrompt(ModuleText(question), ModuleText(kHostOkText), ModuleText(kHostCancelText), typed,
                               kLayerPasswordMax) == 1;
}

}  // namespace

int32_t AskLayerPassword(LayerRef layer) {
  int32_t hasPassword = 0;
  char unused[kLayerPasswordSize] = {};
  Pages().GetLayerPassword(layer, &hasPassword, unused, sizeof unused);
  if (hasPassword != 1) return 1;
  char typed[kLayerPasswordSize] = {};
  int32_t granted = 0;
  while (Host().ShowTextPromptEx(ModuleText(kStrEnterPassword), ModuleText(kHostOkText), ModuleText(kHostCancelText),
                                 typed, kLayerPasswordMax, ModuleText(kHostPasswordCaption)) == 1) {
    if (Pages().VerifyLayerPassword(layer, typed) == 1) {
      granted = 1;
      break;
    }
    Tell(kStrWrongPassword);
  }
  ForgetPassword(typed, sizeof typed);
  return granted;
}

int32_t ConfirmNewPassword(DialogWindow* dialog, const char* password) {
  if (Host().GetDialogItemValue(dialog, kLayerPasswordBox) == 0.0) return 1;
  if (std::strlen(password) < size_t(kLayerPasswordMinimum)) {
    Tell(kStrPasswordTooShort);
    return 0;
  }
  if (std::strlen(password) > size_t(kLayerPasswordMax)) {
    Tell(kStrPasswordTooLong);
    return 0;
  }
  char typed[kLayerPasswordSize] = {};
  int32_t question = kStrReconfirmPassword;
  int32_t accepted = 0;
  while (Retyped(question, typed)) {
    if (std::strcmp(typed, password) == 0) {
      accepted = 1;
      break;
    }
    question = kStrPasswordsDiffer;
  }
  ForgetPassword(typed, sizeof typed);
  return accepted;
}

}  // namespace lm::sheetdeck

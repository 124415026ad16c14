#include "comments_command.h"

#include "linkmarks_ids.h"
#include "picture_command.h"
#include "sdk/host_globals.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

constexpr int32_t kStrComments = 1002;
constexpr uint32_t kCommentsItemValue = 11206;

bool TextSelectedInEdit() {
  const HostContext* context = ModuleHostGlobals->hostContext;
  if (context == nullptr || context->editObject == -1 || context->activeText == nullptr) return false;
  return context->activeText->selStart != context->activeText->selEnd;
}

}  // namespace

void RegisterCommentsItem() {
  RegisterModuleMenuItem(kUrlTagMenu1, kCommentsItemValue, kStrComments, kCommentsCommand);
}

void EnableComments(MenuHandle item) {
  if (Host().HasActiveDocument() != 0 && (TextSelectedInEdit() || Host().CountSelectedObjects() > 0)) {
    Host().SetMenuItemEnabled(item, 1);
  } else {
    Host().DisableMenuItem(item);
  }
}

}  // namespace lm::linkmarks

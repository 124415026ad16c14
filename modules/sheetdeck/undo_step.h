// One change of the document as one undo step: the group opened, the change
// made, the step named by the two module texts only when the change
// succeeded, and the group closed with the change's status.
#pragma once

#include <cstdint>

#include "layout_queries.h"
#include "layout_text.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {

template <typename Change>
int32_t RunAsUndoStep(int32_t undoText, int32_t redoText, Change change) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  status = change();
  if (status == 0) status = SetUndoTexts(ModuleText(undoText), ModuleText(redoText));
  return undo.EndUndoGroup(status);
}

}  // namespace lm::sheetdeck

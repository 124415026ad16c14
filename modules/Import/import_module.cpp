// The import module's dispatcher: one tool object per message, tool errors
// shown as one alert, every other failure ended silently. Its answer is
// always 0: the handlers answer through the message's record.
#include <exception>
#include <new>

#include "import_errors.h"
#include "import_ids.h"
#include "import_tool.h"
#include "sdk/fourcc.h"
#include "shell/module_globals.h"
#include "shell/scope_exit.h"

namespace lm::import {

int32_t ImportToolDispatch() {
  // Allocation failures in the handlers unwind as LmBadAllocException.
  const std::new_handler previous = std::set_new_handler(&ThrowOutOfMemory);
  ScopeExit restore([previous] { std::set_new_handler(previous); });
  try {
    CLMIOFilterTool tool(FourCC(LUMARO_MODULE_CODE));
    tool.HandleMessage();
  } catch (const CToolErrException& error) {
    ShowImportAlert(error.what(), ToolString().FromResource(kButtonContinue).Text(), "", "");
  } catch (const std::exception&) {
    // Out of memory and other failures end the message without an alert.
  }
  return 0;
}

}  // namespace lm::import

int32_t ToolDispatch() { return lm::import::ImportToolDispatch(); }

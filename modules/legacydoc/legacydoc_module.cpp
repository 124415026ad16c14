// The old-document module's dispatcher. The file messages arrive with the
// module entry; until then the module only starts and stops.
#include <cstdint>

#include "sdk/messages.h"
#include "shell/module_globals.h"

int32_t ToolDispatch() {
  switch (lm::CurrentToolParams->messageCode) {
    case lm::TM_INIT:
    case lm::TM_QUIT: return 1;
    default: return 0;
  }
}

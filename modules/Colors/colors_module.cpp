// The colour manager's dispatcher: start and end, the named-colour lookup.
// Every message is answered 0, handled or not.
#include <cstdint>

#include "color_lookup.h"
#include "color_startup.h"
#include "sdk/color_records.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "selection_color.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  void* data = params.messageData;
  switch (params.messageCode) {
    case TM_INIT: StartColorManager(params.toolId); break;
    case TM_QUIT: QuitColorManager(); break;
    case TM_SELECTION_CHANGED: PickUpSelectionColor(); break;
    case TM_FIND_LIBRARY_COLOR:
      if (data != nullptr) FindLibraryColor(*static_cast<LibraryColorRequest*>(data));
      break;
    default: break;
  }
  return 0;
}

}  // namespace
}  // namespace lm::colors

int32_t ToolDispatch() { return lm::colors::Dispatch(); }

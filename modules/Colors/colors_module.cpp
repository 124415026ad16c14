// The colour manager's dispatcher: start and end, the named-colour lookup,
// the Color Manager window and the picker. Every message is answered 0,
// handled or not, except a start that failed.
#include <cstdint>

#include "color_lookup.h"
#include "color_manager_dialog.h"
#include "color_picker.h"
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
    case TM_INIT: return StartColorManager(params.toolId) ? 0 : 1;
    case TM_QUIT: QuitColorManager(); break;
    case TM_SELECTION_CHANGED: PickUpSelectionColor(); break;
    case TM_FIND_LIBRARY_COLOR:
      if (data != nullptr) FindLibraryColor(*static_cast<LibraryColorRequest*>(data));
      break;
    case TM_GET_PANEL_DIALOG:
      if (data != nullptr) DescribePanelDialog(*static_cast<PanelDialogRecord*>(data));
      break;
    case TM_RUN_COLOR_PICKER:
      if (data != nullptr) RunColorPicker(*static_cast<ColorPickerRequest*>(data));
      break;
    case TM_MENU_COMMAND: {
      const auto* record = static_cast<const MenuCommandRecord*>(data);
      if (record != nullptr && record->command == kManagerMenuCommand) OpenColorManager();
      break;
    }
    default: break;
  }
  return 0;
}

}  // namespace
}  // namespace lm::colors

int32_t ToolDispatch() { return lm::colors::Dispatch(); }

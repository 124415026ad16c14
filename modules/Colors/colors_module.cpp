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
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>([] { return StartColorManager(CurrentToolParams->toolId) ? 0 : 1; })
        .On<TM_QUIT>(&QuitColorManager)
        .On<TM_SELECTION_CHANGED>(&PickUpSelectionColor)
        .On<TM_FIND_LIBRARY_COLOR>([](LibraryColorRequest& request) { FindLibraryColor(request); })
        .On<TM_GET_PANEL_DIALOG>([](PanelDialogRecord& record) { DescribePanelDialog(record); })
        .On<TM_RUN_COLOR_PICKER>([](ColorPickerRequest& request) { RunColorPicker(request); })
        .On<TM_MENU_COMMAND>([](const MenuCommandRecord& record) {
          if (record.command == kManagerMenuCommand) OpenColorManager();
        });

}  // namespace
}  // namespace lm::colors

int32_t ToolDispatch() { return lm::colors::kMessages.Dispatch(*lm::CurrentToolParams); }

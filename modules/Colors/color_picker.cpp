// The colour picker.
#include "color_picker.h"

#include "color_manager_dialog.h"
#include "sdk/sdk.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

constexpr int32_t kPickerTitleString = 1609;  // "Color Editor"

}  // namespace

void RunColorPicker(ColorPickerRequest& request) {
  // The picker's state lives as long as its window; the request outlives both.
  ColorManagerState state = DefaultColorState();
  state.pickerRequest = &request;
  state.current = request.color;
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = kManagerDialog;
  record.proc = Guarded<&ColorManagerDialogProc>;
  record.data = &state;
  ToolString title;
  title.FromResource(kPickerTitleString);
  CopyFixedText(record.title, sizeof record.title - 1, title.Text());
  Host().RunModalDialog(&record);
  // A window closed without OK or Cancel is a cancel, once it was shown.
  if (state.opened && !state.pickerFinished) request.result = 1;
}

}  // namespace lm::colors

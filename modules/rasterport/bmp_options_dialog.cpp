#include "bmp_options_dialog.h"

#include "palettekit/dialogs.h"
#include "rasterport_ids.h"
#include "sdk/messages.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

struct BmpDialogState {
  ExportFormatInfo* info;
  int16_t mode;
};

int32_t BmpOptionsDialogProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  const HostProcs& host = Host();
  auto& state = *static_cast<BmpDialogState*>(host.GetDialogUserData(window));
  if (code == TM_DIALOG_INIT) {
    host.InitRadioButtonItem(window, kBmpNoneItem);
    host.InitRadioButtonItem(window, kBmpCompressedItem);
    host.SetDialogItemValue(window, kBmpNoneItem, 1.0);
    host.SetDialogItemValue(window, kBmpCompressedItem, 0.0);
    if (state.mode != kModeGray && state.mode != kModeIndexed) host.DisableDialogItem(window, kBmpCompressedItem);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  if (item == kBmpNoneItem) {
    host.SetDialogItemValue(window, kBmpCompressedItem, 0.0);
    state.info->compression = 0;
    return 1;
  }
  if (item == kBmpCompressedItem) {
    host.SetDialogItemValue(window, kBmpNoneItem, 0.0);
    state.info->compression = kBmpCompressed;
    return 1;
  }
  // OK and Cancel close the dialog as the host does.
  return 0;
}

}  // namespace

bool BmpExportOptions(ExportFormatInfo& info, const ImageDoc& image) {
  info.compression = 0;
  BmpDialogState state{&info, image.mode};
  return palettekit::RunToolDialog(kOwner, kBmpDialogId, Guarded<&BmpOptionsDialogProc>, &state,
                                   ToolString().FromResource(kStrExportBmp).Text()) != 0;
}

}  // namespace lm::rasterport

// The import options dialog: how layers and paths come in.
#include "psd_layers.h"
#include "psd_state.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/tool_string.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

constexpr int16_t kImportDialog = 5380;
constexpr int32_t kItemOk = 1, kItemCancel = 2;
constexpr int32_t kItemObjects = 100, kItemMerged = 101, kItemLayers = 103;
constexpr int32_t kItemClipping = 104, kItemAllPaths = 105, kItemNoPaths = 106;
constexpr int32_t kItemLayerGroup = 120, kItemPathGroup = 121;

struct Choice {
  int32_t item;
  int32_t value;
  bool layers;
};
constexpr Choice kChoices[] = {
    {kItemObjects, kLayersAsObjects, true}, {kItemLayers, kLayersAsLayers, true},
    {kItemMerged, kLayersMerged, true},     {kItemClipping, kPathsClippingOnly, false},
    {kItemAllPaths, kPathsAll, false},      {kItemNoPaths, kPathsIgnored, false},
};

void ShowChoices(DialogWindow* window, const PsdImportOptions& options) {
  HostProcs& host = Host();
  for (const Choice& c : kChoices)
    host.SetDialogItemValue(window, c.item, c.value == (c.layers ? options.layerChoice : options.pathChoice) ? 1 : 0);
}

void Enable(DialogWindow* window, int32_t item, bool on) {
  if (on) {
    Host().EnableDialogItem(window, item);
  } else {
    Host().DisableDialogItem(window, item);
  }
}

}  // namespace

int32_t PsdImportDialogProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  HostProcs& host = Host();
  auto& options = *static_cast<PsdImportOptions*>(host.GetDialogUserData(window));
  if (code == TM_DIALOG_INIT) {
    for (const Choice& c : kChoices) host.InitRadioButtonItem(window, c.item);
    host.InitGroupBoxItem(window, kItemLayerGroup);
    host.InitGroupBoxItem(window, kItemPathGroup);
    ShowChoices(window, options);
    for (int32_t layerItem : {kItemObjects, kItemLayers, kItemMerged})
      Enable(window, layerItem, options.hasLayers != 0);
    Enable(window, kItemClipping, options.hasPaths != 0 && options.hasClippingPath != 0);
    Enable(window, kItemAllPaths, options.hasPaths != 0);
    Enable(window, kItemNoPaths, options.hasPaths != 0);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  for (const Choice& c : kChoices) {
    if (c.item != item) continue;
    (c.layers ? options.layerChoice : options.pathChoice) = c.value;
    ShowChoices(window, options);
    return 1;
  }
  return 0;
}

int16_t RunPsdImportDialog(PsdImportOptions& options) {
  const std::string title = ToolString().FromResource(kStringImportTitle).Text();
  DialogRecord record = ModuleDialogRecord(kImportDialog, &PsdImportDialogProc, &options, title.c_str());
  return Host().RunModalDialog(&record) == kItemOk ? 0 : kStatusCancelled;
}

}  // namespace lm::photolayers

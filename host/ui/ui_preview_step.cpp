// Steps of a filter dialog's live preview given at a moment the user's script
// chooses: the dialog hears TM_DIALOG_PREVIEW_STEP once a step, as the host's
// loop would send it when idle, and with a snapshot folder the image as the
// preview then shows it becomes a picture there ("NN-host-preview.png").
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/host.h"
#include "host/ui.h"
#include "sdk/procs/ui_types.h"

namespace lm::host {

void Ui::GivePreviewSteps(DialogWindow& window, int32_t steps) {
  for (int32_t i = 0; i < steps && Live(&window) && !window.closed; ++i) Event(window, 0, TM_DIALOG_PREVIEW_STEP);
  CommandLineDialogs& settings = CommandLineDialogSettings();
  if (settings.snapshotFolder.empty()) return;
  char name[48];
  std::snprintf(name, sizeof name, "%02zu-host-preview.png", settings.snapshots.size() + 1);
  const std::filesystem::path path = settings.snapshotFolder / name;
  std::string problem = "no filter is running";
  if (!previewPictureWriter_ || !previewPictureWriter_(path, &problem)) {
    settings.problems.push_back(path.string() + ": " + problem);
    return;
  }
  settings.snapshots.push_back(path);
}

}  // namespace lm::host

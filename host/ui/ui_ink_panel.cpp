// The ink palette's panels: choosing an entry whose ink has a panel a module
// registered (RegisterInkPanel, its owner the ink's type) shows that panel,
// made from the module's dialog as TM_GET_PANEL_DIALOG names it.
#include <algorithm>
#include <cstring>

#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "sdk/gradient_records.h"
#include "sdk/messages.h"

namespace lm::host {

DialogWindow* Ui::OpenInkPanel(uint32_t inkType) {
  const std::vector<InkPanelRecord>& panels = host_.documents().inkPalette().panels;
  const auto registered =
      std::find_if(panels.begin(), panels.end(), [inkType](const InkPanelRecord& p) { return p.owner == inkType; });
  if (registered == panels.end()) return nullptr;
  const InkPanelRecord panel = *registered;
  if (host_.tools().Get(panel.toolId) == nullptr) return nullptr;
  if (DialogWindow* open = FindPalette(panel.owner, panel.kind)) return open;
  PanelDialogRecord dialog{};
  if (host_.tools().Send<TM_GET_PANEL_DIALOG>(panel.toolId, dialog) != 0 || dialog.dialogProc == nullptr)
    return nullptr;
  PaletteRecord record{};
  record.dialog.instance = dialog.instance;
  record.dialog.id = dialog.dialogId;
  record.dialog.proc = reinterpret_cast<DialogProc>(dialog.dialogProc);
  std::strncpy(record.dialog.title, panel.title, sizeof record.dialog.title - 1);
  record.owner = panel.owner;
  record.stateId = panel.kind;
  return host_.procs().OpenPaletteDialog(&record, 0, 0);
}

}  // namespace lm::host

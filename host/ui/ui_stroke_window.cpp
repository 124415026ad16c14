// The stroke window: the host's palette of stroke settings, whose content is
// the panel of the tool that registered for it (RegisterPanelTool, kind 3),
// asked for with TM_GET_PANEL_DIALOG; and drops of the selection onto a
// palette's items.
#include <cstring>

#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "sdk/gradient_records.h"
#include "sdk/messages.h"

namespace lm::host {
namespace {

constexpr int32_t kStrokeWindowKind = 3;

}  // namespace

DialogWindow* Ui::OpenStrokeWindow(std::string* why) {
  const int16_t toolId = host_.tools().PanelTool(kStrokeWindowKind);
  LoadedTool* tool = toolId >= 0 ? host_.tools().Get(toolId) : nullptr;
  if (tool == nullptr) {
    if (why) *why = "no module gives the stroke window a panel";
    return nullptr;
  }
  PanelDialogRecord panel{};
  if (host_.tools().Send<TM_GET_PANEL_DIALOG>(toolId, panel) != 0 || panel.dialogProc == nullptr) {
    if (why) *why = "the stroke window's panel tool gave no panel";
    return nullptr;
  }
  if (DialogWindow* open = FindPalette(tool->record.code, kStrokeWindowKind)) return open;
  PaletteRecord record{};
  record.dialog.instance = panel.instance;
  record.dialog.id = panel.dialogId;
  record.dialog.proc = reinterpret_cast<DialogProc>(panel.dialogProc);
  std::strncpy(record.dialog.title, "Stroke", sizeof record.dialog.title - 1);
  record.owner = tool->record.code;
  record.stateId = kStrokeWindowKind;
  DialogWindow* palette = host_.procs().OpenPaletteDialog(&record, 0, 0);
  if (palette == nullptr && why) *why = "the stroke window could not be opened";
  return palette;
}

bool Ui::DropOnPaletteItem(int32_t item, bool* taken) {
  *taken = false;
  for (auto at = palettes_.rbegin(); at != palettes_.rend(); ++at) {
    DialogWindow* palette = *at;
    const DialogItem* target = Live(palette) ? palette->Item(item) : nullptr;
    if (target == nullptr || !target->visible) continue;
    PaletteDropRecord drop{int16_t((target->rect.top + target->rect.bottom) / 2),
                           int16_t((target->rect.left + target->rect.right) / 2)};
    *taken = Event(*palette, item, TM_PALETTE_DROP, &drop) != 0;
    return true;
  }
  return false;
}

}  // namespace lm::host

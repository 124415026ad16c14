// The stroke chooser: a pop-up of the current document's strokes whose value
// is the chosen stroke's reference (0: none) rather than the entry's place.
// Closed, its field draws the chosen stroke as a line of its width; the
// entries keep their names for the item lists and the scripts that choose
// them. The entries are made again whenever a value is set, so a stroke made
// since the chooser was set up can be shown.
#include <algorithm>
#include <cmath>

#include "host/documents.h"
#include "host/host.h"
#include "host/ui.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/procs/ui_types.h"
#include "ui_internal.h"
#include "ui_panel_procs.h"
#include "ui_windows.h"

namespace lm::host {

void RefreshStrokeEntries(DialogItem& item) {
  HostProcs& procs = CurrentHost().procs();
  MenuHandle menu = procs.NewMenu("STROKES", 0, 0);
  if (const Document* document = CurrentHost().documents().current()) {
    for (const Stroke* stroke : CurrentHost().documents().StrokesOf(*document)) {
      char name[64] = {};
      GetStrokePartName(stroke->ref, kFramePickPenSize, name, sizeof name);
      procs.InsertItemIntoMenu(menu, procs.NewMenuItem(name, 0, stroke->ref), -1);
    }
  }
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = item.id;
  ApplyItemSource(item, &source);
}

double StrokeAtEntry(const DialogItem& item, double place) {
  if (item.source == nullptr || place < 1 || place > double(item.source->items.size()) || place != std::floor(place))
    return 0.0;
  return double(item.source->items[size_t(place) - 1]->number);
}

int32_t EntryOfStroke(const DialogItem& item) {
  if (item.source == nullptr || item.value == 0.0) return 0;
  for (size_t i = 0; i < item.source->items.size(); ++i) {
    if (double(item.source->items[i]->number) == item.value) return int32_t(i + 1);
  }
  return 0;
}

bool PaintStrokeChooser(const DialogItem& item) {
  using namespace platform;
  return PaintPopupField(item, [&](HDC dc, const RECT& r) {
    const Stroke* stroke = item.value != 0.0 ? CurrentHost().documents().FindStroke(StrokeRef(item.value)) : nullptr;
    if (stroke == nullptr) return;
    // A plain stroke as thick as it draws (1 pixel at least, never beyond
    // the field); a stroke of another kind as a hairline.
    const StrokeRecord* plain = stroke->plain();
    const int field = std::max<int>(r.bottom - r.top - 6, 1);
    const int width = plain != nullptr ? std::clamp(int(std::lround(FixedToDouble(plain->width))), 1, field) : 1;
    const int middle = (r.top + r.bottom) / 2;
    RECT line{r.left + 4, middle - width / 2, r.right - 4, middle - width / 2 + width};
    FillRect(dc, &line, GetSysColorBrush(item.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  });
}

uint8_t InitStrokePopupItem(DialogWindow* window, int32_t item) {
  // The module's window is taken only when it is one of the live ones.
  window = CurrentUi().Live(window);
  DialogItem* target = window != nullptr ? window->Item(item) : nullptr;
  if (target == nullptr) return 0;
  if (target->kind != DialogItemKind::kPopup) {
    target->kind = DialogItemKind::kPopup;
    RemakeItemWindow(*window, *target);
  }
  target->strokeChooser = true;
  target->value = 0.0;
  RefreshStrokeEntries(*target);
  PushItem(*window, *target);
  return 1;
}

}  // namespace lm::host

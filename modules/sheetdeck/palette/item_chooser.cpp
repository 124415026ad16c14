#include "palette/item_chooser.h"

#include <cstring>

#include "layout_ids.h"
#include "layout_items.h"
#include "palette/palette_menu.h"
#include "palette/palette_state.h"
#include "palette/palette_window.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {

void RunItemChooser(LayoutChooseItemRecord& record) {
  record.status = 0;
  record.chosen = nullptr;
  record.confirmed = 0;
  ItemChoiceRecord choice{record.kindMask, nullptr, 0};
  // The window's opening names it by the kinds it offers.
  if (RunLayoutDialog(kPaletteDialogId, &LayoutPaletteProc, &choice, "") == 0) return;
  record.status = choice.status;
  if (choice.status == 0) record.chosen = choice.chosen;
  record.confirmed = 1;
}

bool ChooseTargetItems(uint32_t kindMask, MemBlock* out) {
  *out = nullptr;
  LayoutChooseItemRecord record{0, kindMask, nullptr, 0};
  const int16_t tool = Host().FindToolByCode(kLayoutOwner);
  const bool answered = tool != -1 && Host().SendToolMessage(tool, 0, TM_LAYOUT_CHOOSE_ITEM, &record) != 0;
  if (answered && record.status == 0 && record.confirmed != 0 && record.chosen != nullptr) {
    *out = record.chosen;
    return true;
  }
  if (record.chosen != nullptr) Host().FreeMemBlock(record.chosen);
  return false;
}

std::vector<PageRef> TargetPages(MemBlock targets) {
  std::vector<PageRef> pages;
  if (targets == nullptr) return pages;
  const uint32_t count = Host().GetBlockSize(targets) / sizeof(LayoutItem);
  const auto* items = static_cast<const LayoutItem*>(targets);
  for (uint32_t i = 0; i < count; ++i) pages.push_back(items[i].page);
  return pages;
}

}  // namespace lm::sheetdeck

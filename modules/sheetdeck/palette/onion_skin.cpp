#include "onion_skin.h"

#include "dialog_fields.h"
#include "layout_ids.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/palette_menu.h"
#include "palette/palette_window.h"
#include "palette/row_list.h"
#include "palettekit/menus.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// The host's number entries refuse what lies outside this.
constexpr int32_t kMostOnionFrames = 5;

int32_t OnionSkinRangeProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* range = static_cast<OnionSkinRange*>(Host().GetDialogUserData(dialog));
  if (range == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    InitNumberField(dialog, kOnionSkinPreviousItem, 0, kMostOnionFrames);
    InitNumberField(dialog, kOnionSkinNextItem, 0, kMostOnionFrames);
    Host().SetDialogItemValue(dialog, kOnionSkinPreviousItem, range->previousFrames);
    Host().SetDialogItemValue(dialog, kOnionSkinNextItem, range->nextFrames);
    return 1;
  }
  // OK reads both numbers, a number beyond the field's range refused; the
  // host closes the dialog for OK and Cancel.
  if (code == TM_DIALOG_ITEM_HIT && item == 1) {
    const auto read = [&](int16_t field, int16_t* frames) {
      const double value = Host().GetDialogItemValue(dialog, field);
      if (value >= 0 && value <= kMostOnionFrames) *frames = int16_t(value);
    };
    read(kOnionSkinPreviousItem, &range->previousFrames);
    read(kOnionSkinNextItem, &range->nextFrames);
  }
  return 0;
}

bool WriteRange(int32_t enabled, int16_t before, int16_t after) {
  return Services().document->SetOnionSkinRange(enabled, before, after) == 0;
}

}  // namespace

MenuHandle MakeOnionSkinMenu() {
  MenuHandle menu = Host().NewMenu("OnionSkipPopUp", int32_t(kLayoutOwner), 0);
  if (menu == nullptr) return nullptr;
  struct Entry {
    int32_t text, command;
  };
  constexpr Entry kEntries[] = {{kStrNoOnionSkinning, kOnionSkinNone},
                                {kStrOnionSkinNext, kOnionSkinNext},
                                {kStrOnionSkinPrevious, kOnionSkinPrevious},
                                {kStrOnionSkinBoth, kOnionSkinBoth},
                                {kStrOnionSkinCustom, kOnionSkinCustom}};
  for (const Entry& entry : kEntries) {
    if (palettekit::AddPopupItem(menu, ModuleText(entry.text), kLayoutOwner, entry.command, nullptr) != 0) {
      Host().DisposeMenu(menu);
      return nullptr;
    }
  }
  return menu;
}

uint8_t RunOnionSkinRangeDialog(OnionSkinRange* range) {
  return RunLayoutDialog(kOnionSkinRangeDialogId, &OnionSkinRangeProc, range, ModuleText(kStrOnionSkinCustomTitle));
}

int32_t RunOnionSkinCommand(int32_t command) {
  bool written = false;
  switch (command) {
    case kOnionSkinNone: written = WriteRange(0, 0, 0); break;
    case kOnionSkinPrevious: written = WriteRange(1, 1, 0); break;
    case kOnionSkinNext: written = WriteRange(1, 0, 1); break;
    case kOnionSkinBoth: written = WriteRange(1, 1, 1); break;
    case kOnionSkinCustom: {
      int32_t enabled = 0;
      OnionSkinRange range{};
      Services().document->GetOnionSkinRange(&enabled, &range.previousFrames, &range.nextFrames);
      if (RunOnionSkinRangeDialog(&range) != 0) written = WriteRange(1, range.previousFrames, range.nextFrames);
      break;
    }
    default: break;
  }
  return written ? 1 : 0;
}

int32_t OnionSkinButtonClick(DialogWindow* dialog) {
  MenuHandle menu = MakeOnionSkinMenu();
  if (menu == nullptr) return -1;
  Rect16 button{};
  Host().GetDialogItemRect(dialog, kItemOnionSkin, &button);
  // Up and to the left of the button's top right corner.
  MenuHandle chosen = Host().PopUpMenuAt(menu, Point16{int16_t(button.top - 70), int16_t(button.right - 70)}, 0);
  int32_t result = -1;
  if (chosen != nullptr) {
    result = RunOnionSkinCommand(Host().GetMenuItemCommand(chosen));
    if (result == 1) {
      Services().document->RefreshAllViews();
      Pages().NotifyLayoutChanged();
      // The rows mark the frames of the range the host kept, read back.
      RefreshRowList(dialog, 0);
    }
  }
  Host().DisposeMenu(menu);
  return result;
}

}  // namespace lm::sheetdeck

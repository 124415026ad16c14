#include "palette/palette_menu.h"

#include "layout_ids.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/delete_selection.h"
#include "palette/merge_command.h"
#include "palette/palette_selection.h"
#include "palette/palette_state.h"
#include "palettekit/dialogs.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr uint32_t kNotifyIdle = 0x08000001;
constexpr uint32_t kNotifySelectionChanged = 0x2C000003;
constexpr uint32_t kNotifyDocumentChanged = 0x2C000007;
constexpr uint32_t kNotifyLayoutSettled = 0x2C00000D;

void Enable(MenuHandle menu, int32_t position, bool enabled) {
  MenuHandle item = Host().GetMenuItem(menu, position);
  if (item == nullptr) return;
  if (enabled) {
    Host().SetMenuItemEnabled(item, 1);
  } else {
    Host().DisableMenuItem(item);
  }
}

void Name(MenuHandle menu, int32_t position, int32_t text) {
  MenuHandle item = Host().GetMenuItem(menu, position);
  if (item == nullptr) return;
  Host().SetCommandItemText(item, ModuleText(text));
}

bool InMasterContext(const LayoutItem& item) {
  PageRef page = 0, master = 0;
  return GetMasterContext(item, &page) || GetMasterLayerContext(item, &page, &master);
}

}  // namespace

void UpdatePaletteMenu(DialogWindow* dialog, MenuHandle menu) {
  if (menu == nullptr) return;
  DocumentService& document = *Services().document;
  const int32_t n = SelectionCount(dialog);
  LayoutItem item{};
  if (n == 1) GetSelectedItem(dialog, 1, &item);
  const int32_t type = document.GetLayoutType();
  if (type == kLayoutSheets) Name(menu, kMenuAddPageItem, kStrAddSheet);
  if (type == kLayoutPages) Name(menu, kMenuAddPageItem, kStrAddSheet + 1);
  if (type == kLayoutSlides) Name(menu, kMenuAddPageItem, kStrAddSheet + (document.IsAnimationDocument() ? 3 : 2));
  Enable(menu, kMenuOptions, n < 2 || OnlyPagesSelected(dialog));
  Enable(menu, kMenuMergeLayers, CanMergeSelectedLayers(dialog));
  Enable(menu, kMenuDisposeItem, n > 0 && (SelectionCapabilities(dialog) & kCanDelete) != 0);
  Name(menu, kMenuDisposeItem, kStrDeleteCommand);
  if (n == 1) {
    const bool master = InMasterContext(item);
    Enable(menu, kMenuAddGridLayer, CountGridLayers(item.page) == 0 && !master);
    Enable(menu, kMenuAddGuideLayer, !master);
    Enable(menu, kMenuAddLayer, !master);
    const bool layer = IsLayerItem(item);
    const bool shared = layer && Pages().IsLayerShared(item.layer) != 0;
    if (!layer || !shared) {
      Enable(menu, kMenuDuplicateLayer, layer);
      Enable(menu, kMenuShareLayer, layer);
    }
    Enable(menu, kMenuUnshareLayer, layer && !shared && Pages().GetLayerInstanceCount(item.layer) >= 2);
    if (IsPageItem(item)) {
      int32_t linked = 0;
      const bool none = type == kLayoutSheets || IsMasterPage(item.page);
      const bool link = !none && Pages().GetLinkedItem(item.page, kLinkMaster, &linked) == 0 && linked != 0;
      Enable(menu, kMenuLinkMaster, !none && !link);
      Enable(menu, kMenuUnlinkMaster, !none && link);
    } else if (layer) {
      Enable(menu, kMenuLinkMaster, false);
      Enable(menu, kMenuUnlinkMaster, false);
    }
  }
  Host().InvalidateDialogItem(dialog, 101);
}

void SaveChooserSize(DialogWindow* dialog) {
  // Nothing is kept when the preference block is missing or cannot be read.
  int32_t width = 0;
  if (ReadLayoutPref(kPrefChooserWidth, &width) != 0) return;
  Rect16 window{};
  Host().GetDialogItemRect(dialog, 0, &window);
  WriteLayoutPref(kPrefChooserWidth, window.right - window.left);
  WriteLayoutPref(kPrefChooserHeight, window.bottom - window.top);
}

void ClosePalette(DialogWindow* dialog) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->closed != 0) return;
  Host().StopListeningInWindow(dialog, kNotifyIdle);
  Host().StopListeningInWindow(dialog, kNotifySelectionChanged);
  if (state->mode == kPaletteMode) {
    Host().StopListeningInWindow(dialog, kNotifyDocumentChanged);
    Host().StopListeningInWindow(dialog, kNotifyLayoutSettled);
    if (LayoutToolData* data = ToolData(); data != nullptr && data->paletteWindow == dialog)
      data->paletteWindow = nullptr;
    Host().SaveWindowState(dialog, kLayoutOwner, kPaletteStateId, 0, 0, 0, 0, 0);
  } else {
    SaveChooserSize(dialog);
  }
  ReleasePaletteState(dialog);
  // The record stays with the window until the host frees it: marked
  // closed, a second closing finds nothing to stop or free.
  if (LayoutPaletteState* released = GetPaletteState(dialog)) released->closed = 1;
}

uint8_t RunLayoutDialog(int16_t dialogId, DialogProc proc, void* userData, const char* title) {
  return uint8_t(palettekit::RunToolDialog(kLayoutOwner, dialogId, proc, userData, title) != 0 ? 1 : 0);
}

}  // namespace lm::sheetdeck

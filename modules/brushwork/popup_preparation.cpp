// The preparation of each popup kind before it is shown: the wording of the
// items that follow the image's state, the pointer and mode check marks,
// what cannot be done disabled, the mode submenu inserted, and the
// clipboard items left to the host.
#include <initializer_list>

#include "brush_options.h"
#include "popup_menus.h"
#include "sdk/fourcc.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/paint_session.h"
#include "sdk/tool_string.h"
#include "session_commands.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kShowFatBits = 18063, kHideFatBits = 18064;
constexpr int32_t kShowPreview = 18091, kHidePreview = 18092;
constexpr int32_t kFloatText = 18085, kDefloatText = 18086;
constexpr int32_t kShowEdges = 18087, kHideEdges = 18088;
constexpr int32_t kAgainText = 18090;

void Word(MenuHandle item, int32_t stringId) {
  ToolString text;
  text.FromResource(stringId);
  Host().SetMenuItemText(item, text.Text());
}

void Enable(MenuHandle menu, std::initializer_list<int32_t> positions, bool enabled) {
  for (const int32_t position : positions) Host().SetMenuItemEnabled(PopupItem(menu, position), enabled ? 1 : 0);
}

const ImageRecord* EditedRecord() {
  ImageDoc* session = GetPaintEditSession();
  return session != nullptr ? Host().GetImageRecord(session) : nullptr;
}

// The fat-bits and transparency-preview items: worded by the image's state,
// disabled while no image is edited.
void WordViewItems(MenuHandle menu, int32_t fatBits, int32_t preview) {
  const ImageRecord* record = EditedRecord();
  if (record == nullptr) {
    Enable(menu, {fatBits, preview}, false);
    return;
  }
  Word(PopupItem(menu, fatBits), record->fatBits != 0 ? kHideFatBits : kShowFatBits);
  Word(PopupItem(menu, preview), record->transparencyPreview != 0 ? kHidePreview : kShowPreview);
}

// The kind's mode submenu at the top of the popup, restricted for the tool
// and marked with the Brushes palette's entry.
void InsertModeSubmenu(MenuHandle menu, int32_t submenuId, int16_t toolMenuId, bool mark) {
  MenuHandle submenu = Host().LoadMenuResource(ModuleInstance, submenuId, 0);
  if (submenu == nullptr) return;
  if (Host().InsertItemIntoMenu(menu, submenu, 1) == 0) {
    Host().DisposeMenu(submenu);
    return;
  }
  SetCurrentModeSubmenu(submenu);
  PrepareToolModeMenu(submenu, toolMenuId);
  if (!mark) return;
  uint16_t settings[3] = {0, 0, 0};
  GetBrushSettings(settings);
  CheckModeItem(submenu, toolMenuId, int16_t(settings[1]));
}

void Clipboard(MenuHandle menu, int32_t cut, int32_t copy, std::initializer_list<int32_t> pastes) {
  HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
  if (!session) return;
  session->SetCutCopyItemState(PopupItem(menu, cut), 1);
  session->SetCutCopyItemState(PopupItem(menu, copy), 0);
  for (const int32_t paste : pastes) session->SetPasteItemState(PopupItem(menu, paste));
}

PaintEditingFlags EditingFlags(PESessionSuite& session, ImageDoc* image) {
  PaintEditingFlags flags{};
  if (image != nullptr && session.GetEditingFlags(image, &flags) != 0) flags = {};
  return flags;
}

int32_t SubmenuOf(int16_t kind) {
  if (kind == kPopupSponge) return kSpongeModeMenu;
  if (kind == kPopupToning) return kToningModeMenu;
  return kBlendModeMenu;
}

void PreparePaintingKinds(MenuHandle menu, int16_t kind, int16_t toolMenuId, PaletteTool* tool) {
  if (kind == kPopupBlur) Word(PopupItem(menu, 10), kHideFatBits);
  WordViewItems(menu, 10, 11);
  CheckPointerModeItem(menu);
  UpdateBrushNavItems(menu, tool);
  InsertModeSubmenu(menu, SubmenuOf(kind), toolMenuId, kind != kPopupNeon);
  Clipboard(menu, 13, 14, {15});
  if (kind != kPopupPainting) return;
  if (toolMenuId == 5320) Enable(menu, {8}, false);
  if (toolMenuId == 5260) {
    // The Eraser steps through the brushes whatever the list holds.
    Enable(menu, {1, 2, 3, 4}, true);
    if (EditedRecord() != nullptr) Enable(menu, {10}, true);
  }
}

void PrepareBlendPopup(MenuHandle menu, int16_t toolMenuId) {
  WordViewItems(menu, 5, 6);
  CheckPointerModeItemAt(menu);
  Enable(menu, {3}, false);
  InsertModeSubmenu(menu, kBlendModeMenu, toolMenuId, true);
  Clipboard(menu, 8, 9, {10});
}

bool FilterModuleLoaded() { return Host().FindToolByCode(FourCC("filt")) != -1; }

void PrepareEmptySelectionPopup(MenuHandle menu) {
  const ImageRecord* record = EditedRecord();
  if (record != nullptr) WordViewItems(menu, 6, 7);
  HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
  if (!session) return;
  ImageDoc* image = GetPaintEditSession();
  int16_t mode = kModeRGB;
  if (image != nullptr) Services().imageDoc->GetImageMode(image, &mode);
  Enable(menu, {3}, mode != kModeBitmap && mode != 7 && FilterModuleLoaded());
  const bool loadable = record != nullptr && EditingFlags(*session, image).selectionLocked == 0 &&
                        session->CountChannels(image) > record->colorChannels;
  Enable(menu, {4}, loadable);
  Enable(menu, {1, 6}, true);
  session->SetPasteItemState(PopupItem(menu, 9));
}

void PrepareSelectionPopup(MenuHandle menu) {
  HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
  char again[256] = {};
  MenuHandle againItem = PopupItem(menu, 12);
  if (session && session->GetAgainCommandName(again, sizeof again) != 0) {
    Host().SetMenuItemText(againItem, again);
    Host().SetMenuItemEnabled(againItem, 1);
  } else {
    Word(againItem, kAgainText);
    Host().SetMenuItemEnabled(againItem, 0);
  }
  if (!session) return;
  ImageDoc* image = GetPaintEditSession();
  const ImageRecord* record = EditedRecord();
  const PaintEditingFlags flags = EditingFlags(*session, image);
  if (record != nullptr) {
    WordViewItems(menu, 14, 15);
    bool allShown = true;
    for (int16_t c = 0; c < record->colorChannels && c < kMaxImageChannels; ++c)
      allShown = allShown && record->channels[c].shown != 0;
    // A new image needs an object whose contents may be taken.
    const ObjectAttributeService* attributes = Services().objectAttribute;
    const bool takeable = attributes != nullptr && attributes->TestObject(session->GetEditedObject(image)) == 0;
    Enable(menu, {23}, flags.separateDocument == 0 && takeable && allShown);
  }
  if (record != nullptr && session->IsSelectionAvailable(image) != 0) {
    Word(PopupItem(menu, 5), session->IsSelectionFloating(image) != 0 ? kDefloatText : kFloatText);
    Word(PopupItem(menu, 6), record->edgesShown != 0 ? kHideEdges : kShowEdges);
    // Only an image with its own transparency can be transformed freely or
    // saved as a selection.
    if ((image->imageFlags & kImageHasTransparency) == 0) {
      Enable(menu, {9, 22}, false);
    } else {
      Enable(menu, {9}, flags.selectionLocked == 0);
    }
  }
  if (!FilterModuleLoaded()) Enable(menu, {8}, false);
  if (Host().FindFillPlugIn(kFillPlugInId) == nullptr) Enable(menu, {11}, false);
  Clipboard(menu, 17, 18, {19, 20});
  if (flags.busy != 0) Enable(menu, {1, 2, 3, 5, 6, 8, 9, 11, 12, 17, 18, 19, 20, 22, 23}, false);
}

}  // namespace

void PreparePopupMenu(MenuHandle menu, int16_t kind, int16_t toolMenuId, PaletteTool* tool) {
  switch (kind) {
    case kPopupEmptySelection: PrepareEmptySelectionPopup(menu); return;
    case kPopupSelection: PrepareSelectionPopup(menu); return;
    case kPopupBlend: PrepareBlendPopup(menu, toolMenuId); return;
    default: PreparePaintingKinds(menu, kind, toolMenuId, tool); return;
  }
}

}  // namespace lm::brushwork

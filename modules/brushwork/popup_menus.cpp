#include "popup_menus.h"

#include <algorithm>

#include "brush_options.h"
#include "brush_pointer.h"
#include "paint_module_record.h"
#include "sdk/paint_records.h"
#include "sdk/services/paint_session.h"
#include "sdk/services/paint_tool_ui_suite.h"
#include "sdk/tool_string.h"
#include "session_commands.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

MenuHandle gModeSubmenu = nullptr;

// The host's pop-up menus, check marks and brush note.
template <typename Call>
void WithUiSuite(Call call) {
  HeldSuite<PaintToolUiSuite> ui(kPaintToolUiSuiteName, 1);
  if (ui) call(*ui);
}

void CheckItem(MenuHandle item) {
  WithUiSuite([&](PaintToolUiSuite& ui) { ui.SetMenuItemChecked(item, 1); });
}

struct KindOfTool {
  int16_t toolMenuId;
  int16_t kind;
};
constexpr KindOfTool kKinds[] = {
    {5200, kPopupPainting}, {5260, kPopupPainting}, {5280, kPopupPainting}, {5340, kPopupPainting},
    {5380, kPopupPainting}, {5360, kPopupSmudge},   {5370, kPopupSponge},   {5240, kPopupToning},
    {5250, kPopupToning},   {5310, kPopupNeon},     {5220, kPopupBlur},     {5350, kPopupBlur},
    {5210, kPopupBlend},    {5230, kPopupBlend},    {5320, kPopupBlend},
};

int16_t PaintingKind(int16_t toolMenuId) {
  for (const KindOfTool& k : kKinds) {
    if (k.toolMenuId == toolMenuId) return k.kind;
  }
  return 0;
}

bool ToolsOfKinds(int16_t kind, std::initializer_list<int16_t> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

void SetPointerMode(int16_t mode) {
  if (PaintModuleRecord* record = OwnRecord(); record != nullptr) record->pointerMode = mode;
  Host().SetBrushPointerPreference(mode);
}

// The blend mode a "Mode" command gives the painting tools; 0 for none.
int16_t BlendModeOfCommand(int16_t command) {
  if (command == 201) return 1;
  if (command == 202) return 3;
  if (command >= 204 && command <= 208) return int16_t(command - 200);
  if (command >= 210 && command <= 212) return int16_t(command - 201);
  if (command >= 214 && command <= 217) return int16_t(command - 202);
  return 0;
}

bool KindOffersBlendCommand(int16_t kind, int16_t command) {
  switch (kind) {
    case kPopupPainting:
    case kPopupBlend: return BlendModeOfCommand(command) != 0;
    case kPopupSmudge: return command == 201 || command == 210 || command == 211 || (command >= 214 && command <= 217);
    case kPopupBlur: return command == 201 || command == 210 || command == 211;
    default: return false;
  }
}

using Command = void (*)();

void RunPaintingItem(int16_t choice, PaletteTool* tool) {
  switch (choice) {
    case 1: NextBrush(tool); return;
    case 2: PreviousBrush(tool); return;
    case 3: FirstBrush(tool); return;
    case 4: LastBrush(tool); return;
    case 6:
    case 7:
    case 8: SetPointerMode(int16_t(choice - 5)); return;
    case 10: ToggleFatBits(); return;
    case 11: ShowTransparencyPreview(); return;
    case 13: CutSelection(); return;
    case 14: CopySelection(); return;
    case 15: PasteSelection(); return;
    default: return;
  }
}

void RunItemOf(int16_t choice, std::initializer_list<std::pair<int16_t, Command>> items) {
  for (const auto& [position, command] : items) {
    if (position == choice) {
      command();
      return;
    }
  }
}

// Asks the tool for its brush; false when it does not answer.
bool ToolBrushIndex(PaletteTool* tool, int32_t* index) {
  ToolBrushIndexRecord record{0, 0};
  if (Host().DeliverMessage(tool, TM_TOOL_GET_BRUSH_INDEX, &record) == 0) return false;
  *index = record.index;
  return true;
}

// Selects the brush (clamped by the Brushes palette) and gives it the tool.
int16_t StepTo(PaletteTool* tool, int32_t wanted) {
  const int16_t id = GetPaintToolId();
  int16_t index = int16_t(std::clamp<int32_t>(wanted, INT16_MIN, INT16_MAX));
  if (id != -1) AnswerSelectBrush(id, &index);
  ToolBrushIndexRecord record{index, 0};
  Host().DeliverMessage(tool, TM_TOOL_SET_BRUSH_INDEX, &record);
  return 0;
}

void SetItemText(MenuHandle item, int32_t stringId) {
  ToolString text;
  text.FromResource(stringId);
  Host().SetMenuItemText(item, text.Text());
}

void EnableItems(MenuHandle menu, std::initializer_list<int32_t> positions, bool enabled) {
  for (const int32_t position : positions) Host().SetMenuItemEnabled(Host().GetMenuItem(menu, position), enabled);
}

int16_t ImageModeNow() {
  ImageDoc* session = GetPaintEditSession();
  const ImageRecord* record = session != nullptr ? Host().GetImageRecord(session) : nullptr;
  return record != nullptr ? record->mode : int16_t(kModeRGB);
}

// Item positions of the blend modes menu.
constexpr std::initializer_list<int32_t> kNormalDissolve = {1, 2};
constexpr std::initializer_list<int32_t> kMultiplyToDifference = {4, 5, 6, 7, 8, 10, 11, 12};
constexpr std::initializer_list<int32_t> kHueToLuminosity = {14, 15, 16, 17};

void WordNormalItem(MenuHandle submenu, int16_t mode) {
  SetItemText(Host().GetMenuItem(submenu, 1), mode == kModeBitmap || mode == kModeIndexed ? 18003 : 18004);
}

void PrepareModeMenu(MenuHandle submenu, int16_t toolMenuId) {
  const int16_t mode = ImageModeNow();
  WordNormalItem(submenu, mode);
  const bool thresholded = mode == kModeBitmap || mode == kModeIndexed;
  if (thresholded) {
    EnableItems(submenu, kMultiplyToDifference, false);
    EnableItems(submenu, kHueToLuminosity, false);
  }
  const bool colour = mode == kModeRGB || mode == kModeCMYK || mode == kModeLab;
  EnableItems(submenu, kHueToLuminosity, colour && toolMenuId != 5380);
  if (mode == kModeLab) EnableItems(submenu, kMultiplyToDifference, false);
  if (toolMenuId == 5260) {
    EnableItems(submenu, kNormalDissolve, false);
    EnableItems(submenu, kMultiplyToDifference, false);
    EnableItems(submenu, kHueToLuminosity, false);
  }
}

void PrepareFillModeMenu(MenuHandle submenu, int16_t toolMenuId) {
  const int16_t mode = ImageModeNow();
  WordNormalItem(submenu, mode);
  const bool blends =
      mode == kModeGray || mode == kModeRGB || mode == kModeCMYK || mode == 7 || mode == 8 || mode == kModeLab;
  EnableItems(submenu, kMultiplyToDifference, blends && mode != kModeLab);
  EnableItems(submenu, kHueToLuminosity, mode == kModeRGB || mode == kModeCMYK || mode == kModeLab);
  if (toolMenuId == 5320) {
    EnableItems(submenu, kNormalDissolve, false);
    EnableItems(submenu, kMultiplyToDifference, false);
    EnableItems(submenu, kHueToLuminosity, false);
  }
}

// Keeps the items of those commands, from the last position down.
void KeepCommands(MenuHandle submenu, std::initializer_list<int32_t> commands) {
  for (int32_t position = Host().CountMenuItems(submenu); position >= 1; --position) {
    MenuHandle item = Host().GetMenuItem(submenu, position);
    if (std::find(commands.begin(), commands.end(), Host().GetMenuItemCommand(item)) == commands.end())
      Host().DisposeMenu(item);
  }
}

void PrepareBlurModeMenu(MenuHandle submenu) {
  KeepCommands(submenu, {201, 210, 211});
  InsertMenuSeparator(submenu, 2);
}

// Only Normal is usable with the Smudge: which of its other modes work in
// which image mode is left undecided, so they stay disabled everywhere.
void PrepareSmudgeModeMenu(MenuHandle submenu) {
  KeepCommands(submenu, {201, 210, 211, 214, 215, 216, 217});
  InsertMenuSeparator(submenu, 4);
  InsertMenuSeparator(submenu, 2);
  for (int32_t position = 2; position <= Host().CountMenuItems(submenu); ++position)
    Host().SetMenuItemEnabled(Host().GetMenuItem(submenu, position), 0);
}

void PrepareSpongeModeMenu(MenuHandle submenu) { EnableItems(submenu, {1, 2}, ImageModeNow() != kModeBitmap); }

}  // namespace

void NoteBrushChanging() {
  WithUiSuite([](PaintToolUiSuite& ui) { ui.NotifyBrushChanging(); });
}

MenuHandle CurrentModeSubmenu() { return gModeSubmenu; }
void SetCurrentModeSubmenu(MenuHandle submenu) { gModeSubmenu = submenu; }

MenuHandle PopupItem(MenuHandle popup, int32_t position) {
  const bool submenuFirst = gModeSubmenu != nullptr && Host().GetMenuItem(popup, 1) == gModeSubmenu;
  return Host().GetMenuItem(popup, position + (submenuFirst ? 1 : 0));
}

int32_t PaintToolContextMenu(int16_t toolMenuId, Point16 window, PaletteTool* tool) {
  int16_t kind = 0;
  int32_t menuId = 0;
  {
    HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
    if (!session) return 0;
    kind = PaintingKind(toolMenuId);
    if (kind != 0) {
      menuId = kind == kPopupBlend ? kBlendPopupMenu : kPaintingPopupMenu;
      HideBrushPointerIfShown();
    } else {
      ImageDoc* image = GetPaintEditSession();
      if (image == nullptr) return 0;
      kind = session->IsSelectionAvailable(image) != 0 ? kPopupSelection : kPopupEmptySelection;
      menuId = kind == kPopupSelection ? kSelectionPopupMenu : kEmptySelectionPopupMenu;
    }
  }
  MenuHandle menu = Host().LoadMenuResource(ModuleInstance, menuId, 0);
  if (menu == nullptr) return 0;
  PreparePopupMenu(menu, kind, toolMenuId, tool);
  MenuHandle chosen = nullptr;
  WithUiSuite([&](PaintToolUiSuite& ui) { chosen = ui.PopUpMenuAt(menu, window, 0); });
  int16_t choice = 0;
  if (chosen != nullptr) {
    const int32_t count = Host().CountMenuItems(menu);
    for (int32_t position = 1; position <= count; ++position) {
      if (Host().GetMenuItem(menu, position) == chosen) {
        const bool submenuFirst = gModeSubmenu != nullptr && Host().GetMenuItem(menu, 1) == gModeSubmenu;
        choice = int16_t(position - (submenuFirst ? 1 : 0));
        break;
      }
    }
    if (choice == 0 && gModeSubmenu != nullptr) choice = int16_t(Host().GetMenuItemCommand(chosen));
  }
  // The submenu is an item of the popup: it goes with it.
  gModeSubmenu = nullptr;
  Host().DisposeMenu(menu);
  if (choice != 0) RunPopupCommand(kind, choice, tool);
  return 1;
}

void RunPopupCommand(int16_t kind, int16_t choice, PaletteTool* tool) {
  const bool painting =
      ToolsOfKinds(kind, {kPopupPainting, kPopupSmudge, kPopupSponge, kPopupToning, kPopupNeon, kPopupBlur});
  if (painting && choice >= 1 && choice <= 15) {
    RunPaintingItem(choice, tool);
    return;
  }
  if (KindOffersBlendCommand(kind, choice)) {
    SetToolBlendMode(kind, tool, BlendModeOfCommand(choice));
    return;
  }
  switch (kind) {
    case kPopupSponge:
      if (choice == 221 || choice == 222) SetToolBlendMode(kind, tool, choice == 222 ? 1 : 2);
      return;
    case kPopupToning:
      if (choice >= 218 && choice <= 220) SetToolBlendMode(kind, tool, int16_t(choice - 217));
      return;
    case kPopupBlend:
      if (choice >= 1 && choice <= 3) SetPointerMode(choice);
      RunItemOf(choice, {{5, &ToggleFatBits},
                         {6, &ShowTransparencyPreview},
                         {8, &CutSelection},
                         {9, &CopySelection},
                         {10, &PasteSelection}});
      return;
    case kPopupEmptySelection:
      RunItemOf(choice, {{1, &SelectAllPixels},
                         {3, &RunColorRange},
                         {4, &LoadPixelSelection},
                         {6, &ToggleFatBits},
                         {7, &ShowTransparencyPreview},
                         {9, &PasteSelection}});
      return;
    case kPopupSelection:
      RunItemOf(choice, {{1, &SelectAllPixels},
                         {2, &SelectNoPixels},
                         {3, &InvertPixelSelection},
                         {5, &ToggleFloat},
                         {6, &ToggleEdges},
                         {8, &RunFeather},
                         {9, &FreeformSelection},
                         {11, &FillPixelSelection},
                         {12, &RepeatCommand},
                         {14, &ToggleFatBits},
                         {15, &ShowTransparencyPreview},
                         {17, &CutSelection},
                         {18, &CopySelection},
                         {19, &PasteSelection},
                         {20, &PasteIntoSelectionCommand},
                         {22, &SavePixelSelection},
                         {23, &NewImageFromSelection}});
      return;
    default: return;
  }
}

void SetToolBlendMode(int16_t kind, PaletteTool* tool, int16_t mode) {
  ToolBlendModeRecord record{mode, 0};
  int32_t answer = 1;
  if (ToolsOfKinds(kind, {kPopupPainting, kPopupSmudge, kPopupBlur, kPopupBlend}))
    answer = Host().DeliverMessage(tool, TM_TOOL_SET_BLEND_MODE, &record);
  if (answer == 0) return;
  if (kind == kPopupSponge || kind == kPopupToning) record.shown = mode;
  SetBrushAmount(record.shown);
}

int16_t NextBrush(PaletteTool* tool) {
  int32_t index = 0;
  if (!ToolBrushIndex(tool, &index)) return 0;
  NoteBrushChanging();
  return StepTo(tool, index + 1);
}

int16_t PreviousBrush(PaletteTool* tool) {
  int32_t index = 0;
  if (!ToolBrushIndex(tool, &index)) return 0;
  NoteBrushChanging();
  if (index <= 1) return 0;
  return StepTo(tool, index - 1);
}

int16_t FirstBrush(PaletteTool* tool) {
  NoteBrushChanging();
  return StepTo(tool, 1);
}

int16_t LastBrush(PaletteTool* tool) {
  NoteBrushChanging();
  return StepTo(tool, 10000);
}

void CheckPointerModeItem(MenuHandle menu) {
  const int16_t mode = GetPaintToolMode();
  if (mode >= 1 && mode <= 3) CheckItem(PopupItem(menu, 5 + mode));
}

void CheckPointerModeItemAt(MenuHandle menu) {
  const int16_t mode = GetPaintToolMode();
  if (mode >= 1 && mode <= 3) CheckItem(PopupItem(menu, mode));
}

void UpdateBrushNavItems(MenuHandle menu, PaletteTool* tool) {
  const int16_t id = GetPaintToolId();
  if (id == -1) return;
  const PaintModuleRecord* record = GetToolRecordByIndex(id);
  if (record == nullptr) return;
  const int16_t current = record->currentBrush;
  const int32_t count = record->brushCount;
  ToolBrushIndexRecord given{current, 0};
  Host().DeliverMessage(tool, TM_TOOL_SET_BRUSH_INDEX, &given);
  if (current == 1) {
    Host().SetMenuItemEnabled(PopupItem(menu, 2), 0);
    Host().SetMenuItemEnabled(PopupItem(menu, 3), 0);
  }
  if (current == count) {
    Host().SetMenuItemEnabled(PopupItem(menu, 1), 0);
    Host().SetMenuItemEnabled(PopupItem(menu, 4), 0);
  }
}

void CheckModeItem(MenuHandle submenu, int16_t toolMenuId, int16_t position) {
  constexpr int16_t kPaintingMenus[] = {5200, 5210, 5220, 5230, 5240, 5250, 5260,
                                        5280, 5320, 5340, 5350, 5360, 5370, 5380};
  if (std::find(std::begin(kPaintingMenus), std::end(kPaintingMenus), toolMenuId) == std::end(kPaintingMenus)) return;
  if (position >= 1 && position <= Host().CountMenuItems(submenu)) CheckItem(Host().GetMenuItem(submenu, position));
}

void PrepareToolModeMenu(MenuHandle submenu, int16_t toolMenuId) {
  switch (toolMenuId) {
    case 5200:
    case 5260:
    case 5280:
    case 5340:
    case 5380: PrepareModeMenu(submenu, toolMenuId); return;
    case 5210:
    case 5230:
    case 5320: PrepareFillModeMenu(submenu, toolMenuId); return;
    case 5220:
    case 5350: PrepareBlurModeMenu(submenu); return;
    case 5310: Host().SetMenuItemEnabled(submenu, 0); return;
    case 5360: PrepareSmudgeModeMenu(submenu); return;
    case 5370: PrepareSpongeModeMenu(submenu); return;
    default: return;
  }
}

void InsertMenuSeparator(MenuHandle menu, int32_t position) {
  MenuHandle item = Host().NewMenuItem("-", 0, 0);
  if (item == nullptr) return;
  if (Host().InsertItemIntoMenu(menu, item, position) != 0) {
    Host().DisableMenuItem(item);
  } else {
    Host().DisposeMenu(item);
  }
}

}  // namespace lm::brushwork

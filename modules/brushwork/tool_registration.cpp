#include "tool_registration.h"

#include "brushes_palette.h"

#include <string>
#include <vector>

#include "airbrush_options.h"
#include "airbrush_stroke.h"
#include "blend_tool.h"
#include "brush_strokes.h"
#include "brush_tool.h"
#include "fill_settings.h"
#include "fill_tool.h"
#include "lasso_tool.h"
#include "marquee_tool.h"
#include "neon_stroke.h"
#include "pencil_stroke.h"
#include "popup_menus.h"
#include "remote_mover.h"
#include "retouch_strokes.h"
#include "smudge_stroke.h"
#include "stamp_stroke.h"
#include "wand_tool.h"

#include "paint_module_record.h"
#include "paint_tool_events.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/paint_records.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "shell/not_available.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

constexpr uint32_t kBitmapToolGroup = FourCC("bitm");
constexpr int32_t kRemoteMoverPipl = 16100;
constexpr int32_t kModifyMenu = 8100;
constexpr int16_t kNoModifyMenu = 10432;
constexpr int32_t kHostSelectionMenu = 1232;
constexpr int32_t kHostSelectMenu = 1251;

// The painting tools are built on this framework by their own code; until a
// tool's strokes are there its entry takes every selector as one it does not
// know: the result stays as the host set it and nothing happens.
template <int32_t PiplId>
void NotAvailableEntry(int16_t, FilterRecord*, intptr_t*, int16_t*) {}

struct EntryOfId {
  int32_t piplId;
  FilterEntry entry;
};
constexpr EntryOfId kEntries[] = {
    {16000, &AirbrushEntry}, {16010, &BlendEntry},      {16020, &BlurEntry},    {16040, &BurnEntry},
    {16050, &DodgeEntry},    {16060, &EraserEntry},     {16080, &MarkerEntry},  {16110, &NeonEntry},
    {16120, &PencilEntry},   {16130, &PaintbrushEntry}, {16140, &SharpenEntry}, {16150, &SmudgeEntry},
    {16160, &SpongeEntry},   {16170, &StampEntry},
};

// Which events a tool's callback hands to the shared handlers.
bool UsesPointerHandlers(int32_t piplId) {
  switch (piplId) {
    case 16000:
    case 16010:
    case 16030:
    case 16060:
    case 16080:
    case 16110:
    case 16120:
    case 16130:
    case 16150: return true;
    default: return false;
  }
}
bool UsesDropKey(int32_t piplId) { return UsesPointerHandlers(piplId) || piplId == 16050; }

bool Painting(const PaintToolInstance& instance) { return instance.spec->family == ToolFamily::kPainting; }

// The tools whose own code is not there yet say so when chosen.
const PaintToolEvents kPaintingToolEvents =
    PaintToolEvents{}
        .On<TM_TOOL_SELECTED>([](PaletteTool*, PaintToolInstance& instance) {
          return TellNotAvailable("use the tool", "the " + ToolDisplayName(*instance.spec));
        })
        .On<TM_TOOL_SET_CURSOR, PaintToolPointEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolPointEvent& event) {
              if (!UsesPointerHandlers(instance.spec->piplId)) return 0;
              return PaintToolSetCursor(tool, instance.moduleToolId, &event);
            })
        .On<TM_TOOL_MOUSE_DOWN, PaintToolPointEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolPointEvent& event) {
              if (!UsesPointerHandlers(instance.spec->piplId)) return 0;
              return PaintToolTrackMouse(tool, instance.moduleToolId, &event, 0);
            })
        .On<TM_TOOL_KEY_DOWN, PaintToolKeyEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolKeyEvent& event) {
              if (!UsesDropKey(instance.spec->piplId)) return 0;
              return PaintToolHandleDrop(tool, instance.moduleToolId, &event);
            })
        // The modifier word alone, or none.
        .On<TM_TOOL_REFRESH_CURSOR, const uint16_t>(
            [](PaletteTool* tool, PaintToolInstance& instance, const uint16_t* modifiers) {
              if (!UsesPointerHandlers(instance.spec->piplId)) return 0;
              return PaintToolRefreshCursor(tool, instance.moduleToolId, modifiers);
            })
        .On<TM_TOOL_CONTEXT_MENU, PaintToolContextEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolContextEvent& event) {
              return PaintToolContextMenu(instance.toolMenuId, event.window, tool);
            })
        .On<TM_TOOL_SAVE_SETTINGS>([](PaletteTool*, PaintToolInstance& instance) {
          const ToolSpec& spec = *instance.spec;
          if (spec.settingsSize == 0) return false;
          return SaveToolSettings(spec.piplId, spec.settingsVersion, instance.settings.data(), spec.settingsSize) == 0;
        })
        .On<TM_TOOL_GET_BRUSH_INDEX>([](PaletteTool*, PaintToolInstance& instance, ToolBrushIndexRecord& record) {
          if (!Painting(instance)) return 0;
          record.index = instance.brushIndex;
          record.value = instance.brushValue;
          return 1;
        })
        .On<TM_TOOL_SET_BRUSH_INDEX>([](PaletteTool*, PaintToolInstance& instance, const ToolBrushIndexRecord& record) {
          if (!Painting(instance)) return 0;
          instance.brushIndex = record.index;
          return 1;
        })
        .On<TM_TOOL_SET_BLEND_MODE>([](PaletteTool*, PaintToolInstance& instance, ToolBlendModeRecord& record) {
          if (!Painting(instance)) return 0;
          instance.blendMode = record.mode;
          record.shown = record.mode;
          return 1;
        });

int32_t PaintingToolCallback(PaletteTool* tool, uint32_t code, void* data) {
  PaintToolInstance* instance = FindToolInstance(tool);
  if (instance == nullptr) return 0;
  if (IsBrushTool(instance->spec->piplId)) return BrushToolCallback(tool, *instance, code, data);
  if (IsFillTool(instance->spec->piplId)) return FillToolCallback(tool, *instance, code, data);
  if (IsBlendTool(instance->spec->piplId)) return BlendToolCallback(tool, *instance, code, data);
  if (instance->spec->piplId == kRemoteMoverPipl) return RemoteMoverCallback(tool, *instance, code, data);
  if (instance->spec->piplId == kWandPipl) return WandToolCallback(tool, *instance, code, data);
  if (instance->spec->piplId == kLassoPipl) return LassoToolCallback(tool, *instance, code, data);
  return kPaintingToolEvents.Dispatch(code, data, 0, tool, *instance);
}

// A stored block of the tool's key that is not exactly a version word of
// this tool and its record (shorter than the word, of another size or of
// another version, or options the tool cannot use) is deleted before the
// settings are read, and the user is told once that the defaults take its
// place.
void DiscardForeignSettings(const ToolSpec& spec) {
  const HostProcs& host = Host();
  const PrefBlock block = host.FindPrefBlock(kPaintCode, spec.piplId, kAnyPrefBlockSize);
  if (block == 0) return;
  const int32_t size = host.GetPrefBlockSize(block);
  const auto* bytes = static_cast<const uint8_t*>(host.GetPrefBlockData(block));
  const bool fits = size == int32_t(spec.settingsSize + 4) && bytes != nullptr &&
                    LoadLE32(bytes) == spec.settingsVersion &&
                    StoredOptionsHold(spec.piplId, bytes + 4, spec.settingsSize);
  if (fits) return;
  host.DeletePrefBlock(block);
  const std::string text =
      "The stored settings of the " + ToolDisplayName(spec) + " could not be used; its defaults take their place.";
  host.ShowAlert(text.c_str(), "OK", "", "");
}

// One palette tool of a toolbox tool; 0, or an error that stops the list.
// A tool the host does not make is skipped.
// `position` is the tool's place in its group (0: a group of its own).
int16_t AddPaletteTool(int16_t moduleToolId, const ToolSpec& spec, uint32_t code, uint32_t group, int16_t menuId,
                       uint8_t flag2, PaintPlugIn* plugIn, MenuHandle menu, int32_t position = 0) {
  const HostProcs& host = Host();
  const bool marquee = spec.piplId == 16090;
  PaletteTool* tool = host.RegisterPaletteTool(0, 0, menuId, 0, moduleToolId, code, group, position,
                                               marquee ? &MarqueeToolCallback : &PaintingToolCallback);
  if (tool == nullptr) return 0;
  // The group's button shows its first tool.
  if (position == 1) host.ShowToolInGroup(tool);
  PaintToolInstance* instance = NewToolInstance(tool);
  if (instance == nullptr) return int16_t(kResultOutOfMemory);
  instance->spec = &spec;
  instance->moduleToolId = moduleToolId;
  instance->plugIn = plugIn;
  instance->modesMenu = menu;
  GiveRegisteredPaletteData(*instance, flag2, menuId);
  instance->settings.assign(spec.settingsSize, 0);
  if (marquee) StoreMarqueeOptions(instance->settings, kDefaultMarqueeOptions);
  if (spec.piplId == kWandPipl) StoreWandSettings(instance->settings, kDefaultWandSettings);
  if (spec.piplId == kLassoPipl) StoreLassoOptions(instance->settings, kDefaultLassoOptions);
  bool loaded = false;
  if (spec.settingsSize != 0 && spec.family == ToolFamily::kPainting) DiscardForeignSettings(spec);
  if (spec.settingsSize != 0)
    loaded = LoadToolSettings(spec.piplId, spec.settingsVersion, instance->settings.data(), spec.settingsSize) != 0;
  if (const OptionsLayout* layout = OptionsLayoutOf(spec.piplId); layout != nullptr) {
    PrepareToolOptions(*layout, instance->settings, loaded);
  } else {
    PrepareFillToolSettings(spec.piplId, instance->settings, loaded);
  }
  const auto keys = [&] {
    AddToolToPaintUtils(tool, spec.key);
    AddToolToPaintUtils(tool, char(spec.key - 'a' + 'A'));
  };
  if (spec.keysBeforeLink) keys();
  AddLinkedTool(moduleToolId, tool);  // a tool missing from the list only misses its settings at shutdown
  if (!spec.keysBeforeLink) keys();
  return 0;
}

}  // namespace

int16_t RegisterToolboxTool(int16_t moduleToolId, const ToolSpec& spec) {
  const HostProcs& host = Host();
  MenuHandle menu = nullptr;
  if (spec.modesMenu) {
    menu = host.LoadMenuResource(ModuleInstance, spec.toolMenuId, 0);
    if (menu == nullptr) return int16_t(kResultOutOfMemory);
  }
  const auto fail = [&](int16_t error) {
    if (menu != nullptr) host.DisposeMenu(menu);
    return error;
  };
  uint32_t group = kBitmapToolGroup;
  if (spec.piplId == 16070 || spec.piplId == 16090) {
    ToolString title;
    title.FromResource(spec.piplId == 16070 ? 18018 : 18022);
    if (host.AddPaletteToolGroup(spec.code, kBitmapToolGroup, title.Text()) != 0) return fail(-1);
    group = spec.code;
  }
  PaintPlugIn* plugIn = nullptr;
  if (spec.family == ToolFamily::kPainting || spec.piplId == 16180) {
    plugIn = host.NewPaintToolPlugIn(moduleToolId, int16_t(spec.piplId), spec.piplId, 1);
    if (plugIn == nullptr) return fail(0);
  }
  const bool marquee = spec.piplId == 16090;
  const bool lasso = spec.piplId == kLassoPipl;
  int16_t error = AddPaletteTool(moduleToolId, spec, spec.code, group, spec.toolMenuId, spec.paletteFlag2, plugIn, menu,
                                 marquee || lasso ? 1 : 0);
  // The polygon lasso beside the freehand one; its code is its resource id,
  // so that the two can be told apart.
  if (error == 0 && lasso)
    error = AddPaletteTool(moduleToolId, spec, uint32_t(kPolygonLassoMenu), group, kPolygonLassoMenu, spec.paletteFlag2,
                           nullptr, nullptr, 2);
  // The Marquee's rectangle, oval, row and column tools.
  for (int k = 0; error == 0 && marquee && k < 3; ++k) {
    error = AddPaletteTool(moduleToolId, spec, kMarqueeExtraCodes[k], group, int16_t(kMarqueeExtraCodes[k]),
                           k == 0 ? 1 : 0, nullptr, nullptr, k + 2);
  }
  return error == 0 ? 0 : fail(error);
}

int16_t RegisterSelectionCommands() {
  const HostProcs& host = Host();
  MenuHandle modify = host.LoadMenuResource(ModuleInstance, kModifyMenu, kPaintCode);
  if (modify == nullptr) return kNoModifyMenu;
  if (host.AddToHostMenu(kHostSelectionMenu, modify) == 0) {
    host.DisposeMenu(modify);
    return 1;
  }
  // Grow and Similar, and Save Selection (the host's command 7247, which the
  // module carries out) beside the "&Modify" submenu; the Window menu's
  // item that shows and hides the Brushes palette.
  const struct {
    int32_t text, command, value, menu;
  } kCommands[] = {{5105, 115, 17104, kHostSelectMenu},
                   {5106, 116, 17105, kHostSelectMenu},
                   {5119, 7247, 7247, kHostSelectionMenu},
                   {14448, kBrushesPaletteCommand, kBrushesPaletteCommand, kWindowHostMenu}};
  for (const auto& command : kCommands) {
    ToolString text;
    text.FromResource(command.text);
    CommandItemRecord record{};
    record.appInstance = ModuleInstance;
    record.text = text.Text();
    record.owner = kPaintCode;
    record.number = uint32_t(command.command);
    record.one = 1;
    record.command = uint32_t(command.value);
    if (MenuHandle item = host.NewCommandItem(&record); item != nullptr && host.AddToHostMenu(command.menu, item) == 0)
      host.DisposeMenu(item);
  }
  return 0;
}

LoadSteps StandardLoadSteps() { return {&RegisterSelectionCommands, &RegisterToolboxTool}; }

int16_t LoadPaintTools(int16_t moduleToolId, const LoadSteps& steps) {
  const HostProcs& host = Host();
  int16_t error = steps.registerCommands();
  if (error == 0) {
    MemBlock tools = nullptr;
    error = host.NewMemBlock(&tools, 0);
    PaintModuleRecord* record = GetToolRecordByIndex(moduleToolId);
    if (error == 0 && record == nullptr) {
      host.FreeMemBlock(tools);
      error = int16_t(kResultOutOfMemory);
    }
    if (error == 0) {
      record->tools = tools;
      record->toolCount = 0;
      const int16_t stored = host.GetBrushPointerPreference();
      record->pointerMode = stored >= 1 && stored <= 3 ? stored : kPointerStandard;
      SetPointerOverride(0);
      for (const int32_t id : RegistrationOrder()) {
        error = steps.registerTool(moduleToolId, *FindToolSpec(id));
        if (error != 0) break;
      }
    }
    if (error != 0) host.ShowErrorAlert(error, "load the paint tools", "");
  }
  if (ToolRecord* own = host.GetToolRecord(moduleToolId); own != nullptr) own->flags |= kToolFlagPlugin;
  return error;
}

void ReleasePaintTools(int16_t moduleToolId) {
  const HostProcs& host = Host();
  PaintModuleRecord* record = GetToolRecordByIndex(moduleToolId);
  if (record == nullptr) return;
  // Copied first: a tool's answer may reach the record.
  std::vector<PaletteTool*> tools;
  for (int32_t i = 0; record->tools != nullptr && i < record->toolCount; ++i)
    tools.push_back(static_cast<PaletteTool**>(record->tools)[i]);
  for (PaletteTool* tool : tools) host.DeliverMessage(tool, TM_TOOL_SAVE_SETTINGS, nullptr);
  record = GetToolRecordByIndex(moduleToolId);
  if (record != nullptr && record->tools != nullptr) {
    host.FreeMemBlock(record->tools);
    record->tools = nullptr;
  }
  DisposeToolInstances();
}

FilterEntry PaintToolEntry(int32_t piplId) {
  for (const EntryOfId& e : kEntries) {
    if (e.piplId == piplId) return e.entry;
  }
  return nullptr;
}

void ShowPaintMenuHelp(int16_t moduleToolId, int32_t command) {
  const HostProcs& host = Host();
  int32_t text = 0, field = 3;
  switch (command) {
    case 1: {
      const PaintModuleRecord* record = GetToolRecordByIndex(moduleToolId);
      const bool shown = record != nullptr && record->brushPalette != nullptr &&
                         host.IsDialogItemVisible(record->brushPalette, 0) != 0;
      text = shown ? 14447 : 14446;
      break;
    }
    case 111:
    case 112:
    case 113:
    case 114:
    case 115:
    case 116:
      text = 5000 + command;
      field = 1;
      break;
    case 7247: text = 5118; break;
    case 8100:
      text = 5117;
      field = 1;
      break;
    default: break;
  }
  ToolString line("");
  if (text != 0) line.FromResource(text);
  host.SetStatusText(line.Text(), field, 1);
}

}  // namespace lm::brushwork

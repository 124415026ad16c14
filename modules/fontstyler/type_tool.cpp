// Start of the type module and its menu commands.
#include "type_tool.h"

#include <cstring>
#include <string>

#include "fine_kerning.h"
#include "fontstyler_ids.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "shell/not_available.h"
#include "type_dialog.h"
#include "type_palette.h"
#include "type_panes.h"
#include "type_step_actions.h"
#include "type_storage.h"
#include "vertical_ruler.h"

namespace lm::fontstyler {
namespace {

// A command item from the zero-filled host record; null when not made.
MenuHandle MakeCommand(int32_t command, const std::string& text, uint32_t hostCommand) {
  CommandItemRecord record{};
  record.appInstance = ModuleHostGlobals->appInstance;
  record.text = text.c_str();
  record.owner = kTypeOwner;
  record.number = uint32_t(command);
  record.one = 1;
  record.command = hostCommand;
  return Host().NewCommandItem(&record);
}

std::string StringOf(int32_t id) {
  ToolString text;
  text.FromResource(id);
  return text.Text();
}

// Places a made command; its accelerators follow only when it was placed.
void Place(MenuHandle item, int32_t menu, int32_t keys) {
  if (item == nullptr || Host().AddToHostMenu(menu, item) == 0) return;
  if (keys != 0) Host().RegisterAccelerators(ModuleInstance, keys, kTypeOwner);
}

void Listen(HostProc procedure, std::initializer_list<uint32_t> codes) {
  Listener* listener = Host().NewListenerWithHandler(procedure, 0);
  if (listener == nullptr) return;
  for (uint32_t code : codes) Host().ListenForMessage(code, listener);
}

// The default record of preference block ('type', 1): used only when it has
// exactly the stored form; a block of another form is left as it is.
void LoadDefaults(TypeModule& module) {
  HostProcs& host = Host();
  TypeAttributes record = DefaultTypeAttributes();
  const PrefBlock block = host.FindPrefBlock(kTypeOwner, kPrefDefaults, kAnyPrefBlockSize);
  if (block != 0) {
    const int32_t size = host.GetPrefBlockSize(block);
    const auto* data = static_cast<const uint8_t*>(host.GetPrefBlockData(block));
    std::optional<TypeAttributes> stored;
    if (data != nullptr && size > 0) stored = DecodeTypeAttributes({data, size_t(size)});
    if (stored) {
      record = *stored;
    } else {
      ReportRefusedRecord();
    }
  } else {
    SetDefaultTypeAttributes(record);
  }
  ClearChanged(record);
  record.charStyleId = record.paraStyleId = 0;
  record.fillInk = record.frameInk = record.frameStroke = 0;
  record.hasTabs = record.tabsKnown = 0;
  record.verticalText = 0;
  module.defaults = record;
}

// The Type dialog's state block, first placed at top 50, left 300.
void EnsureDialogState() {
  if (Host().FindPrefBlock(kTypeOwner, kPrefDialogState, 6) == 0)
    SetTypeDialogState(MakeTypeDialogState(false, 50, 300));
}

}  // namespace

TypeModule& Module() {
  static TypeModule module;
  return module;
}

void InUndoGroup(const std::function<void()>& change) {
  UndoService* undo = Services().undo;
  if (undo == nullptr) return;
  const int32_t status = undo->BeginUndoGroup();
  if (status == 0) change();
  undo->EndUndoGroup(status);
}

void InUndoGroup(const std::function<void()>& change, int32_t undoText, int32_t redoText) {
  InUndoGroup([&] {
    change();
    ToolString undo, redo;
    undo.FromResource(undoText);
    redo.FromResource(redoText);
    Services().undo->SetUndoText(undo.Text(), redo.Text());
  });
}

void FineKerningStep(int32_t command) {
  const bool tighten = command == kCmdTighten;
  InUndoGroup([&] { FineKerningCommand(command); }, tighten ? kStrUndoTighten : kStrUndoLoosen,
              tighten ? kStrRedoTighten : kStrRedoLoosen);
}

void ReportRefusedRecord() {
  ToolString message;
  message.FromResource(kStrStoredRecordRefused);
  Host().ShowAlert(message, ToolString("OK"), ToolString(nullptr), ToolString(nullptr));
}

bool InitTypeTool(ToolParams& params) {
  HostProcs& host = Host();
  TypeModule& module = Module();
  module.data = static_cast<TypeToolData*>(host.AllocMemBlock(sizeof(TypeToolData), 0x42));
  if (module.data == nullptr) return false;
  TypeToolData& data = *module.data;
  data.rulerSnapshotStyle = int32_t(uint32_t(uint16_t(-3)));
  data.paletteMode = 0;
  data.typeDialogWindow = nullptr;
  params.toolData = reinterpret_cast<uintptr_t>(module.data);
  data.windowDocumentTable = NewWindowDocumentTable();
  host.RegisterToolCode(kTypeOwner);
  data.tabBlockSlot = host.NewSharedSlot(kTypeOwner, kSlotRuler, 0);
  data.typeDialogListening = 0;
  Listen(Guarded<&TypeDocumentListener>, {TM_NOTIFY_DOCUMENT_CLOSING});

  MenuHandle dialog = MakeCommand(kCmdTypeDialog, StringOf(kStrTypeDialog), kHostCmdType);
  bool dialogPlaced = false;
  if (dialog != nullptr) dialogPlaced = host.AddToHostMenu(kMenuLinks, dialog) != 0;
  if (MenuHandle palette = MakeCommand(kCmdTypePalette, StringOf(kHostStrTypePalette), kHostCmdType)) {
    host.AddToHostMenu(kMenuPalettes, palette);
  }
  if (dialogPlaced) host.RegisterAccelerators(ModuleInstance, kKeysTypeDialog, kTypeOwner);
  module.tightenItem = MakeCommand(kCmdTighten, InsertFineKerningStep(StringOf(kStrTighten)), kHostCmdTighten);
  Place(module.tightenItem, kMenuType, kKeysTighten);
  module.loosenItem = MakeCommand(kCmdLoosen, InsertFineKerningStep(StringOf(kStrLoosen)), kHostCmdLoosen);
  Place(module.loosenItem, kMenuType, kKeysLoosen);
  Place(MakeCommand(kCmdConfigureKerning, StringOf(kStrConfigure), kHostCmdConfigure), kMenuType, 0);
  EnsureDialogState();
  return true;
}

void InitTypeToolDefaults() {
  HostProcs& host = Host();
  TypeModule& module = Module();
  LoadDefaults(module);
  MenuHandle ruler = MakeCommand(kCmdTextRuler, StringOf(kStrTextRuler), kHostCmdTextRuler);
  const bool doubleByte = ModuleHostGlobals->doubleByteText != 0;
  MenuHandle vertical =
      doubleByte ? MakeCommand(kCmdVerticalRuler, StringOf(kStrVerticalRuler), kHostCmdVerticalRuler) : nullptr;
  Place(ruler, kMenuText, kKeysTextRuler);
  Place(vertical, kMenuText, kKeysVerticalRuler);
  host.NewSharedSlot(kTypeOwner, kSlotPanes, 0);
  host.NewSharedSlot(kTypeOwner, kSlotRuler, 0);
  host.NewSharedSlot(kTypeOwner, kSlotEditState, 0);
  Listen(Guarded<&DropDocumentPanes>, {TM_NOTIFY_DOCUMENT_CLOSING});
  Listen(Guarded<&TrackDocumentPanes>, {TM_NOTIFY_RULERS_CHANGED, TM_NOTIFY_DOCUMENT_OPENED});
}

int32_t RunTypeCommand(const MenuCommandRecord& record) {
  switch (record.command) {
    case kCmdTextRuler:
    case kCmdVerticalRuler: {
      if (PanesSuppressed()) return 0;
      // The text ruler is the Type palette's: showing either ruler brings the
      // palette up, hiding it takes the palette away.
      ToggleRulerCommand(record.command);
      ShowPaneWindows();
      return 0;
    }
    case kCmdTighten:
    case kCmdLoosen:
      FineKerningStep(record.command);
      DoTypeStep(record.command == kCmdTighten ? kActionTighten : kActionLoosen, 0, kActionContextRecordOnly);
      return 0;
    case kCmdConfigureKerning: ConfigureFineKerningCommand(); return 0;
    case kCmdTypePalette: OpenTypePalette(); return 0;
    case kCmdTypeDialog: OpenTypeDialog(); return 0;
    default: return TellCommandNotAvailable(record.item);
  }
}

void ShowTypeMenuHelp(int32_t command) {
  int32_t text = 0;
  switch (command) {
    case kCmdTypeDialog:
    case kCmdTypePalette: text = kStrHelpTypeDialog; break;
    case kCmdTighten: text = kStrHelpTighten; break;
    case kCmdLoosen: text = kStrHelpLoosen; break;
    case kCmdConfigureKerning: text = kStrHelpConfigure; break;
    case 5:
    case kCmdTextRuler: text = kStrHelpTextRuler; break;
    case kCmdVerticalRuler: text = kStrHelpVerticalRuler; break;
    default: Host().SetStatusText("", 3, 1); return;
  }
  Host().SetStatusText(ToolString().FromResource(text).Text(), 1, 1);
}

// Every command of the module works on a document.
void EnableTypeCommand(const MenuCommandRecord& record) {
  if (record.command == kCmdTextRuler || record.command == kCmdVerticalRuler) {
    UpdateRulerMenuItem(record);
    return;
  }
  if (Host().HasActiveDocument()) {
    Host().SetMenuItemEnabled(record.item, 1);
  } else {
    Host().DisableMenuItem(record.item);
  }
}

void SaveTypePalettes() {
  Module().savingPalettes = true;
  const PrefBlock block = Host().FindPrefBlock(kTypeOwner, kPrefDialogState, 6);
  if (block != 0 && Host().GetPrefBlockSize(block) == 6) static_cast<uint8_t*>(Host().GetPrefBlockData(block))[0] = 0;
}

}  // namespace lm::fontstyler

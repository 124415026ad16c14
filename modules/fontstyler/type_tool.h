// The type module's spine: its tool data, its module-wide state, the start
// (commands, accelerators, slots, preference blocks) and the menu commands.
#pragma once

#include <cstdint>
#include <functional>

#include "ruler_tabs.h"
#include "sdk/sdk.h"
#include "type_attributes.h"
#include "window_documents.h"

namespace lm::fontstyler {

// The module's tool data: a zero-filled host block kept as the type tool's
// toolData. Later panes and the Type dialog keep their fields here too.
struct TypeToolData {
  void* typeDialogWindow;       // the Type dialog's palette window, 0 before
  ProcHandle styleUndoProc;     // made on first use
  SharedSlot tabBlockSlot;      // holds the shared ruler block of the selection
  int32_t typeDialogListening;  // 1 once the Type dialog listens to notifications
  int16_t currentTabKind;
  uint8_t rulerRefreshGuard;
  int32_t rulerSnapshotStyle;  // low half -3 at start, so that the first refresh differs
  int16_t paletteMode;         // 0 font controls, 1 style controls
  // The pane windows' documents (window_documents.h); null when it could not be had.
  WindowDocumentPair* windowDocumentTable;
};

// What lives as long as the module.
struct TypeModule {
  int16_t currentToolId = 0;
  // Null when the block could not be had at start: the operations that need
  // it are then left out.
  TypeToolData* data = nullptr;
  bool savingPalettes = false;
  MenuHandle tightenItem = nullptr;
  MenuHandle loosenItem = nullptr;
  uint32_t savedPaneFlags = 0;
  // The default record for new text (kept in preference block 'type' 1).
  TypeAttributes defaults = DefaultTypeAttributes();
  // The tab switch: reads copy the selection's ruler into the shared block.
  bool wantTabs = false;
  // Off while the Type dialog fills its style list itself.
  bool styleChoiceGuard = true;
  // The text ruler's selected marker (text_ruler.h).
  int32_t rulerSelected = 0;
  // What the ruler showed last (view -1: repaint on the next refresh).
  RulerSnapshot rulerShown;
};
TypeModule& Module();

// TM_INIT; false when the tool data could not be had (nothing is registered).
bool InitTypeTool(ToolParams& params);
void InitTypeToolDefaults();

// TM_MENU_COMMAND and TM_MENU_ENABLE.
int32_t RunTypeCommand(const MenuCommandRecord& record);
void EnableTypeCommand(const MenuCommandRecord& record);

// TM_MENU_HELP: the command's text in the status line, or field 3 cleared
// for a command without one.
void ShowTypeMenuHelp(int32_t command);

// TM_SAVE_PALETTES.
void SaveTypePalettes();

// Runs `change` inside one host undo group; a group that does not open
// skips it and is still closed with its status.
void InUndoGroup(const std::function<void()>& change);
// The same, the group named by the module's strings `undoText` and `redoText`.
void InUndoGroup(const std::function<void()>& change, int32_t undoText, int32_t redoText);
// Tightens (command 2) or loosens (3) the fine kerning as one undo step.
void FineKerningStep(int32_t command);

// Shows the one alert of a refused stored record.
void ReportRefusedRecord();

}  // namespace lm::fontstyler

// The Edit menu's own items: undo and redo of the document's history, and
// cut, copy and paste, which go to the tool (or the tool-event hook) that
// holds the selection the user works on.
#include "host/host.h"
#include "host/text.h"
#include "host/ui.h"
#include "host/ui_clipboard.h"
#include "host/undo.h"

namespace lm::host {

std::string Ui::ChooseEditMenuItem(const std::string& label, bool* own) {
  *own = true;
  Undo& undo = host_.undo();
  if (NamesMenuItem("Undo", label) || NamesMenuItem("Redo", label)) {
    const bool undoing = NamesMenuItem("Undo", label);
    // What is typed in a text belongs to the document before its change is undone.
    host_.text().EndEdit();
    if (undoing ? !undo.CanUndo() : !undo.CanRedo())
      return "there is nothing to " + std::string(undoing ? "undo" : "redo");
    const int32_t status = undoing ? undo.UndoStep() : undo.RedoStep();
    return status == 0 ? ""
                       : "the " + std::string(undoing ? "undo" : "redo") + " failed (" + std::to_string(status) + ")";
  }
  const bool cut = NamesMenuItem("Cut", label);
  if (cut || NamesMenuItem("Copy", label)) {
    if (!clipboards_.CanCopy()) return "the menu \"Edit\" has no enabled item \"" + label + "\": nothing is selected";
    return clipboards_.Copy(cut) != 0 ? "" : "nothing took the " + std::string(cut ? "cut" : "copy");
  }
  if (NamesMenuItem("Paste", label)) {
    if (!clipboards_.CanPaste()) return "the menu \"Edit\" has no enabled item \"Paste\": nothing to paste";
    return clipboards_.Paste() != 0 ? "" : "nothing took the paste";
  }
  *own = false;
  return "";
}

}  // namespace lm::host

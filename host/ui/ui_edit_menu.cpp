// The Edit menu's own items: undo and redo of the document's history, and
// cut, copy and paste, which go to the tool (or the tool-event hook) that
// holds the selection the user works on.
#include <algorithm>

#include "host/documents.h"
#include "host/host.h"
#include "host/object_commands.h"
#include "host/text.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_clipboard.h"
#include "host/undo.h"
#include "host/unlinked_query.h"
#include "sdk/path_records.h"
#include "sdk/slice_records.h"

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
  if (NamesMenuItem("Clear", label) || NamesMenuItem("Duplicate", label)) {
    const bool clear = NamesMenuItem("Clear", label);
    host_.text().EndEdit();
    const Document* document = host_.documents().current();
    if (document == nullptr || document->selection.empty())
      return "the menu \"Edit\" has no enabled item \"" + label + "\": nothing is selected";
    const int32_t status = clear ? ClearSelection() : DuplicateSelection(0, 0);
    return status == 0 ? "" : "the " + std::string(clear ? "clear" : "duplicate") + " was refused";
  }
  if (NamesMenuItem("Select All", label)) {
    // A running hook hears it first, and may take it.
    if (!hooks_.empty() && SendHookEvent(TM_HOOK_SELECT_ALL, nullptr) != 0) return "";
    // The current tool may select every item of its own kind instead (the
    // slices of the page).
    if (PaletteTool* tool = currentTool_; tool != nullptr && tool->proc != nullptr) {
      Tools::CallerScope scope(host_.tools(), tool->data.ownerTool);
      if (tool->proc(tool, TM_TOOL_SELECT_ALL, nullptr) != 0) return "";
    }
    return SelectAllOnPage();
  }
  *own = false;
  return "";
}

namespace {

// Arrange > Cut Along Top Object: the knife's owner cuts the other selected
// objects along the outline of the selected object that lies on top of them,
// one undo step.
std::string CutAlongTopObject(Host& host) {
  constexpr const char* kItem = "the menu \"Arrange\" has no enabled item \"Cut Along Top Object\": ";
  Documents& documents = host.documents();
  const Document* document = documents.current();
  if (document == nullptr || document->selection.size() < 2) return kItem + std::string("select two objects or more");
  const int16_t knife = host.tools().Find(kKnifeToolCode);
  if (knife < 0) return kItem + std::string("no module cuts objects");
  // The last of the selection in the stacking order of its layer.
  ObjectRef top = kNoObject;
  size_t topIndex = 0;
  for (ObjectRef ref : document->selection) {
    const DrawingObject* object = documents.FindObject(ref);
    const Layer* layer = object != nullptr ? documents.LayerOf(*object) : nullptr;
    if (layer == nullptr) continue;
    const size_t index = size_t(std::find(layer->objects.begin(), layer->objects.end(), ref) - layer->objects.begin());
    if (top == kNoObject || index >= topIndex) top = ref, topIndex = index;
  }
  if (top == kNoObject) return kItem + std::string("the selection is not on a layer");
  // The pieces of a cut object would leave the links it takes part in.
  for (ObjectRef ref : document->selection) {
    if (ref != top && !TakesPartInNoLink(host, ref))
      return "the objects could not be cut: a selected object is linked to another (a smart line or a text along it)";
  }
  Undo& undo = host.undo();
  undo.BeginGroup();
  undo.SetTexts("Undo Cut Along", "Redo Cut Along");
  KnifeCutAlongRecord request{top, 0};
  host.tools().Send(knife, TM_KNIFE_CUT_ALONG, &request);
  undo.EndGroup(request.status);
  return request.status == 0 ? "" : "the objects could not be cut (" + std::to_string(request.status) + ")";
}

}  // namespace

std::string Ui::ChooseArrangeMenuItem(const std::string& label, bool* own) {
  if (NamesMenuItem("Cut Along Top Object", label)) {
    *own = true;
    host_.text().EndEdit();
    return CutAlongTopObject(host_);
  }
  const bool unlock = NamesMenuItem("Unlock", label);
  if (unlock || NamesMenuItem("Lock", label)) {
    *own = true;
    host_.text().EndEdit();
    const Document* document = host_.documents().current();
    if (document == nullptr || document->selection.empty())
      return "the menu \"Arrange\" has no enabled item \"" + label + "\": nothing is selected";
    const int32_t status = unlock ? host_.procs().UnlockSelectedObjects(0) : host_.procs().LockSelectedObjects(0);
    return status == 0 ? "" : "the objects could not be " + std::string(unlock ? "unlocked" : "locked");
  }
  if (NamesMenuItem("Ungroup", label)) {
    *own = true;
    host_.text().EndEdit();
    return UngroupSelection() == 0 ? "" : "the menu \"Arrange\" has no enabled item \"Ungroup\": no group is selected";
  }
  *own = NamesMenuItem("Group", label);
  if (!*own) return "";
  host_.text().EndEdit();
  const Document* document = host_.documents().current();
  if (document == nullptr || document->selection.size() < 2)
    return "the menu \"Arrange\" has no enabled item \"Group\": fewer than two objects are selected";
  return GroupSelection() == 0 ? "" : "the objects cannot be grouped (they are not all on one layer, or locked)";
}

// Every object the user can reach on the page shown: on its visible,
// unlocked layers.
std::string Ui::SelectAllOnPage() {
  Documents& documents = host_.documents();
  Document* document = documents.current();
  const Page* page = document != nullptr ? documents.FindPage(document->currentPage) : nullptr;
  if (page == nullptr) return "no page to select on";
  host_.text().EndEdit();
  documents.ClearSelection();
  for (LayerRef ref : page->layers) {
    const Layer* layer = documents.FindLayer(ref);
    if (layer == nullptr || (layer->flags & kLayerLocked) != 0) continue;
    const auto shown = std::find_if(layer->instances.begin(), layer->instances.end(),
                                    [&](const LayerInstance& instance) { return instance.page == page->ref; });
    if (shown == layer->instances.end() || (shown->flags & kLayerVisible) == 0) continue;
    for (ObjectRef object : std::vector<ObjectRef>(layer->objects)) documents.Select(object);
  }
  return "";
}

}  // namespace lm::host

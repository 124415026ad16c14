#include "url_palette.h"

#include <cstring>
#include <string>

#include "linkmarks_ids.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "url_suite.h"
#include "url_table.h"

namespace lm::linkmarks {
namespace {

SelectionService& Selection() { return *ModuleHostGlobals->hostServices->selection; }
UndoService& UrlPaletteUndo() { return *ModuleHostGlobals->hostServices->undo; }
UrlToolData* ToolData() { return static_cast<UrlToolData*>(Host().GetToolDataBlock(ModuleToolId)); }

constexpr uint32_t kMaxUrl = 255;

DialogWindow* OpenWindow() { return Host().FindPalette(kOwner, kUrlPaletteId); }

// Word 2 of the tool data says whether the palette is open (1) or not (0):
// the window itself is found again through the host.
void MarkOpen(bool open) {
  if (UrlToolData* data = ToolData()) data->paletteWindow = open ? 1 : 0;
}

std::string ObjectUrl(ObjectRef object) {
  int32_t number = 0;
  SuiteGetObjectUrlIndex(object, &number);
  const char* text = number != 0 ? UrlEntryText(CurrentUrlTable(), number) : nullptr;
  return text != nullptr ? text : "";
}

void RefreshField(DialogWindow* window);

void SetUp(DialogWindow* window) {
  EditItemSetup field{};
  field.kind = 1;
  field.itemId = int16_t(kUrlFieldItem);
  Host().InitEditItem(window, &field);
  Host().InitPushButtonItem(window, kAssignItem);
  RefreshField(window);
}

// The URL typed into the field, given to each selected object in an undo
// step of its own: an entry of the document's table holding that text
// (made by the first object when there is none).
int32_t Assign(DialogWindow* window) {
  char text[kMaxUrl + 1] = {};
  Host().GetDialogItemText(window, kUrlFieldItem, text, sizeof text);
  const int32_t count = Selection().GetSelectionCount();
  if (text[0] == 0) return 0;
  int32_t result = 0;
  for (int32_t i = 1; i <= count; ++i) {
    const ObjectRef object = Selection().GetSelectedObject(i);
    int32_t status = UrlPaletteUndo().BeginUndoGroup();
    if (status == 0) {
      int32_t number = FindUrlEntry(CurrentUrlTable(), text);
      if (number == 0) status = SuiteNewUrlEntry(&number, text);
      if (status == 0) status = SuiteSetObjectUrlIndex(object, number);
      if (status == 0) {
        status = UrlPaletteUndo().SetUndoText(ToolString().FromResource(kStrUndoAssignUrl).Text(),
                                              ToolString().FromResource(kStrUndoAssignUrl + 1).Text());
      }
      status = UrlPaletteUndo().EndUndoGroup(status);
    }
    // Each object's failure is its own; the others still get the URL.
    if (status != 0) result = status;
  }
  return result;
}

}  // namespace

DialogWindow* OpenUrlPalette(int16_t left, int16_t top) {
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kUrlPaletteId;
  record.dialog.proc = Guarded<&UrlPaletteProc>;
  const std::string title = ToolString().FromResource(kStrUrlPaletteTitle).Text();
  std::strncpy(record.dialog.title, title.c_str(), sizeof record.dialog.title - 1);
  record.owner = kOwner;
  record.stateId = kUrlPaletteId;
  return Host().OpenPaletteDialog(&record, left, top);
}

void RefreshUrlField() {
  if (DialogWindow* window = OpenWindow()) RefreshField(window);
}

namespace {

void RefreshField(DialogWindow* window) {
  const int32_t count = Selection().GetSelectionCount();
  std::string shown;
  if (count >= 1) {
    // Several objects show their URL when they share one.
    shown = ObjectUrl(Selection().GetSelectedObject(1));
    for (int32_t i = 2; i <= count; ++i) {
      if (ObjectUrl(Selection().GetSelectedObject(i)) != shown) shown.clear();
    }
    Host().EnableDialogItem(window, kAssignItem);
  } else {
    Host().DisableDialogItem(window, kAssignItem);
  }
  Host().SetDialogItemText(window, kUrlFieldItem, shown.c_str());
}

}  // namespace

namespace {

const DialogEvents kUrlPaletteEvents = DialogEvents{}
                                           .On<TM_DIALOG_INIT>([] {
                                             MarkOpen(true);
                                             return 1;
                                           })
                                           .On<TM_DIALOG_OPENED>([](DialogWindow* window, int32_t) {
                                             SetUp(window);
                                             return 1;
                                           })
                                           .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* window, int32_t item) {
                                             if (item == kAssignItem) {
                                               Assign(window);
                                               RefreshField(window);
                                               return 1;
                                             }
                                             return item == kUrlFieldItem ? 1 : 0;
                                           })
                                           .On<TM_DIALOG_CLOSING>([] {
                                             MarkOpen(false);
                                             return 1;
                                           });

}  // namespace

int32_t UrlPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kUrlPaletteEvents.Dispatch(code, extra, 0, window, item);
}

}  // namespace lm::linkmarks

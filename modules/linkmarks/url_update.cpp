#include "url_update.h"

#include <cstring>

#include "extension_table.h"
#include "link_records.h"
#include "linkmarks_ids.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "text_links.h"
#include "url_assignment.h"
#include "url_grid.h"
#include "url_palette.h"
#include "url_table.h"
#include "url_text.h"

namespace lm::linkmarks {
namespace {

constexpr int16_t kUpdateDialogId = 3046;
constexpr int32_t kUpdateOldItem = 3040, kUpdateNewItem = 3041, kUpdateCancel = 3044, kUpdateOk = 3045;

struct UpdateDialogData {
  int16_t result;
  std::string newUrl;
  std::string oldUrl;
};

int32_t InitUpdateDialog(UpdateDialogData& data, DialogWindow* dialog, int32_t) {
  EditItemSetup setup{};
  setup.kind = kEditKindText;
  setup.itemId = int16_t(kUpdateNewItem);
  Host().InitEditItem(dialog, &setup);
  Host().SetDialogItemText(dialog, kUpdateOldItem, data.oldUrl.c_str());
  Host().SetDialogItemText(dialog, kUpdateNewItem, data.newUrl.c_str());
  return 1;
}

int32_t UpdateItemHit(UpdateDialogData& data, DialogWindow* dialog, int32_t item) {
  if (item == kUpdateCancel) {
    data.result = int16_t(kUpdateCancel);
    Host().CloseDialog(dialog, 0);
    return 0;
  }
  if (item != kUpdateOk) return 0;
  // The field takes no more than a URL may hold.
  char text[kMaxLinkText] = {};
  Host().GetDialogItemText(dialog, kUpdateNewItem, text, sizeof text);
  data.newUrl.assign(text, strnlen(text, kMaxFieldUrl));
  data.result = int16_t(kUpdateOk);
  Host().CloseDialog(dialog, 1);
  return 1;
}

const DialogTable<UpdateDialogData> kUpdateEvents =
    DialogTable<UpdateDialogData>{}.On<TM_DIALOG_INIT>(&InitUpdateDialog).On<TM_DIALOG_ITEM_HIT>(&UpdateItemHit);

int32_t UpdateDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kUpdateEvents.Dispatch(window, item, code, extra);
}

}  // namespace

void UpdateGridUrl(DialogWindow* palette, const std::string& old) {
  // Links to the document's own pages are not updated here.
  if (HasNoColon(old.c_str()) != 0 && IsPageFileName(old.c_str()) != 0) return;
  UpdateDialogData data{0, old, old};
  DialogRecord dialog = ModuleDialogRecord(kUpdateDialogId, Guarded<&UpdateDialogProc>, &data,
                                           ToolString().FromResource(kStrUpdateUrlTitle).Text());
  dialog.flags[0] = 1;
  Host().RunModalDialog(&dialog);
  if (data.result != kUpdateOk) return;
  int32_t status = 0;
  const UrlTable table = CurrentUrlTable();
  const int32_t entry = FindUrlEntry(table, old.c_str());
  if (entry != 0) {
    // An entry whose text cannot grow keeps its old text.
    status = ResizeUrlText(table, entry, uint32_t(data.newUrl.size() + 1));
    if (status == 0) std::memcpy(UsedEntry(table, entry)->text, data.newUrl.c_str(), data.newUrl.size() + 1);
  }
  // Every record carrying the URL: plain links and those that also hold a
  // run's picture, comments or link style.
  bool records = false;
  const int32_t count = CountExtensionRecords();
  for (int32_t n = 1; n <= count; ++n) {
    if (ExtensionRecordText(n) != old) continue;
    records = true;
    const int32_t replaced = ReplaceExtensionRecordText(data.newUrl.c_str(), n);
    if (replaced != 0) status = replaced;
  }
  if (entry != 0 || records) {
    Host().SetDialogItemText(palette, kUrlFieldItem, data.newUrl.c_str());
    RefreshUrlField();
    RefreshUrlGrid(palette);
  }
  if (status != 0)
    Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kStrUpdateUrlOperation), ToolString(""));
}

}  // namespace lm::linkmarks

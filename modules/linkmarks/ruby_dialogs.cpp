// Dialogs 5000 (Make Ruby) and 5001 (Insert Wide Text): their fields set
// up from the dialog's data and read back into it on OK.
#include <cstring>

#include "ruby_text.h"
#include "sdk/fixed.h"
#include "sdk/host_globals.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "shell/dialog_table.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

constexpr int32_t kItemText = 3001, kItemRuby = 3003, kItemJustification = 3005, kItemBaseline = 3007, kItemSize = 3009,
                  kItemCancel = 3010, kItemOk = 3011, kItemFont = 3013;
constexpr int32_t kStrFirstJustification = 2069;  // "Left" ... "Full"

struct FieldRange {
  int32_t item;
  int32_t kind;
  int16_t decimals;
  double minimum, maximum;
};

void InitField(DialogWindow* window, const FieldRange& field) {
  EditItemSetup setup{};
  setup.itemId = int16_t(field.item);
  setup.kind = field.kind;
  setup.decimals = field.decimals;
  setup.minimum = DoubleToFixed(field.minimum);
  setup.maximum = DoubleToFixed(field.maximum);
  setup.step = kFixedOne;
  Host().InitEditItem(window, &setup);
}

// The font list, showing `fontName` when it names one.
void InitFontList(DialogWindow* window, const char* fontName) {
  MenuHandle menu = Host().NewMenu("RUBYFONTS", 0, 0);
  Host().ForEachFont(&AddFontToList, menu);
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kItemFont;
  Host().InitComboItem(window, kItemFont, &source);
  if (fontName[0] != '\0') Host().SetDialogItemText(window, kItemFont, fontName);
}

template <typename Data>
int32_t Cancel(Data& data, DialogWindow* window) {
  data.ok = 0;
  Host().CloseDialog(window, 0);
  return 0;
}

int32_t InitRubyDialog(RubyDialogData& data, DialogWindow* window, int32_t) {
  InitStringPopupItem(window, kItemJustification, kStrFirstJustification, 4);
  InitFontList(window, data.fontName);
  InitField(window, {kItemRuby, kEditKindText, 0, 0, 180});
  InitField(window, {kItemSize, kEditKindNumber, 0, 0, 180});
  InitField(window, {kItemBaseline, kEditKindNumber, 2, -180, 180});
  InitField(window, {kItemText, kEditKindText, 0, 0, 180});
  Host().SetDialogItemText(window, kItemText, data.text);
  if (data.ruby[0] != '\0') Host().SetDialogItemText(window, kItemRuby, data.ruby);
  Host().SetDialogItemValue(window, kItemSize, data.size);
  Host().SetDialogItemValue(window, kItemBaseline, data.baseline);
  Host().SetDialogItemValue(window, kItemJustification, data.justification);
  return 1;
}

int32_t RubyItemHit(RubyDialogData& data, DialogWindow* window, int32_t item) {
  if (item == kItemJustification) {
    data.justification = int32_t(Host().GetDialogItemValue(window, kItemJustification));
    return 1;
  }
  if (item == kItemCancel) return Cancel(data, window);
  if (item != kItemOk) return 0;
  Host().GetDialogItemText(window, kItemRuby, data.ruby, sizeof data.ruby);
  Host().GetDialogItemText(window, kItemText, data.text, sizeof data.text);
  data.ok = 1;
  data.baseline = Host().GetDialogItemValue(window, kItemBaseline);
  data.size = int32_t(Host().GetDialogItemValue(window, kItemSize));
  Host().GetDialogItemText(window, kItemFont, data.fontName, sizeof data.fontName);
  Host().CloseDialog(window, 0);
  return 1;
}

int32_t InitWideDialog(WideTextDialogData& data, DialogWindow* window, int32_t) {
  InitFontList(window, data.fontName);
  InitField(window, {kItemSize, kEditKindNumber, 0, 0, 180});
  if (data.text[0] != '\0') Host().SetDialogItemText(window, kItemText, data.text);
  Host().SetDialogItemValue(window, kItemSize, data.size);
  return 1;
}

int32_t WideItemHit(WideTextDialogData& data, DialogWindow* window, int32_t item) {
  if (item == kItemCancel) return Cancel(data, window);
  if (item != kItemOk) return 0;
  Host().GetDialogItemText(window, kItemText, data.text, sizeof data.text);
  data.ok = 1;
  data.size = int32_t(Host().GetDialogItemValue(window, kItemSize));
  Host().GetDialogItemText(window, kItemFont, data.fontName, sizeof data.fontName);
  Host().CloseDialog(window, 0);
  return 1;
}

const DialogTable<RubyDialogData> kRubyEvents =
    DialogTable<RubyDialogData>{}.On<TM_DIALOG_INIT>(&InitRubyDialog).On<TM_DIALOG_ITEM_HIT>(&RubyItemHit);
const DialogTable<WideTextDialogData> kWideEvents =
    DialogTable<WideTextDialogData>{}.On<TM_DIALOG_INIT>(&InitWideDialog).On<TM_DIALOG_ITEM_HIT>(&WideItemHit);

}  // namespace

int32_t MakeRubyDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kRubyEvents.Dispatch(window, item, code, extra);
}

int32_t WideTextDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kWideEvents.Dispatch(window, item, code, extra);
}

int32_t AddFontToList(const uint8_t* name, void* data) {
  if (name == nullptr || name[0] == 0) return 0;
  if (ModuleHostGlobals->doubleByteText != 0 && name[1] == '@') return 0;
  char text[256] = {};
  std::memcpy(text, name + 1, name[0]);
  Host().InsertItemIntoMenu(static_cast<MenuHandle>(data), Host().NewMenuItem(text, 0, 0), 0);
  return 0;
}

}  // namespace lm::linkmarks

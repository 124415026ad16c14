#include "envelope_dialog.h"

#include <cmath>

#include "platform/strings.h"
#include "sdk/dialog_template.h"
#include "sdk/messages.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::envelope {
namespace {

using Kind = DialogItemKind;
constexpr int32_t kOkItem = 1;
constexpr int32_t kCancelItem = 2;
constexpr int32_t kStrTitle = 21001;

struct Field {
  int16_t item;
  int32_t minimum, maximum;
};
// Rows and columns take any number: applying clamps them to 1..30.
constexpr Field kFields[] = {
    {kItemStyle, 1, 7}, {kItemRows, -999, 999}, {kItemColumns, -999, 999}, {kItemTemplate, 0, 999}};

constexpr DialogItemTemplate kItems[] = {
    {Kind::kText, 20, {10, 10, 26, 90}, "Style:"},      {Kind::kEdit, kItemStyle, {8, 95, 26, 160}, "1", 1},
    {Kind::kText, 21, {34, 10, 50, 90}, "Rows:"},       {Kind::kEdit, kItemRows, {32, 95, 50, 160}, "1", 1},
    {Kind::kText, 22, {58, 10, 74, 90}, "Columns:"},    {Kind::kEdit, kItemColumns, {56, 95, 74, 160}, "2", 2},
    {Kind::kText, 23, {82, 10, 98, 90}, "Template:"},   {Kind::kEdit, kItemTemplate, {80, 95, 98, 160}, "1", 1},
    {Kind::kButton, kOkItem, {110, 10, 130, 80}, "OK"}, {Kind::kButton, kCancelItem, {110, 90, 130, 160}, "Cancel"},
};
constexpr DialogTemplate kTemplate = {kSettingsDialog, "", 140, 170, ResourceList(kItems)};

int32_t Value(const EnvelopeSettings& s, int16_t item) {
  switch (item) {
    case kItemStyle: return s.style;
    case kItemRows: return s.rows;
    case kItemColumns: return s.columns;
    default: return s.templateNumber;
  }
}

void InitSettingsDialog(DialogWindow* window, int32_t, EnvelopeSettings& settings) {
  HostProcs& host = Host();
  for (const Field& field : kFields) {
    EditItemSetup setup{};
    setup.minimum = field.minimum << 16;
    setup.maximum = field.maximum << 16;
    setup.step = 1 << 16;
    setup.kind = 2;
    setup.itemId = field.item;
    host.InitEditItem(window, &setup);
    host.SetDialogItemValue(window, field.item, Value(settings, field.item));
  }
  host.InitPushButtonItem(window, kOkItem);
  host.InitPushButtonItem(window, kCancelItem);
}

int32_t SettingsItemHit(EnvelopeSettings& settings, DialogWindow* window, int32_t item) {
  if (item == kOkItem) {
    const auto read = [&](int16_t id) { return int32_t(std::lround(Host().GetDialogItemValue(window, id))); };
    settings = {read(kItemStyle), read(kItemTemplate), read(kItemRows), read(kItemColumns)};
    return 0;
  }
  return item == kCancelItem ? 0 : 1;
}

// A dialog without its settings takes no event.
const DialogTable<EnvelopeSettings> kSettingsDialogEvents =
    DialogTable<EnvelopeSettings>{}
        .On<TM_DIALOG_INIT>([](EnvelopeSettings& settings, DialogWindow* window, int32_t item) {
          InitSettingsDialog(window, item, settings);
          return 1;
        })
        .On<TM_DIALOG_CLOSING>([] { return 1; })
        .On<TM_DIALOG_ITEM_HIT>(&SettingsItemHit)
        .On<TM_DIALOG_ITEM_CHANGED>(&SettingsItemHit);

int32_t SettingsProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kSettingsDialogEvents.Dispatch(window, item, code, extra);
}

}  // namespace

const DialogTemplate& SettingsDialogTemplate() { return kTemplate; }

bool RunSettingsDialog(EnvelopeSettings& settings) {
  EnvelopeSettings working = settings;
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = kSettingsDialog;
  record.proc = Guarded<&SettingsProc>;
  record.data = &working;
  platform::LoadStringA(ModuleInstance, kStrTitle, record.title, 51);
  record.placement1 = 1;
  record.flags[0] = 1;
  if (Host().RunModalDialog(&record) == 0) return false;
  settings = working;
  return true;
}

}  // namespace lm::envelope

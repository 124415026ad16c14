#include "envelope_palette.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "envelope_action.h"
#include "envelope_apply.h"
#include "envelope_ids.h"
#include "envelope_templates.h"
#include "envelope_tool_data.h"
#include "palettekit/bitmaps.h"
#include "platform/gdi.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "style_pictures.h"
#include "template_store.h"

namespace lm::envelope {
namespace {

constexpr int32_t kStrPaletteTitle = 21001;
constexpr int32_t kStrFirstStyle = 21002;
constexpr int16_t kDefaultPlace = 100;
constexpr int16_t kRowHeight = 42, kRowWidth = 40;

using Kind = DialogItemKind;
constexpr DialogItemTemplate kItems[] = {
    // As tall as its chosen name needs in the dialog font.
    {Kind::kPopup, kItemStylePopup, ItemPlace(6, 4, 100, 18), "", 1},
    {Kind::kUserDrawn, kItemPicture, ItemPlace(6, 26, 60, 52), "-+1500"},
    {Kind::kText, kItemColumnsLabel, ItemPlace(70, 27, 44, 13), "Columns:"},
    {Kind::kEdit, kItemColumns, ItemPlace(116, 24, 24, 16), "-+1501", 2},
    {Kind::kText, kItemRowsLabel, ItemPlace(70, 45, 44, 13), "Rows:"},
    {Kind::kEdit, kItemRows, ItemPlace(116, 42, 24, 16), "-+1502", 1},
    {Kind::kDrawnList, kItemTemplates, ItemPlace(6, 26, 134, 52)},
    {Kind::kButton, kItemAcquire, ItemPlace(6, 84, 44, 14), "Acquire-+1503"},
    {Kind::kButton, kItemDelete, ItemPlace(54, 84, 44, 14), "Delete-+1504"},
    {Kind::kButton, kItemApply, ItemPlace(102, 84, 38, 14), "Apply"},
};
constexpr DialogTemplate kPalette = {kPaletteDialog, "Envelope", 146, 104, ResourceList(kItems)};

constexpr int16_t kPictureItems[] = {kItemPicture, kItemColumns, kItemRows, kItemColumnsLabel, kItemRowsLabel};
constexpr int16_t kTemplateItems[] = {kItemTemplates, kItemAcquire, kItemDelete};

EnvelopeSettings& Settings() { return ToolData()->settings; }

void Show(DialogWindow* window, int16_t item, bool shown) {
  if (shown)
    Host().ShowDialogItem(window, item);
  else
    Host().HideDialogItem(window, item);
}

void Enable(DialogWindow* window, int16_t item, bool enabled) {
  if (enabled)
    Host().EnableDialogItem(window, item);
  else
    Host().DisableDialogItem(window, item);
}

// Template shows its list; Warp its picture and grid; the others the picture.
void ShowStyleItems(DialogWindow* window, const EnvelopeSettings& settings) {
  const bool fromTemplate = settings.style == kEnvelopeTemplate;
  for (int16_t item : kTemplateItems) Show(window, item, fromTemplate);
  for (int16_t item : kPictureItems) {
    const bool grid = item != kItemPicture;
    Show(window, item, !fromTemplate && (!grid || settings.style == kEnvelopeWarp));
  }
  if (fromTemplate) Host().SetDialogItemValue(window, kItemTemplates, settings.templateNumber);
}

void SetUpItems(DialogWindow* window) {
  for (int16_t item : {kItemApply, kItemAcquire, kItemDelete}) Host().InitPushButtonItem(window, item);
  MenuHandle menu = Host().NewMenu("Enve", 0, 0);
  for (int32_t id = kStrFirstStyle; id < kStrFirstStyle + 7; ++id) {
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(ToolString().FromResource(id).Text(), 0, 0), 0);
  }
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kItemStylePopup;
  Host().InitPopupItem(window, kItemStylePopup, &source);
  for (int16_t item : {kItemColumns, kItemRows}) {
    EditItemSetup setup{};
    setup.minimum = 1 << 16;
    setup.maximum = kLargestGrid << 16;
    setup.step = 1 << 16;
    setup.kind = 2;
    setup.itemId = item;
    Host().InitEditItem(window, &setup);
  }
  Host().InitUserDrawnItem(window, kItemPicture);
  ListItemSetup list{};
  list.itemId = kItemTemplates;
  list.cellHeight = kRowHeight;
  list.cellWidth = kRowWidth;
  Host().InitListItem(window, &list);
}

void InitPalette(DialogWindow* window) {
  EnvelopeToolData* data = ToolData();
  if (data == nullptr) return;
  data->palette = window;
  SetUpItems(window);
  EnvelopeSettings& settings = data->settings;
  Host().SetDialogItemValue(window, kItemColumns, settings.columns);
  Host().SetDialogItemValue(window, kItemRows, settings.rows);
  Host().SetDialogItemValue(window, kItemStylePopup, settings.style);
  const int16_t count = TemplateCount();
  if (count != 0) {
    Host().SetListRowCount(window, kItemTemplates, count);
    if (settings.templateNumber <= 0 || settings.templateNumber > count) settings.templateNumber = 1;
  }
  ShowStyleItems(window, settings);
  UpdateEnvelopePalette(settings);
}

void Apply(DialogWindow*) {
  ToolString name;
  name.FromResource(kStrCommandName);
  if (Host().ConfirmCommand(name) == 0) return;
  EnvelopeSettings run = Settings();
  ApplyEnvelope(run);
  Settings() = run;
  PerformEnvelopeAction(run, kActionContextRecordOnly);
}

void Acquire(DialogWindow* window) {
  if (AcquireTemplate() == 0) return;
  const int16_t count = int16_t(TemplateCount() + 1);
  Host().SetListRowCount(window, kItemTemplates, count);
  SetTemplateCount(count);
  Host().InvalidateListRow(window, kItemTemplates, count);
  Host().UpdateDialogItem(window, kItemTemplates);
  UpdateEnvelopePalette(Settings());
}

void Delete(DialogWindow* window) {
  EnvelopeSettings& settings = Settings();
  const int16_t before = TemplateCount();
  if (settings.templateNumber <= 0 || settings.templateNumber > before) return;
  if (DeleteTemplateChecked(settings.templateNumber) == 0) return;
  const int16_t count = TemplateCount();
  Host().SetListRowCount(window, kItemTemplates, count);
  if (count < settings.templateNumber) settings.templateNumber = count;
  Host().SetDialogItemValue(window, kItemTemplates, settings.templateNumber);
  UpdateEnvelopePalette(settings);
  Host().InvalidateDialogItem(window, kItemTemplates);
  Host().UpdateDialogItem(window, kItemTemplates);
}

int32_t WholeValue(DialogWindow* window, int16_t item) {
  return int32_t(std::lround(Host().GetDialogItemValue(window, item)));
}

// A grid field takes 1 to 30; a value outside is put back within.
int32_t GridValue(DialogWindow* window, int16_t item) {
  const int32_t value = std::clamp(WholeValue(window, item), 1, kLargestGrid);
  if (value != WholeValue(window, item)) Host().SetDialogItemValue(window, item, value);
  return value;
}

void ItemHit(DialogWindow* window, int32_t item) {
  if (ToolData() == nullptr) return;
  EnvelopeSettings& settings = Settings();
  switch (item) {
    case kItemApply:
      if (Host().IsDialogItemEnabled(window, kItemApply) != 0) Apply(window);
      break;
    case kItemStylePopup:
      settings.style = WholeValue(window, kItemStylePopup);
      ShowStyleItems(window, settings);
      Host().InvalidateDialogItem(window, 0);
      Host().UpdateDialogItem(window, 0);
      UpdateEnvelopePalette(settings);
      break;
    case kItemColumns: settings.columns = GridValue(window, kItemColumns); break;
    case kItemRows: settings.rows = GridValue(window, kItemRows); break;
    case kItemAcquire:
      if (Host().IsDialogItemEnabled(window, kItemAcquire) != 0) Acquire(window);
      break;
    case kItemDelete:
      if (Host().IsDialogItemEnabled(window, kItemDelete) != 0) Delete(window);
      break;
    default: break;
  }
}

// The row's template fitted into the row inset by 4, filled black on white;
// a row without a readable template stays white.
void DrawTemplateRow(int32_t row, const ListRowDrawRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  if (dc == nullptr) return;
  const Rect16& r = draw.rect;
  const platform::RECT cell{r.left, r.top, r.right, r.bottom};
  platform::FillRect(dc, &cell, static_cast<platform::HBRUSH>(platform::GetStockObject(platform::WHITE_BRUSH)));
  if (row < 1 || row > TemplateCount()) return;
  const std::optional<EnvelopeTemplate> stored = ReadTemplate(row);
  if (!stored) return;
  double top = 1e300, left = 1e300, bottom = -1e300, right = -1e300;
  for (const FixedPoint& p : stored->points) {
    top = std::min(top, FixedToDouble(p.v));
    bottom = std::max(bottom, FixedToDouble(p.v));
    left = std::min(left, FixedToDouble(p.h));
    right = std::max(right, FixedToDouble(p.h));
  }
  const double width = std::max(right - left, 1e-9), height = std::max(bottom - top, 1e-9);
  const double x0 = r.left + 4, y0 = r.top + 4, w = r.right - r.left - 8, h = r.bottom - r.top - 8;
  // Each cubic side flattened into eight lines.
  std::vector<platform::POINT> outline;
  const std::vector<FixedPoint>& q = stored->points;
  for (size_t s = 0; s + 3 < q.size(); s += 4) {
    for (int step = 0; step < 8; ++step) {
      const double t = step / 8.0, a = (1 - t) * (1 - t) * (1 - t), b = 3 * t * (1 - t) * (1 - t),
                   c = 3 * t * t * (1 - t), d = t * t * t;
      const double v = a * FixedToDouble(q[s].v) + b * FixedToDouble(q[s + 1].v) + c * FixedToDouble(q[s + 2].v) +
                       d * FixedToDouble(q[s + 3].v);
      const double hh = a * FixedToDouble(q[s].h) + b * FixedToDouble(q[s + 1].h) + c * FixedToDouble(q[s + 2].h) +
                        d * FixedToDouble(q[s + 3].h);
      outline.push_back(
          {int32_t(std::lround(x0 + (hh - left) / width * w)), int32_t(std::lround(y0 + (v - top) / height * h))});
    }
  }
  platform::HGDIOBJ pen = platform::SelectObject(dc, platform::GetStockObject(platform::BLACK_PEN));
  platform::HGDIOBJ brush = platform::SelectObject(dc, platform::GetStockObject(platform::BLACK_BRUSH));
  platform::Polygon(dc, outline.data(), int(outline.size()));
  platform::SelectObject(dc, brush);
  platform::SelectObject(dc, pen);
}

// The style's picture on white; Template's stays white.
void DrawStylePicture(const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  const EnvelopeToolData* data = ToolData();
  if (dc == nullptr || data == nullptr) return;
  const platform::RECT rect{draw.rect.left, draw.rect.top, draw.rect.right, draw.rect.bottom};
  platform::FillRect(dc, &rect, static_cast<platform::HBRUSH>(platform::GetStockObject(platform::WHITE_BRUSH)));
  const int32_t style = data->settings.style;
  if (style < kEnvelopeWarp || style > kEnvelopeBezier) return;
  palettekit::DrawBitmapResourceInRect(dc, &rect, ModuleInstance, uint32_t(kFirstStylePicture + style - 2),
                                       platform::SRCCOPY);
}

void ClosePalette(DialogWindow* window) {
  Host().SaveWindowState(window, kEnvelopeOwner, kPaletteState, 0, 0, 0, 0, 0);
  EnvelopeToolData* data = ToolData();
  if (data == nullptr || data->palette == nullptr) return;
  data->palette = nullptr;
  SavePrefBlock(kEnvelopeOwner, kSettingsBlock, &data->settings, sizeof data->settings);
}

const DialogEvents kPaletteEvents =
    DialogEvents{}
        .On<TM_DIALOG_INIT>([](DialogWindow* window, int32_t) {
          InitPalette(window);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* window, int32_t item) {
          ItemHit(window, item);
          return 1;
        })
        .On<TM_DIALOG_ITEM_CHANGED>([](DialogWindow* window, int32_t item) {
          if (item == kItemColumns || item == kItemRows || item == kItemStylePopup) ItemHit(window, item);
          return 1;
        })
        .On<TM_DIALOG_DRAW_ITEM>([](DialogWindow*, int32_t item, DialogDrawItemRecord& draw) {
          if (item == kItemPicture) DrawStylePicture(draw);
          return 1;
        })
        .On<TM_DIALOG_LIST_SELECT>([](DialogWindow*, int32_t, ListRowRecord& row) {
          if (ToolData() != nullptr) Settings().templateNumber = int16_t(row.row);
          return 1;
        })
        .On<TM_DIALOG_DRAW_LIST_ROW>([](DialogWindow*, int32_t, ListRowDrawRecord& draw) {
          DrawTemplateRow(draw.row, draw);
          return 1;
        })
        .On<TM_DIALOG_CLOSING>([](DialogWindow* window, int32_t) {
          ClosePalette(window);
          return 1;
        })
        .On<TM_GET_PALETTE_INFO>([](DialogWindow* window, int32_t, PaletteInfoRecord& info) {
          Host().GetDialogItemText(window, 0, info.title, 100);
          info.owner = kEnvelopeOwner;
          info.id = 1;
          info.one = 1;
          return 1;
        });

int32_t EnvelopePaletteProc(DialogWindow* window, int32_t item, uint32_t event, void* extra) {
  return kPaletteEvents.Dispatch(event, extra, 0, window, item);
}

}  // namespace

const DialogTemplate& PaletteTemplate() { return kPalette; }

void ShowEnvelopePalette() {
  EnvelopeToolData* data = ToolData();
  if (data == nullptr) return;
  if (data->palette != nullptr) {
    Host().BringWindowToFront(data->palette);
    return;
  }
  WindowState saved{};
  saved.left = kDefaultPlace;
  saved.top = kDefaultPlace;
  Host().GetWindowState(kEnvelopeOwner, kPaletteState, &saved);
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kPaletteDialog;
  record.dialog.proc = Guarded<&EnvelopePaletteProc>;
  CopyFixedText(record.dialog.title, 30, ToolString().FromResource(kStrPaletteTitle).Text());
  record.dialog.placement1 = 1;
  record.owner = kEnvelopeOwner;
  record.stateId = kPaletteState;
  Host().OpenPaletteDialog(&record, int16_t(saved.left), int16_t(saved.top));
}

void RestoreEnvelopePalette() {
  WindowState saved{};
  saved.open = 1;
  if (Host().GetWindowState(kEnvelopeOwner, kPaletteState, &saved) != 0 && saved.open != 0) ShowEnvelopePalette();
}

void UpdateEnvelopePalette(const EnvelopeSettings& settings) {
  EnvelopeToolData* data = ToolData();
  if (data == nullptr || data->palette == nullptr) return;
  DialogWindow* window = data->palette;
  bool apply = false, acquire = false, remove = true;
  if (Host().CountSelectedObjects() == 1) {
    const ObjectRef object = Host().GetMemberObject(1, 0);
    data->currentObject = object;
    apply = CheckEnvelopeTarget(object, settings, false) != 0;
    acquire = IsEnvelopedObject(object);
  }
  const int16_t count = TemplateCount();
  // Without templates there is nothing to delete; Acquire stays possible, or
  // the list could never get its first template.
  if (settings.style == kEnvelopeTemplate && count == 0) {
    remove = false;
    Host().SetListRowCount(window, kItemTemplates, 0);
  }
  Enable(window, kItemApply, apply);
  Enable(window, kItemAcquire, acquire);
  Enable(window, kItemDelete, remove);
}

}  // namespace lm::envelope

#include "layer_dialogs.h"

#include <cstdio>
#include <cstring>

#include "dialog_fields.h"
#include "layer_passwords.h"
#include "layout_actions.h"
#include "layout_items.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/palette_menu.h"
#include "palette/palette_selection.h"
#include "palette/row_list.h"
#include "palettekit/pane_drawing.h"
#include "sdk/procs/layout_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int32_t kStatusOutOfMemory = -108;
constexpr int16_t kLabel = 300;
constexpr int16_t kName = 111;
constexpr int16_t kVisible = 203, kPrintable = 204, kLocked = 205, kColorOverride = 214, kGrayed = 215,
                  kWhiteFill = 216, kColor = 313;

struct LayerDialogPicture {
  int16_t item;
  int32_t bitmap;
};
constexpr LayerDialogPicture kPictures[] = {{206, 3001}, {207, 3003}, {208, 3002}, {209, 3006}, {213, 3004}};

// What one run of the dialog edits, and what it knows of the layer.
struct LayerDialog {
  LayerAttributes* record;
  LayerRef layer;  // the layer whose options these are; 0 for a new layer
  int32_t isGridLayer;
  int32_t isProtected;
};

}  // namespace

void SetCurrentPageLabel(DialogWindow* dialog) {
  DocumentService& document = *Services().document;
  const int32_t type = document.GetLayoutType();
  const int32_t kind = type == kLayoutSheets ? 0 : type == kLayoutSlides ? (document.IsAnimationDocument() ? 3 : 2) : 1;
  char name[kPageNameSize] = {};
  Pages().GetPageName(Pages().GetCurrentPage(), name, sizeof name);
  char label[kPageNameSize + 32];
  std::snprintf(label, sizeof label, "%s %s", static_cast<const char*>(ModuleText(kStrCurrentSheet + kind)), name);
  Host().SetDialogItemText(dialog, kLabel, label);
}

bool DrawLayerDialogPicture(int32_t item, const DialogDrawItemRecord& draw) {
  for (const LayerDialogPicture& picture : kPictures) {
    if (picture.item != item) continue;
    palettekit::DrawBitmapResourceCopy(static_cast<platform::HDC>(draw.target), draw.rect, picture.bitmap);
    return true;
  }
  return false;
}

namespace {

void InitLayerDialog(DialogWindow* dialog, const LayerDialog& run) {
  const LayerAttributes& record = *run.record;
  SetCurrentPageLabel(dialog);
  InitTextField(dialog, kName, kLayerPasswordMax, false);
  Host().SetDialogItemText(dialog, kName, record.name);
  InitTextField(dialog, kLayerPasswordField, kLayerPasswordMax, true);
  // The field starts empty: the host keeps no text to show.
  Host().SetDialogItemText(dialog, kLayerPasswordField, record.password);
  const std::pair<int16_t, int32_t> boxes[] = {{kVisible, record.visible},
                                               {kPrintable, record.printable},
                                               {kLocked, record.locked},
                                               {kLayerPasswordBox, record.hasPassword},
                                               {kColorOverride, record.colorOverride},
                                               {kGrayed, record.grayed},
                                               {kWhiteFill, record.whiteFill}};
  for (const auto& [item, value] : boxes) {
    Host().InitCheckBoxItem(dialog, item);
    Host().SetDialogItemValue(dialog, item, value != 0 ? 1.0 : 0.0);
  }
  for (const LayerDialogPicture& picture : kPictures) Host().InitUserDrawnItem(dialog, picture.item);
  Host().InitColorItem(dialog, kColor, &run.record->color);
  Host().InitPushButtonItem(dialog, 1);
  Host().InitPushButtonItem(dialog, 2);
  Host().DisableDialogItem(dialog, kVisible);
  if (run.isGridLayer != 0 || run.isProtected != 0) {
    for (const int16_t item : {kLayerPasswordBox, kLayerPasswordField, kLocked}) Host().DisableDialogItem(dialog, item);
    if (run.isProtected != 0) Host().DisableDialogItem(dialog, kPrintable);
  } else {
    EnableItem(dialog, kLayerPasswordBox, record.locked != 0);
    EnableItem(dialog, kLayerPasswordField, record.locked != 0 && record.hasPassword != 0);
  }
  EnableItem(dialog, kColor, record.colorOverride != 0);
  EnableItem(dialog, kWhiteFill, record.colorOverride != 0);
}

// OK: a typed password is confirmed; an untouched field of a layer that
// has a password keeps it. False keeps the dialog open.
bool AcceptLayerDialog(DialogWindow* dialog, LayerRef layer, LayerAttributes& record) {
  Host().GetDialogItemText(dialog, kLayerPasswordField, record.password, kLayerPasswordSize);
  bool keeps = false;
  if (record.password[0] == '\0' && layer != 0) {
    int32_t hasPassword = 0;
    char unused[kLayerPasswordSize] = {};
    keeps = Pages().GetLayerPassword(layer, &hasPassword, unused, sizeof unused) == 0 && hasPassword == 1;
  }
  const bool asks = record.hasPassword != 0 && record.locked != 0 && !keeps;
  if (asks && ConfirmNewPassword(dialog, record.password) == 0) return false;
  record.changed = 1;
  return true;
}

// An item pressed or changed: the record follows it; OK checks it first.
int32_t LayerItemChanged(LayerDialog& run, DialogWindow* dialog, int32_t item) {
  LayerAttributes& record = *run.record;
  const auto value = [&] { return Host().GetDialogItemValue(dialog, item) != 0.0 ? 1 : 0; };
  switch (item) {
    case 1:
      if (!AcceptLayerDialog(dialog, run.layer, record)) return 1;
      return 0;
    case 2: record.changed = 0; return 0;
    case kName: Host().GetDialogItemText(dialog, kName, record.name, sizeof record.name); break;
    case kLayerPasswordField: break;  // read once, at OK
    case kPrintable: record.printable = value(); break;
    case kVisible: record.visible = value(); break;
    case kGrayed: record.grayed = value(); break;
    case kWhiteFill: record.whiteFill = value(); break;
    case kLocked:
      record.locked = value();
      if (record.locked == 0) {
        Host().SetDialogItemValue(dialog, kLayerPasswordBox, 0.0);
        record.hasPassword = 0;
        Host().DisableDialogItem(dialog, kLayerPasswordField);
      }
      EnableItem(dialog, kLayerPasswordBox, record.locked != 0);
      break;
    case kLayerPasswordBox:
      record.hasPassword = uint8_t(value());
      EnableItem(dialog, kLayerPasswordField, record.hasPassword != 0 && record.locked != 0);
      break;
    case kColorOverride:
      record.colorOverride = value();
      EnableItem(dialog, kColor, record.colorOverride != 0);
      EnableItem(dialog, kWhiteFill, record.colorOverride != 0);
      break;
    case kColor: break;  // the item writes the record's colour itself
    default: return 0;
  }
  record.changed = 1;
  return 1;
}

const DialogTable<LayerDialog> kLayerDialogEvents =
    DialogTable<LayerDialog>{}
        .On<TM_DIALOG_INIT>([](LayerDialog& run, DialogWindow* dialog, int32_t) {
          InitLayerDialog(dialog, run);
          return 1;
        })
        .On<TM_DIALOG_DRAW_ITEM>(&DrawDialogPicture<LayerDialog>)
        .On<TM_DIALOG_ITEM_HIT>(&LayerItemChanged)
        .On<TM_DIALOG_CHANGED>(&LayerItemChanged);

int32_t LayerDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  return kLayerDialogEvents.Dispatch(dialog, item, code, extra);
}

uint8_t RunLayerDialog(int16_t dialogId, LayerDialog& run, int32_t title) {
  const uint8_t accepted = RunLayoutDialog(dialogId, &LayerDialogProc, &run, ModuleText(title));
  return accepted != 0 && run.record->changed != 0 ? 1 : 0;
}

int32_t FinishGroup(int32_t status, int32_t undoText, int32_t redoText) {
  if (status == 0) status = SetUndoTexts(ModuleText(undoText), ModuleText(redoText));
  return Services().undo->EndUndoGroup(status);
}

}  // namespace

void DefaultLayerName(char* out, int32_t size) {
  std::snprintf(out, size_t(size), "%s%d", static_cast<const char*>(ModuleText(kHostLayerWord)),
                CountOwnLayers(Pages().GetCurrentPage()) + 1);
}

int32_t NewLayer(const NewLayerRecord& record) {
  PageService& pages = Pages();
  int32_t status = Services().undo->BeginUndoGroup();
  if (status != 0) return status;
  const PageRef page = pages.GetCurrentPage();
  const LayerRef layer = pages.NewLayer(record.name);
  status = layer != 0 ? PlaceNewLayer(page, layer, pages.GetLayerCount(page) + 1) : kStatusOutOfMemory;
  if (status == 0) status = ApplyLayerAttributes(page, layer, record, false);
  if (status == 0) {
    Host().SendToolboxMessage(TM_HOOK_FINISH, nullptr);
    status = Services().selection->DeselectAll();
  }
  if (status == 0) status = pages.ActivateLayer(layer);
  if (status == 0) Services().document->RefreshAllViews();
  return FinishGroup(status, kStrUndoNewLayer, kStrRedoNewLayer);
}

int32_t ApplyLayerOptions(PageRef page, LayerRef layer, const LayerOptionsRecord& record, int32_t fromMasterLayerRow) {
  const int32_t status = Services().undo->BeginUndoGroup();
  if (status != 0) return status;
  return FinishGroup(ApplyLayerAttributes(page, layer, record, fromMasterLayerRow == 0), kStrUndoLayerOptions,
                     kStrRedoLayerOptions);
}

uint8_t ShowNewLayerDialog(NewLayerRecord* record) {
  LayerDialog run{record, 0, 0, 0};
  return RunLayerDialog(kNewLayerDialogId, run, kStrAddNewLayerTitle);
}

uint8_t ShowLayerOptionsDialog(LayerRef layer, LayerOptionsRecord* record) {
  LayerDialog run{record, layer, record->isGridLayer, record->isProtected};
  return RunLayerDialog(kLayerOptionsDialogId, run, kStrLayerOptionsTitle);
}

void NewLayerCommand(DialogWindow* palette) {
  Host().SendToolboxMessage(TM_HOOK_FINISH, nullptr);
  char defaultName[kLayoutLayerNameSize] = {};
  DefaultLayerName(defaultName, sizeof defaultName);
  NewLayerRecord record = DefaultNewLayerRecord(defaultName);
  if (ShowNewLayerDialog(&record) != 0) {
    const int32_t status = NewLayer(record);
    if (status == 0) {
      RecordAddLayer(record, std::strcmp(record.name, defaultName) == 0);
      if (palette != nullptr) {
        RefreshRowList(palette, 0);
        Host().UpdateDialogItem(palette, kPaletteListItem);
      }
      Services().status->RefreshStatus();
    } else {
      Host().ShowErrorAlert(int16_t(status), ModuleText(kStrAddNewLayerOperation), "");
    }
  }
  ForgetPassword(record.password, sizeof record.password);
}

void LayerOptionsCommand(DialogWindow* palette) {
  if (palette == nullptr || SelectionCount(palette) != 1) return;
  LayoutItem item{};
  GetSelectedItem(palette, 1, &item);
  LayerOptionsForItem(palette, item);
}

void LayerOptionsForItem(DialogWindow* palette, const LayoutItem& item) {
  if (palette == nullptr || !IsLayerItem(item) || item.contextPage != 0) return;
  if (AskLayerPassword(item.layer) == 0) return;
  Host().SendToolboxMessage(TM_HOOK_FINISH, nullptr);
  const PageRef page = Pages().GetCurrentPage();
  LayerOptionsRecord record = ReadLayerOptions(page, item.layer);
  if (ShowLayerOptionsDialog(item.layer, &record) != 0) {
    const int32_t status = ApplyLayerOptions(page, item.layer, record, 0);
    if (status == 0) {
      RecordLayerOptions(record);
      RefreshRowList(palette, 0);
      Host().UpdateDialogItem(palette, kPaletteListItem);
      Services().status->RefreshStatus();
    } else {
      Host().ShowErrorAlert(int16_t(status), ModuleText(kStrLayerOptionsOperation), "");
    }
  }
  ForgetPassword(record.password, sizeof record.password);
}

}  // namespace lm::sheetdeck

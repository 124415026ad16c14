#include "palette/palette_options.h"

#include "layout_ids.h"
#include "layout_text.h"
#include "layout_tool_data.h"
#include "palette/palette_menu.h"
#include "palette/palette_state.h"
#include "palette/row_cells.h"
#include "palettekit/pane_drawing.h"
#include "sdk/services/document_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// Each column the user may hide: its entry, its check box and picture.
struct OptionColumn {
  int32_t entry;
  int32_t itemId;
  int32_t box;
};
constexpr OptionColumn kOptionColumns[] = {
    {3, 104, 203}, {5, 340, 204}, {4, 330, 205}, {6, 350, 214}, {2, 590, 262}, {1, 597, 264},
};
constexpr int32_t kMasterBox = 262;
constexpr int32_t kFrameDurationBox = 264;

struct OptionPicture {
  int32_t item;
  int32_t bitmap;
};
constexpr OptionPicture kOptionPictures[] = {
    {206, 3001}, {207, 3003}, {208, 3002}, {209, 3006}, {213, 3004}, {590, 3007}, {597, 3008},
};

// The dialog's user data: the columns it shows and hides.
using OptionColumns = LayoutColumn[kColumnCount];

int32_t InitPaletteOptions(OptionColumns& columns, DialogWindow* dialog, int32_t) {
  for (const OptionColumn& column : kOptionColumns) {
    Host().InitCheckBoxItem(dialog, column.box);
    Host().SetDialogItemValue(dialog, column.box, columns[column.entry].shown);
  }
  for (const OptionPicture& picture : kOptionPictures) Host().InitUserDrawnItem(dialog, picture.item);
  Host().InitPushButtonItem(dialog, 1);
  Host().InitPushButtonItem(dialog, 2);
  DocumentService& document = *Services().document;
  const int32_t type = document.GetLayoutType();
  if (type == kLayoutSheets) Host().DisableDialogItem(dialog, kMasterBox);
  Host().DisableDialogItem(dialog, kFrameDurationBox);
  if (type == kLayoutSlides && document.IsAnimationDocument() != 0) Host().EnableDialogItem(dialog, kFrameDurationBox);
  return 1;
}

int32_t ColumnBoxHit(OptionColumns& columns, DialogWindow* dialog, int32_t item) {
  for (const OptionColumn& column : kOptionColumns) {
    if (column.box != item) continue;
    columns[column.entry].shown = int32_t(Host().GetDialogItemValue(dialog, item));
    return 1;
  }
  return 0;
}

int32_t DrawOptionPicture(OptionColumns&, DialogWindow*, int32_t item, const DialogDrawItemRecord& record) {
  for (const OptionPicture& picture : kOptionPictures) {
    if (picture.item != item) continue;
    palettekit::DrawBitmapResourceCopy(static_cast<platform::HDC>(record.target), record.rect, picture.bitmap);
    return 1;
  }
  return 0;
}

const DialogTable<OptionColumns> kPaletteOptionsEvents = DialogTable<OptionColumns>{}
                                                             .On<TM_DIALOG_INIT>(&InitPaletteOptions)
                                                             .On<TM_DIALOG_ITEM_HIT>(&ColumnBoxHit)
                                                             .On<TM_DIALOG_DRAW_ITEM>(&DrawOptionPicture);

int32_t PaletteOptionsProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  return kPaletteOptionsEvents.Dispatch(dialog, item, code, extra);
}

}  // namespace

void RunPaletteOptions(DialogWindow* palette) {
  const LayoutPaletteState* state = GetPaletteState(palette);
  if (state == nullptr) return;
  const int32_t toolId = state->toolId;
  LayoutColumn columns[kColumnCount];
  for (LayoutColumn& column : columns) column = {0, 0, 1};
  for (const OptionColumn& column : kOptionColumns) columns[column.entry].shown = IsColumnShown(column.itemId);
  if (RunLayoutDialog(kPaletteOptionsDialogId, &PaletteOptionsProc, columns, ModuleText(kStrPaletteOptionsTitle)) == 0)
    return;
  for (const OptionColumn& column : kOptionColumns) SetColumnShown(column.itemId, columns[column.entry].shown);
  SavePaletteOptions(palette, int16_t(toolId));
}

}  // namespace lm::sheetdeck

#include "palette/palette_window.h"

#include <cstring>
#include <string>
#include <utility>

#include "grid_guide_layers.h"
#include "layer_copies.h"
#include "layer_dialogs.h"
#include "layout_documents.h"
#include "layout_ids.h"
#include "layout_new_items.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "page_options.h"
#include "palette/delete_selection.h"
#include "palette/expansion_store.h"
#include "palette/layer_duplicates.h"
#include "palette/master_links.h"
#include "palette/merge_command.h"
#include "palette/new_buttons.h"
#include "palette/onion_skin.h"
#include "palette/palette_menu.h"
#include "palette/palette_options.h"
#include "palette/palette_selection.h"
#include "palette/palette_state.h"
#include "palette/row_cells.h"
#include "palette/row_clicks.h"
#include "palette/row_drag.h"
#include "palette/row_drawing.h"
#include "palette/row_list.h"
#include "palette/row_pictures.h"
#include "palettekit/pane_drawing.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/services/document_service.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr uint32_t kDialogMouseUp = 0x0A000032;
constexpr uint32_t kWindowMoved = 70;  // the window message of a move or a size change
constexpr int16_t kTrashMargin = 100;
// The item that takes drops for a new layer or page-level item; the
// template has none, a host may add it.
constexpr int32_t kItemNewRowTarget = 200;
constexpr int16_t kListRowHeight = 18;
constexpr int16_t kFirstCellWidth = 205;
// Rows are this much narrower than the list.
constexpr int32_t kRowInsetFromList = 11;

// The pictures of the headers and buttons.
enum HeaderPicture : int32_t {
  kHeaderPictureEye = 3001,
  kHeaderPictureLocked = 3002,
  kHeaderPicturePrintable = 3003,
  kHeaderPictureColorOverride = 3004,
  kHeaderPictureMaster = 3007,
  kHeaderPictureFrameDuration = 3008,
  kHeaderPictureNewPage = 3020,
  kHeaderPictureNewLayer = 3021,
  kHeaderPictureOnionSkin = 3022,
  kHeaderPictureSearch = 3023,
};

constexpr int32_t kUserDrawnItems[] = {
    kItemFrameDurationHeader, kItemMasterHeader,        kItemEyeHeader, kItemLockedHeader,
    kItemPrintableHeader,     kItemColorOverrideHeader, kItemNewPage,   kItemNewLayer,
    kItemOnionSkin,           kItemSearchPicture,       kItemTrash};
constexpr int32_t kPaletteOnlyItems[] = {kItemNewPage,     kItemNewLayer,      kItemOnionSkin,  kItemTrash,
                                         kItemPaletteMenu, kItemSearchPicture, kItemSearchField};

bool IsPictureButton(int32_t item) { return item == kItemNewPage || item == kItemNewLayer || item == kItemOnionSkin; }

uint32_t* ButtonState(LayoutPaletteState& state, int32_t item) {
  if (item == kItemNewPage) return &state.newPageButtonState;
  if (item == kItemNewLayer) return &state.newLayerButtonState;
  if (item == kItemOnionSkin) return &state.onionSkinButtonState;
  return nullptr;
}

void Redraw(DialogWindow* dialog, int32_t item) {
  Host().InvalidateDialogItem(dialog, item);
  Host().UpdateDialogItem(dialog, item);
}

void SetButtonState(DialogWindow* dialog, int32_t item, uint32_t value) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  if (uint32_t* button = ButtonState(*state, item)) *button = value;
  Redraw(dialog, item);
}

bool IsAnimationDocument() {
  return Host().HasActiveDocument() != 0 && Services().document->IsAnimationDocument() != 0;
}

int32_t ChooserTitle(const uint32_t* userData) {
  if (userData == nullptr) return kStrDocumentLayoutTitle;
  const uint32_t kinds = userData[0];
  if ((kinds & 4) != 0) return kStrSelectObjects;
  if ((kinds & 2) != 0) return kStrSelectLayers;
  if ((kinds & 1) == 0) return kStrSelectObjects;
  switch (Services().document->GetLayoutType()) {
    case kLayoutSheets: return kStrSelectSheets;
    case kLayoutPages: return kStrSelectPages;
    case kLayoutSlides: return IsAnimationDocument() ? kStrSelectFrames : kStrSelectSlides;
    default: return kStrDocumentLayoutTitle;
  }
}

// The rows follow the window's width: a row is as wide as the list less
// its inset.
void CheckListWidth(DialogWindow* dialog) {
  Rect16 list{};
  Host().GetDialogItemRect(dialog, kPaletteListItem, &list);
  const int32_t top = Host().GetListTopRow(dialog, kPaletteListItem);
  Rect16 row{};
  if (top > 0) Host().GetListRowRect(dialog, kPaletteListItem, top, &row);
  const int32_t wanted = list.right - list.left - kRowInsetFromList;
  if (top == 0 || row.right - row.left != wanted)
    Host().SetListCellSize(dialog, kPaletteListItem, kListRowHeight, int16_t(wanted));
}

void RunSearch(DialogWindow* dialog) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  if (Host().GetTimeSeconds() - state->lastSearchTime > 0.0) {
    FindNextMatchingRow(dialog);
    if (LayoutPaletteState* after = GetPaletteState(dialog)) after->lastSearchTime = Host().GetTimeSeconds();
  }
}

// A picture button's press: followed while the button is held, the
// button's state showing whether the pointer is over it; the command runs
// when it is let go over the button it was pressed on and never left.
void TrackPictureButton(DialogWindow* dialog, int32_t item, const DialogMouseRecord& press);

// Options... by the first selected row: a layer's or a page-level item's.
void OptionsCommand(DialogWindow* dialog) {
  LayoutItem first{};
  GetSelectedItem(dialog, 1, &first);
  if (IsLayerItem(first)) LayerOptionsCommand(dialog);
  if (IsPageItem(first)) ShowPageOptions(dialog);
}

void RunNewButton(DialogWindow* dialog, int32_t item) {
  const bool page = item == kItemNewPage;
  if (page) {
    AddItemAtEnd();
  } else {
    AddLayerOnTop();
  }
  RefreshRowList(dialog, page ? 1 : 0);
  Host().InvalidateDialogItem(dialog, 0);
}

void ButtonReleased(DialogWindow* dialog, int32_t item) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  uint32_t* button = ButtonState(*state, item);
  if (button == nullptr) return;
  const uint32_t old = *button;
  SetButtonState(dialog, item, kButtonOver);
  // A press let go where it began adds a page or a layer, or opens the
  // onion skin's menu.
  if (old != kButtonHeld) return;
  if (item == kItemOnionSkin) {
    OnionSkinButtonClick(dialog);
  } else {
    RunNewButton(dialog, item);
  }
}

void TrackPictureButton(DialogWindow* dialog, int32_t item, const DialogMouseRecord& press) {
  SetButtonState(dialog, item, kButtonHeld);
  bool inside = true;
  while (Host().IsMouseButtonDown() != 0) {
    Point16 at{};
    Host().GetMousePoint(&at);
    Host().GlobalToItemPoint(dialog, item, &at);
    const bool now = PointInShortRect(press.rect, at.h, at.v);
    if (now == inside) continue;
    inside = now;
    SetButtonState(dialog, item, inside ? kButtonOver : kButtonUp);
  }
  ButtonReleased(dialog, item);
}

// A press in the list: the plus or minus box expands or collapses the row;
// anywhere else it presses the row. The picture cells answer with the
// palette's row pictures.
void ListPress(DialogWindow* dialog, const ListRowRecord& record) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  if (!IsRowItemLive(dialog, record.row)) {
    Host().MessageBeep(0);
    return;
  }
  const int16_t part = HitTestRowCells(dialog, record.row, record.point.h, record.point.v);
  const int16_t modifiers = int16_t(record.modifiers);
  if (part == kPartExpandBox) {
    ToggleRowExpansion(dialog, record.row, modifiers);
    return;
  }
  if (RowPictureClick(dialog, record, part)) return;
  PressRow(dialog, record.row, modifiers);
}

void ListRelease(DialogWindow* dialog, int32_t row) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->syncSuspended == 0) return;
  ReleaseRow(dialog, row);
}

}  // namespace

int32_t InitLayoutPalette(DialogWindow* dialog) {
  int32_t status = InitPaletteState(dialog, uint32_t(Host().FindToolByCode(kLayoutOwner)));
  ListItemSetup list{};
  list.itemId = kPaletteListItem;
  list.rowProc = &LayoutPaletteProc;
  list.style = 0x400;
  list.cellHeight = kListRowHeight;
  list.cellWidth = kFirstCellWidth;
  Host().InitListItem(dialog, &list);
  EditItemSetup field{};
  field.itemId = int16_t(kItemSearchField);
  field.kind = kEditKindText;
  Host().InitEditItem(dialog, &field);
  for (int32_t item : kUserDrawnItems) Host().InitUserDrawnItem(dialog, item);
  if (status == 0) {
    MenuHandle menu = Host().LoadMenuResource(ModuleInstance, kPaletteMenuId, kLayoutOwner);
    if (menu == nullptr) {
      status = kResultOutOfMemory;
    } else {
      ItemSource source{};
      source.menu = menu;
      source.ownsMenu = 1;
      source.itemId = kItemPaletteMenu;
      Host().InitPopupItem(dialog, kItemPaletteMenu, &source);
    }
  }
  Host().ListenForMessageInWindow(dialog, TM_NOTIFY_IDLE);
  Host().ListenForMessageInWindow(dialog, TM_NOTIFY_SELECTION_CHANGED);
  const LayoutPaletteState* state = GetPaletteState(dialog);
  const bool palette = state == nullptr || state->mode == kPaletteMode;
  if (palette) {
    Host().HideDialogItem(dialog, kItemSelect);
    Host().HideDialogItem(dialog, kItemCancel);
    Host().ListenForMessageInWindow(dialog, TM_NOTIFY_DOCUMENT_CHANGED);
    Host().ListenForMessageInWindow(dialog, TM_NOTIFY_LAYOUT_SETTLED);
  } else {
    for (int32_t item : kPaletteOnlyItems) Host().HideDialogItem(dialog, item);
  }
  Host().SetDialogItemText(dialog, 0,
                           ModuleText(ChooserTitle(static_cast<const uint32_t*>(Host().GetDialogUserData(dialog)))));
  CheckListWidth(dialog);
  OnLayoutDocumentChanged(dialog, nullptr);
  return status;
}

void OnLayoutDocumentChanged(DialogWindow* dialog, const DocumentRef* document) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->closed != 0) return;
  const bool palette = state->mode == kPaletteMode;
  DocumentService& documents = *Services().document;
  DocumentRef previous = 0;
  bool switched = false;
  if (palette) {
    ClearSelection(dialog);
    if (document != nullptr && documents.GetCurrentDocument(&previous) == 0 && previous != *document) {
      switched = documents.SetCurrentDocument(*document) == 0;
    }
  }
  // The palette keeps its rows' states in the document's store: a document
  // without one (none stored, or a damaged one refused) gets an empty one.
  if (palette && Host().HasActiveDocument() != 0) EnsureDocumentStore();
  RefreshRowList(dialog, 1);
  const bool active = Host().HasActiveDocument() != 0;
  const int32_t type = active ? documents.GetLayoutType() : 0;
  const bool animation = IsAnimationDocument();
  if (switched) documents.SetCurrentDocument(previous);
  for (int32_t header : {kItemMasterHeader, kItemFrameDurationHeader}) {
    if (IsColumnShown(header) != 0 && IsColumnApplicable(type, header)) {
      Host().ShowDialogItem(dialog, header);
    } else {
      Host().HideDialogItem(dialog, header);
    }
  }
  if (palette && type == kLayoutSlides && animation) {
    Host().ShowDialogItem(dialog, kItemOnionSkin);
  } else {
    Host().HideDialogItem(dialog, kItemOnionSkin);
  }
  if (LayoutPaletteState* after = GetPaletteState(dialog)) SavePaletteOptions(dialog, int16_t(after->toolId));
  Host().InvalidateDialogItem(dialog, kPaletteListItem);
}

uint8_t DrawPaletteItem(DialogWindow* dialog, int32_t item, const DialogDrawItemRecord& record) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return 0;
  auto* dc = static_cast<platform::HDC>(record.target);
  const int32_t type = Host().HasActiveDocument() != 0 ? Services().document->GetLayoutType() : 0;
  int32_t picture = 0;
  switch (item) {
    case kItemEyeHeader: picture = kHeaderPictureEye; break;
    case kItemLockedHeader: picture = kHeaderPictureLocked; break;
    case kItemPrintableHeader: picture = kHeaderPicturePrintable; break;
    case kItemColorOverrideHeader: picture = kHeaderPictureColorOverride; break;
    case kItemMasterHeader:
      if (type == kLayoutSheets) return 1;
      picture = kHeaderPictureMaster;
      break;
    case kItemFrameDurationHeader:
      if (type != kLayoutSlides) return 1;
      picture = kHeaderPictureFrameDuration;
      break;
    case kItemSearchPicture: picture = kHeaderPictureSearch; break;
    case kItemNewPage:
      palettekit::DrawFramedBitmap(dc, record.rect, kHeaderPictureNewPage, int32_t(state->newPageButtonState), 1);
      return 1;
    case kItemNewLayer:
      palettekit::DrawFramedBitmap(dc, record.rect, kHeaderPictureNewLayer, int32_t(state->newLayerButtonState), 1);
      return 1;
    case kItemOnionSkin:
      palettekit::DrawFramedBitmap(dc, record.rect, kHeaderPictureOnionSkin, int32_t(state->onionSkinButtonState), 1);
      return 1;
    case kItemTrash: DrawTrashItem(record.rect, state->trashEnabled != 0, state->trashHighlighted != 0, dc); return 1;
    default: return 0;
  }
  palettekit::DrawBitmapResourceCopy(dc, record.rect, picture);
  return 1;
}

int32_t FindNextMatchingRow(DialogWindow* dialog) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return 0;
  char text[kSearchTextSize] = {};
  Host().GetDialogItemText(dialog, kItemSearchField, text, kSearchFieldLimit);
  const bool focused = Host().GetDialogItemFocus(dialog) == kItemSearchField;
  if (std::strcmp(text, state->searchText) == 0 && !focused) return 0;
  SetSearchText(dialog, text);
  state = GetPaletteState(dialog);
  const int32_t count = state->rowCount;
  int32_t start = state->anchorRow + 1;
  if (state->anchorRow <= 0 || start > count) start = 1;
  if (start > count) return 0;
  int32_t found = 0;
  if (!SearchRows(dialog, text, start, true, &found) || found == 0) {
    Host().MessageBeep(0);
    return 0;
  }
  PressRow(dialog, found, 0);
  ReleaseRow(dialog, found);
  const int32_t top = Host().GetListTopRow(dialog, kPaletteListItem);
  Rect16 list{};
  Host().GetDialogItemRect(dialog, kPaletteListItem, &list);
  const int32_t shown = (list.bottom - list.top) / kListRowHeight;
  if (found < top || found >= top + shown) Host().ScrollToListRow(dialog, kPaletteListItem, found);
  return 0;
}

int32_t AcceptItemChoice(DialogWindow* dialog) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  auto* choice = static_cast<ItemChoiceRecord*>(Host().GetDialogUserData(dialog));
  if (state == nullptr || state->mode == kPaletteMode || choice == nullptr) return 0;
  MemBlock chosen = nullptr;
  const int32_t status = CopySelectedItems(dialog, &chosen);
  if (status == 0) choice->chosen = chosen;
  Host().CloseDialog(dialog, 1);
  choice->status = status;
  return status;
}

void CancelItemChoice(DialogWindow* dialog) {
  if (auto* choice = static_cast<ItemChoiceRecord*>(Host().GetDialogUserData(dialog))) {
    choice->chosen = nullptr;
    choice->status = 0;
  }
  Host().CloseDialog(dialog, 0);
}

namespace {

// Every event after the window's first reaches its state; the handlers are
// given it with the window and the item.
using PaletteEvents = ContextMessageTable<LayoutPaletteState&, DialogWindow*, int32_t>;

bool PaletteItemHit(LayoutPaletteState& state, DialogWindow* dialog, int32_t item) {
  if (item == kItemSelect) {
    AcceptItemChoice(dialog);
  } else if (item == kItemCancel) {
    CancelItemChoice(dialog);
  } else if (item == kItemSearchField) {
    RunSearch(dialog);
  } else if (item == kItemNewPage || item == kItemNewLayer) {
    if (state.mode == kPaletteMode) RunNewButton(dialog, item);
  } else if (item == kItemNewRowTarget) {
    if (state.mode == kPaletteMode) AddItemForSelection(dialog);
  } else {
    return false;
  }
  return true;
}

bool PointerCrossesButton(LayoutPaletteState&, DialogWindow* dialog, int32_t item, uint32_t code) {
  if (!IsPictureButton(item)) return false;
  SetButtonState(dialog, item, code == TM_DIALOG_MOUSE_ENTER ? kButtonOver : kButtonUp);
  return true;
}

// Rows dragged over the list: entering a row, moving over it, resting on it
// and letting go.
bool RowDragEvent(LayoutPaletteState&, DialogWindow* dialog, int32_t item, uint32_t code, const ListRowRecord& record) {
  if (item != kPaletteListItem) return false;
  if (code == TM_DIALOG_LIST_DRAG_ENTER) RowDragEnter(dialog, record);
  if (code == TM_DIALOG_LIST_DRAG_OVER) RowDragOver(dialog, record);
  if (code == TM_DIALOG_LIST_DRAG_TICK) AutoScrollTick(dialog, record);
  if (code == TM_DIALOG_LIST_DROP) RowDrop(dialog, record);
  return true;
}

bool DragLeaves(LayoutPaletteState&, DialogWindow* dialog, int32_t item) {
  if (item == kPaletteListItem) RowDragLeave(dialog);
  if (item == kItemTrash) TrashDragLeave(dialog);
  return item == kPaletteListItem || item == kItemTrash;
}

bool RowDoubleClick(LayoutPaletteState& state, DialogWindow* dialog, int32_t item, const ListRowRecord& record) {
  if (item != kPaletteListItem) return false;
  if (!IsRowItemLive(dialog, record.row)) return true;
  const int16_t part = HitTestRowCells(dialog, record.row, record.point.h, record.point.v);
  // A layer's name opens its options; the chooser only selects.
  if (part == kPartName && state.mode == kPaletteMode) {
    const LayoutItem row = GetRow(dialog, record.row).item;
    if (IsLayerItem(row)) LayerOptionsForItem(dialog, row);
    if (IsPageItem(row)) ShowPageOptions(dialog);
    return true;
  }
  RowPictureDoubleClick(dialog, record, part);
  return true;
}

bool PaletteMenuCommand(LayoutPaletteState&, DialogWindow* dialog, int32_t item,
                        const PaletteMenuCommandRecord& record) {
  if (item != kItemPaletteMenu) return false;
  const int32_t command = record.command;
  if (command == kMenuExpandAll) ExpandAllCommand(dialog);
  if (command == kMenuCollapseAll) CollapseSelected(dialog);
  if (command == kMenuMergeLayers) MergeLayersCommand(dialog);
  if (command == kMenuDisposeItem) DeleteSelectedItems(dialog);
  if (command == kMenuPaletteOptions) RunPaletteOptions(dialog);
  if (command == kMenuAddPageItem) NewItemCommand(dialog);
  if (command == kMenuAddLayer) NewLayerCommand(dialog);
  if (command == kMenuOptions) OptionsCommand(dialog);
  if (command == kMenuDuplicateLayer) DuplicateLayerCommand(dialog);
  if (command == kMenuShareLayer) ShareLayerCommand(dialog);
  if (command == kMenuAddGridLayer) NewGridLayerCommand(dialog);
  if (command == kMenuLinkMaster) LinkMasterCommand(dialog);
  if (command == kMenuUnlinkMaster) UnlinkMasterCommand(dialog);
  if (command == kMenuAddGuideLayer) NewGuideLayerCommand(dialog);
  if (command == kMenuUnshareLayer) {
    UnshareLayerCommand();
    RefreshRowList(dialog, 0);
    Host().InvalidateDialogItem(dialog, kPaletteListItem);
  }
  Host().UpdateDialogItem(dialog, kPaletteListItem);
  return command == kMenuExpandAll || command == kMenuCollapseAll || command == kMenuMergeLayers ||
         command == kMenuUnshareLayer || command == kMenuDisposeItem || command == kMenuPaletteOptions ||
         command == kMenuAddLayer || command == kMenuDuplicateLayer || command == kMenuShareLayer ||
         command == kMenuAddGridLayer || command == kMenuAddGuideLayer || command == kMenuLinkMaster ||
         command == kMenuUnlinkMaster;
}

// Moved or sized: the headers and the trash with room to its right are drawn
// again; the host's own handling runs too.
bool WindowMessage(LayoutPaletteState&, DialogWindow* dialog, int32_t item, const WindowMessageRecord& record) {
  if (item != 0 || record.message != kWindowMoved) return false;
  for (int32_t header : {kItemEyeHeader, kItemLockedHeader, kItemPrintableHeader, kItemColorOverrideHeader})
    Host().InvalidateDialogItem(dialog, header);
  Rect16 trash{};
  Host().GetDialogItemRect(dialog, kItemTrash, &trash);
  trash.right = int16_t(trash.right + kTrashMargin);
  Host().InvalidateDialogItemRect(dialog, 0, &trash);
  return false;
}

// The document's objects are taken on a row; drops on the trash come with
// dragging rows; elsewhere the query is answered.
bool DropQuery(LayoutPaletteState&, DialogWindow* dialog, int32_t item, PaletteDropQueryRecord& query) {
  if (item == kPaletteListItem) {
    const int32_t row = Host().GetListCellAtPoint(dialog, kPaletteListItem, query.point.h, query.point.v);
    if (row > 0 && ModuleHostGlobals->objectDragActive != 0) query.accept = 1;
    return true;
  }
  return !(item == kItemTrash || item == kItemNewRowTarget);
}

bool PaletteInfo(LayoutPaletteState&, DialogWindow* dialog, int32_t, PaletteInfoRecord& info) {
  Host().GetDialogItemText(dialog, 0, info.title, 100);
  info.owner = kLayoutOwner;
  info.id = kPaletteStateId;
  info.one = 1;
  return true;
}

bool Handled(LayoutPaletteState&, DialogWindow*, int32_t) { return true; }

const PaletteEvents kPaletteEvents =
    PaletteEvents{}
        .On<TM_DIALOG_OPENED>(&Handled)
        .On<TM_DIALOG_ADJUST_CURSOR>(&Handled)
        .On<TM_DIALOG_KEY_DOWN>(&Handled)
        .On<TM_NOTIFY_LAYOUT_SETTLED>(&Handled)
        .On<TM_DIALOG_ITEM_HIT>(&PaletteItemHit)
        .On<TM_DIALOG_DRAW_ITEM>(
            [](LayoutPaletteState&, DialogWindow* dialog, int32_t item, const DialogDrawItemRecord& record) {
              return DrawPaletteItem(dialog, item, record);
            })
        .On<TM_DIALOG_MOUSE_DOWN>(
            [](LayoutPaletteState&, DialogWindow* dialog, int32_t item, const DialogMouseRecord& record) {
              if (IsPictureButton(item)) TrackPictureButton(dialog, item, record);
              return true;
            })
        .On<TM_DIALOG_MOUSE_ENTER>(&PointerCrossesButton)
        .On<TM_DIALOG_MOUSE_LEAVE>(&PointerCrossesButton)
        .On<kDialogMouseUp>([](LayoutPaletteState&, DialogWindow* dialog, int32_t item) {
          if (IsPictureButton(item)) ButtonReleased(dialog, item);
          return true;
        })
        .On<TM_DIALOG_LIST_SELECT>(
            [](LayoutPaletteState&, DialogWindow* dialog, int32_t item, const ListRowRecord& record) {
              if (item != kPaletteListItem) return false;
              ListPress(dialog, record);
              return true;
            })
        .On<TM_DIALOG_LIST_MOUSE_UP>([](LayoutPaletteState&, DialogWindow* dialog, int32_t item, const int32_t& row) {
          if (item != kPaletteListItem) return false;
          ListRelease(dialog, row);
          return true;
        })
        .On<TM_DIALOG_LIST_DRAG_START>(
            [](LayoutPaletteState& state, DialogWindow* dialog, int32_t item, const ListDragRecord& record) {
              if (item != kPaletteListItem || state.mode != kPaletteMode) return int32_t(0);
              return StartRowDrag(dialog, record);
            })
        .On<TM_DIALOG_LIST_DRAG_ENTER>(&RowDragEvent)
        .On<TM_DIALOG_LIST_DRAG_OVER>(&RowDragEvent)
        .On<TM_DIALOG_LIST_DRAG_TICK>(&RowDragEvent)
        .On<TM_DIALOG_LIST_DROP>(&RowDragEvent)
        .On<TM_DIALOG_LIST_DRAG_LEAVE_ROW>(&Handled)
        .On<TM_DIALOG_DRAG_LEAVE>(&DragLeaves)
        .On<TM_DIALOG_DRAG_OVER_ITEM>([](LayoutPaletteState&, DialogWindow* dialog, int32_t item) {
          if (item != kItemTrash) return false;
          TrashDragEnter(dialog);
          return true;
        })
        .On<TM_DIALOG_DROP_ON_ITEM>([](LayoutPaletteState&, DialogWindow* dialog, int32_t item) {
          if (item != kItemTrash) return false;
          TrashDrop(dialog);
          return true;
        })
        .On<TM_DIALOG_LIST_DOUBLE_CLICK>(&RowDoubleClick)
        .On<TM_DIALOG_DRAW_LIST_ROW>(
            [](LayoutPaletteState&, DialogWindow* dialog, int32_t item, const ListRowDrawRecord& record) {
              if (item != kPaletteListItem) return false;
              DrawLayoutRow(dialog, &record);
              return true;
            })
        .On<TM_DIALOG_CLOSING>([](LayoutPaletteState&, DialogWindow* dialog, int32_t) {
          ClosePalette(dialog);
          return true;
        })
        .On<TM_DIALOG_POPUP_OPENING>(
            [](LayoutPaletteState&, DialogWindow* dialog, int32_t item, const PaletteMenuRecord& record) {
              if (item != kItemPaletteMenu) return false;
              UpdatePaletteMenu(dialog, record.menu);
              return true;
            })
        .On<TM_DIALOG_POPUP_COMMAND>(&PaletteMenuCommand)
        .On<TM_NOTIFY_IDLE>([](LayoutPaletteState& state, DialogWindow* dialog, int32_t) {
          if (Host().HasActiveDocument() == 0) return true;
          if (uint32_t(Pages().GetDocumentId(0)) != state.layoutStamp) RefreshRowList(dialog, 1);
          CheckListWidth(dialog);
          return true;
        })
        .On<TM_NOTIFY_SELECTION_CHANGED>([](LayoutPaletteState& state, DialogWindow* dialog, int32_t) {
          state.layoutStamp += 2;
          RefreshRowList(dialog, 0);
          return true;
        })
        .On<TM_NOTIFY_DOCUMENT_CHANGED>(
            [](LayoutPaletteState&, DialogWindow* dialog, int32_t, const DocumentRef& document) {
              OnLayoutDocumentChanged(dialog, &document);
              return true;
            })
        .On<TM_DIALOG_WINDOW_MESSAGE>(&WindowMessage)
        .On<TM_PALETTE_DROP_QUERY>(&DropQuery)
        .On<TM_GET_PALETTE_INFO>(&PaletteInfo);

}  // namespace

int32_t LayoutPaletteProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  if (code == TM_DIALOG_INIT) {
    InitLayoutPalette(dialog);
    return 1;
  }
  LayoutPaletteState* state = GetPaletteState(dialog);
  // Nothing reaches a window whose closing already freed its record.
  if (state == nullptr || state->closed != 0) return 0;
  return kPaletteEvents.Dispatch(code, extra, 0, *state, dialog, item);
}

}  // namespace lm::sheetdeck

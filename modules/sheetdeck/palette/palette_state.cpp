#include "palette/palette_state.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "layout_queries.h"
#include "palette/palette_selection.h"
#include "palettekit/tracker.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr size_t kRowsOffset =
    (sizeof(LayoutPaletteState) + alignof(LayoutRow) - 1) / alignof(LayoutRow) * alignof(LayoutRow);
// The host's list of the frames that onion skin walks.
constexpr int32_t kStateItemListFrames = kItemListFollowers;

template <typename T>
int32_t NewBlockOf(T** out, uint32_t size) {
  MemBlock block = nullptr;
  const int16_t status = Host().NewMemBlock(&block, size);
  *out = status == 0 ? static_cast<T*>(block) : nullptr;
  if (status == 0 && block == nullptr) return kResultOutOfMemory;
  return status;
}

template <typename T>
void FreeBlock(T** pointer) {
  MemBlock block = *pointer;
  palettekit::FreeAndClear(&block);
  *pointer = nullptr;
}

}  // namespace

uint32_t PaletteStateSize(int32_t rows) {
  return uint32_t(kRowsOffset + size_t(std::max(rows, 1)) * sizeof(LayoutRow));
}

LayoutRow* RowsOf(LayoutPaletteState* state) {
  return reinterpret_cast<LayoutRow*>(reinterpret_cast<std::byte*>(state) + kRowsOffset);
}

LayoutPaletteState* GetPaletteState(DialogWindow* dialog) {
  if (dialog == nullptr || Host().GetDialogPrivateDataSize(dialog) < PaletteStateSize(1)) return nullptr;
  return static_cast<LayoutPaletteState*>(Host().GetDialogPrivateData(dialog));
}

int32_t InitPaletteState(DialogWindow* dialog, uint32_t toolId) {
  if (dialog == nullptr || Host().SetDialogPrivateDataSize(dialog, PaletteStateSize(1)) == 0) return kResultOutOfMemory;
  auto* state = static_cast<LayoutPaletteState*>(Host().GetDialogPrivateData(dialog));
  if (state == nullptr) return kResultOutOfMemory;
  std::memset(static_cast<void*>(state), 0, PaletteStateSize(1));
  const auto* userData = static_cast<const uint32_t*>(Host().GetDialogUserData(dialog));
  state->mode = userData != nullptr ? userData[0] : kPaletteMode;
  state->toolId = toolId;
  state->dragRow = -1;
  state->newPageButtonState = state->newLayerButtonState = state->onionSkinButtonState = kButtonUp;
  state->trashEnabled = 1;
  state->clickPhase = kClickIdle;

  int32_t status = NewSelection(&state->selection);
  if (status == 0) {
    status = NewBlockOf(&state->columns, sizeof kDefaultWindowColumns);
    if (status == 0) std::memcpy(state->columns, kDefaultWindowColumns, sizeof kDefaultWindowColumns);
  }
  if (status == 0 && state->mode != kPaletteMode) {
    const LayoutToolData* data = ToolData();
    state->dialogExpansionStore =
        data != nullptr ? static_cast<LayoutExpansionList*>(data->moduleExpansionStore) : nullptr;
  }
  if (status == 0 && NewBlockOf(&state->clickTracker, sizeof(ClickTracker)) != 0) status = kResultOutOfMemory;
  if (state->clickTracker != nullptr) *state->clickTracker = {};
  return status;
}

void ReleasePaletteState(DialogWindow* dialog) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  DisposeSelection(&state->selection);
  FreeBlock(&state->columns);
  FreeBlock(&state->clickTracker);
  FreeBlock(&state->onionSkinFrames);
}

int32_t SetRowCount(DialogWindow* dialog, int32_t n) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return kResultRefused;
  const uint32_t wanted = PaletteStateSize(n);
  const uint32_t size = Host().GetDialogPrivateDataSize(dialog);
  if (int64_t(size) < int64_t(wanted)) {
    if (Host().SetDialogPrivateDataSize(dialog, wanted) == 0) return kResultOutOfMemory;
    auto* bytes = static_cast<std::byte*>(Host().GetDialogPrivateData(dialog));
    std::memset(bytes + size, 0, wanted - size);
  }
  GetPaletteState(dialog)->rowCount = std::max(n, 0);
  return 0;
}

LayoutRow GetRow(DialogWindow* dialog, int32_t n) {
  int32_t found = 0;
  const LayoutRow* row = GetRowPointer(dialog, n, &found);
  return row != nullptr ? *row : LayoutRow{};
}

void SetRow(DialogWindow* dialog, int32_t n, const LayoutRow& row) {
  int32_t found = 0;
  if (LayoutRow* at = GetRowPointer(dialog, n, &found)) *at = row;
}

LayoutRow* GetRowPointer(DialogWindow* dialog, int32_t n, int32_t* found) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  const bool inside = state != nullptr && n >= 1 && n <= state->rowCount;
  if (found != nullptr) *found = inside ? 1 : 0;
  return inside ? &RowsOf(state)[n - 1] : nullptr;
}

void SetRowStamp(DialogWindow* dialog, int32_t n, uint32_t stamp) {
  int32_t found = 0;
  if (LayoutRow* row = GetRowPointer(dialog, n, &found)) row->stamp = stamp;
}

void SetColumnShownInWindow(DialogWindow* dialog, int32_t itemId, int32_t shown) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->columns == nullptr) return;
  for (int32_t k = 0; k < kColumnCount; ++k) {
    if (state->columns[k].itemId == itemId) state->columns[k].shown = shown;
  }
}

void GetSearchText(DialogWindow* dialog, char (&out)[kSearchTextSize]) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) {
    std::memset(out, 0, sizeof out);
    return;
  }
  std::memcpy(out, state->searchText, sizeof out);
  out[kSearchTextSize - 1] = '\0';
}

void SetSearchText(DialogWindow* dialog, const char (&text)[kSearchTextSize]) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  std::memcpy(state->searchText, text, sizeof state->searchText);
  state->searchText[kSearchTextSize - 1] = '\0';
}

int32_t GetClickTrackerMode(DialogWindow* dialog) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  const int32_t mode = state != nullptr && state->clickTracker != nullptr ? state->clickTracker->mode : 0;
  return mode == 1 || mode == 2 ? mode : 3;
}

int32_t GetClickTrackerState(DialogWindow* dialog) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  return state != nullptr && state->clickTracker != nullptr ? state->clickTracker->state : 0;
}

int32_t FeedClickTracker(DialogWindow* dialog, uint32_t event, bool marked) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->clickTracker == nullptr) return kTrackIdle;
  ClickTracker& tracker = *state->clickTracker;
  const int32_t before = tracker.state;
  auto set = [&](int32_t next) { tracker.state = next; };
  auto reset = [&] { tracker = ClickTracker{}; };
  switch (before) {
    case kTrackIdle:
      if (event == TM_DIALOG_LIST_SELECT) {
        set(kTrackPressed);
      } else if (event == TM_DIALOG_LIST_DRAG_ENTER && ModuleHostGlobals->objectDragActive != 0) {
        tracker = {kTrackOverTarget, kTrackDocumentObjects};
      } else if (event == TM_DIALOG_LIST_DROP) {
        set(kTrackDropped);
      } else {
        reset();
      }
      break;
    case kTrackOverTarget:
    case kTrackOverNone:
      if (event == TM_DIALOG_DRAG_LEAVE) {
        if (tracker.mode == kTrackRows) {
          set(kTrackOutside);
        } else {
          reset();
        }
      } else if (event == TM_DIALOG_LIST_DRAG_ENTER) {
      } else if (event == TM_DIALOG_LIST_DRAG_OVER) {
        set(marked ? kTrackOverTarget : kTrackOverNone);
      } else if (event == TM_DIALOG_LIST_DROP && before == kTrackOverNone && tracker.mode == kTrackRows) {
        set(kTrackDropped);
      } else {
        reset();
      }
      break;
    case kTrackPressed:
      if (event == TM_DIALOG_LIST_DRAG_START) {
        tracker = {kTrackOverTarget, kTrackRows};
      } else {
        reset();
      }
      break;
    case kTrackOutside:
      if (event == TM_DIALOG_LIST_DRAG_ENTER || event == TM_DIALOG_LIST_DROP) {
        set(kTrackOverTarget);
      } else {
        reset();
      }
      break;
    default: reset(); break;
  }
  return before;
}

void SyncCurrentItem(DialogWindow* dialog) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  const PageRef page = Pages().GetCurrentPage();
  const LayerRef layer = Pages().GetCurrentLayer();
  LayoutItem& item = state->currentItem;
  if (item.page == 0) item.page = page;
  if (item.page != page) item = {page, 0, 0, 0};
  if (item.layer != 0 && item.layer != layer) {
    item.layer = layer;
    item.contextPage = 0;
  }
}

int32_t BuildOnionSkinFrames(DialogWindow* dialog) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return kResultRefused;
  // A list the last refresh left (the current page changed to the master
  // page in between) is freed, not dropped.
  FreeBlock(&state->onionSkinFrames);
  const PageRef page = Pages().GetCurrentPage();
  if (IsMasterPage(page)) return 0;
  int32_t mode = 0;
  int16_t before = 0, after = 0;
  Services().document->GetOnionSkinRange(&mode, &before, &after);
  int32_t index = 0;
  if (Pages().GetItemIndex(kStateItemListFrames, page, &index) == 0) return kResultRefused;
  const int32_t count = Pages().CountItems(kStateItemListFrames);
  const int32_t b = std::clamp<int32_t>(before, 0, index - 1);
  const int32_t a = std::clamp<int32_t>(after, 0, std::max(count - index, 0));
  if (a + b == 0) return 0;
  PageRef* frames = nullptr;
  if (const int32_t status = NewBlockOf(&frames, uint32_t(a + b) * sizeof(PageRef)); status != 0) return status;
  int32_t k = 0;
  for (int32_t i = index - b; i < index; ++i) frames[k++] = Pages().GetItem(kStateItemListFrames, i);
  for (int32_t i = index + 1; i <= index + a; ++i) frames[k++] = Pages().GetItem(kStateItemListFrames, i);
  GetPaletteState(dialog)->onionSkinFrames = frames;
  return 0;
}

void FreeOnionSkinFrames(DialogWindow* dialog) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  FreeBlock(&state->onionSkinFrames);
}

bool IsOnionSkinFrame(DialogWindow* dialog, PageRef page) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->onionSkinFrames == nullptr) return false;
  const uint32_t count = Host().GetBlockSize(state->onionSkinFrames) / sizeof(PageRef);
  return std::find(state->onionSkinFrames, state->onionSkinFrames + count, page) != state->onionSkinFrames + count;
}

LayoutExpansionList* GetExpansionStore(DialogWindow* dialog) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return nullptr;
  if (state->mode != kPaletteMode) return state->dialogExpansionStore;
  const LayoutToolData* data = ToolData();
  if (data == nullptr || data->stateSlot == 0) return nullptr;
  return static_cast<LayoutExpansionList*>(Host().GetSharedSlotValue(data->stateSlot));
}

}  // namespace lm::sheetdeck

// The pointer over dialogs' user-drawn items and their drawing outside the
// draw event: a scripted press, its drag and release in an item (followed
// by the module through IsMouseButtonDown, GetMousePoint and
// GlobalToItemPoint), the pointer coming in, moving over (where the item may
// set its cursor) and leaving an item, and the drawing operations of a module's own item graphics.
#include <cstring>

#include "host/host.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host/ui.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

constexpr uint64_t kItemMoveMilliseconds = 100;
constexpr const char* kBitmapType = "BITMAP";

enum PointerStep { kPress = 0, kMove = 1, kRelease = 2, kDrag = 3, kDoubleClick = 4 };

platform::POINT ToPoint(const Point16& p) { return platform::POINT{p.h, p.v}; }
Point16 ToPoint16(const platform::POINT& p) { return Point16{int16_t(p.y), int16_t(p.x)}; }

bool Inside(const Rect16& r, const Point16& p) {
  return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

}  // namespace

Point16 Ui::ItemPointToScreen(const DialogWindow& window, const DialogItem& item, const UserAction& action) const {
  platform::POINT at{item.rect.left + int32_t(action.point[0]), item.rect.top + int32_t(action.point[1])};
  if (window.window != nullptr) platform::ClientToScreen(window.window, &at);
  return ToPoint16(at);
}

void Ui::ItemPointerAction(DialogWindow& window, DialogItem& item, const UserAction& action) {
  if (int32_t(action.value) == kDrag) {
    if (action.path.empty()) return;
    // The press, with the rest of the drag next in the queue.
    for (size_t i = action.path.size(); i-- > 0;) {
      UserAction step(UserAction::Kind::kItemPointer, item.id);
      step.value = i == 0 ? kPress : i + 1 == action.path.size() ? kRelease : kMove;
      step.point[0] = action.path[i][0], step.point[1] = action.path[i][1];
      if (i == 0) {
        if (action.path.size() == 1) {
          UserAction release = step;
          release.value = kRelease;
          script_.actions_.push_front(std::move(release));
        }
        itemPointer_.dragIn = &window;
        ItemPointerAction(window, item, step);
        itemPointer_.dragIn = nullptr;
        return;
      }
      script_.actions_.push_front(std::move(step));
    }
    return;
  }
  const Point16 screen = ItemPointToScreen(window, item, action);
  const Point16 local{int16_t(item.rect.top + int32_t(action.point[1])),
                      int16_t(item.rect.left + int32_t(action.point[0]))};
  DialogMouseRecord record{item.rect, local};
  itemPointer_.used = true;
  itemPointer_.screen = screen;
  const bool over = itemPointer_.over == &window && itemPointer_.overItem == item.id;
  if (!over && Inside(item.rect, local)) {
    itemPointer_.over = &window;
    itemPointer_.overItem = item.id;
    Event(window, item.id, TM_DIALOG_MOUSE_ENTER, &record);
    if (!Live(&window) || window.closed) return;
    Event(window, item.id, TM_DIALOG_SET_CURSOR, &record);
    if (!Live(&window) || window.closed) return;
  }
  switch (int32_t(action.value)) {
    case kPress:
      if (action.button == 1) {
        Event(window, item.id, TM_DIALOG_CONTEXT_CLICK, &record);
        return;
      }
      itemPointer_.held = true;
      itemPointer_.releasing = false;
      paletteDrop_.reset();  // a drag out of the palette begins with its own press
      {
        // Keys the press names are held while it lasts.
        const uint32_t before = modifiers_;
        if (action.modifiers != 0) modifiers_ = action.modifiers;
        DialogWindow* const pressedBefore = itemPointer_.pressedIn;
        const int32_t pressedItemBefore = itemPointer_.pressedItem;
        itemPointer_.pressedIn = &window;
        itemPointer_.pressedItem = item.id;
        Event(window, item.id, TM_DIALOG_MOUSE_DOWN, &record);
        itemPointer_.pressedIn = pressedBefore;
        itemPointer_.pressedItem = pressedItemBefore;
        // What the module did not follow of the drag: the user lets go at its end.
        while (itemPointer_.held) StepItemPointer();
        modifiers_ = before;
      }
      return;
    case kDoubleClick: Event(window, item.id, TM_DIALOG_ITEM_DOUBLE_CLICK, &record); return;
    case kMove:
      if (Inside(item.rect, local)) {
        Event(window, item.id, TM_DIALOG_ADJUST_CURSOR, &record);
        if (Live(&window) && !window.closed) Event(window, item.id, TM_DIALOG_SET_CURSOR, &record);
      } else if (over) {
        itemPointer_.over = nullptr;
        Event(window, item.id, TM_DIALOG_MOUSE_LEAVE, &record);
      }
      return;
    default: NoteMissing("a release in item " + std::to_string(item.id) + " without a press"); return;
  }
}

bool Ui::StepItemPointer() {
  if (!itemPointer_.held) return false;
  if (itemPointer_.releasing) {
    itemPointer_.held = itemPointer_.releasing = false;
    return false;
  }
  DialogWindow* window = ModalTop();
  if (window == nullptr) window = Live(itemPointer_.dragIn);
  // A palette's module following its own press takes what the script does next in that item.
  bool sameItem = true;
  if (window == nullptr && (window = Live(itemPointer_.pressedIn)) != nullptr)
    sameItem = !script_.empty() && script_.front().item == itemPointer_.pressedItem;
  const bool next = !script_.empty() && script_.front().kind == UserAction::Kind::kItemPointer &&
                    int32_t(script_.front().value) != kPress && window != nullptr && sameItem;
  const DialogItem* item = next ? window->Item(script_.front().item) : nullptr;
  if (item == nullptr) {
    itemPointer_.held = false;  // the script lets go where the pointer is
    return false;
  }
  const UserAction action = script_.Take();
  // The hand takes time from one point to the next, as a tool sampling by the clock sees it.
  host_.messages().Spend(kItemMoveMilliseconds);
  const Point16 screen = ItemPointToScreen(*window, *item, action);
  const bool moved = screen.v != itemPointer_.screen.v || screen.h != itemPointer_.screen.h;
  itemPointer_.screen = screen;
  if (int32_t(action.value) == kMove) return true;
  // A release that moved the pointer is seen once more while the button is down.
  itemPointer_.releasing = moved;
  if (!moved) itemPointer_.held = false;
  return moved;
}

// --- the operations of HostProcs

void GetMousePoint(Point16* point) {
  if (point == nullptr) return;
  const Ui& ui = CurrentUi();
  if (ui.itemPointer().used) {
    *point = ui.itemPointer().screen;
    return;
  }
  MouseState state{};
  CurrentHost().procs().GetMouseState(&state);
  *point = Point16{state.point.v, state.point.h};
}

void GlobalToItemPoint(DialogWindow* window, int32_t /*item*/, Point16* point) {
  DialogWindow* live = CurrentUi().Live(window);
  if (point == nullptr || live == nullptr || live->window == nullptr) return;
  platform::POINT at = ToPoint(*point);
  platform::ScreenToClient(live->window, &at);
  *point = ToPoint16(at);
}

void InvalidateDialogItemRect(DialogWindow* window, int32_t item, const Rect16* rect) {
  DialogWindow* live = CurrentUi().Live(window);
  DialogItem* target = live != nullptr ? live->Item(item) : nullptr;
  if (target == nullptr || target->window == nullptr || rect == nullptr) return;
  const platform::RECT part{rect->left - target->rect.left, rect->top - target->rect.top,
                            rect->right - target->rect.left, rect->bottom - target->rect.top};
  platform::InvalidateRect(target->window, &part, platform::TRUE);
}

uint8_t BeginItemDrawing(DialogWindow* window, int32_t item, void* dc, int32_t flags, ItemDrawState* state) {
  DialogWindow* live = CurrentUi().Live(window);
  DialogItem* target = live != nullptr ? live->Item(item) : nullptr;
  if (state == nullptr || target == nullptr) return 0;
  *state = ItemDrawState{dc, 0, flags};
  if (dc == nullptr && target->window != nullptr) {
    // The item's own context, moved so that dialog coordinates land on the item.
    auto* own = platform::GetDC(target->window);
    platform::OffsetViewportOrgEx(own, -target->rect.left, -target->rect.top, nullptr);
    *state = ItemDrawState{own, 1, flags};
  }
  return state->target != nullptr ? 1 : 0;
}

void EndItemDrawing(DialogWindow* /*window*/, ItemDrawState* state) {
  if (state == nullptr || state->savedState == 0 || state->target == nullptr) return;
  platform::ReleaseDC(nullptr, static_cast<platform::HDC>(state->target));
  state->target = nullptr;
}

namespace {

// A module's bitmap resource: its header and where its pixel rows start;
// null when the module has no whole DIB of that id.
struct BitmapBlob {
  const uint8_t* bytes = nullptr;
  platform::BITMAPINFOHEADER header{};
  size_t bitsAt = 0;
  size_t bitsSize = 0;
};

BitmapBlob FindBitmapBlob(InstanceHandle instance, int32_t id) {
  if (instance == nullptr) return {};
  for (const BlobResource& blob : instance->blobs) {
    if (blob.id != uint32_t(id) || std::strcmp(blob.type, kBitmapType) != 0) continue;
    BitmapBlob found;
    if (blob.size < sizeof found.header) return {};
    std::memcpy(&found.header, blob.data, sizeof found.header);
    const platform::BITMAPINFOHEADER& header = found.header;
    const uint32_t colours =
        header.biBitCount <= 8 ? (header.biClrUsed != 0 ? header.biClrUsed : 1u << header.biBitCount) : 0;
    found.bitsAt = sizeof header + colours * 4;
    const int32_t height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const size_t stride = (size_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    found.bitsSize = stride * size_t(height);
    if (header.biWidth <= 0 || height <= 0 || blob.size < found.bitsAt + found.bitsSize) return {};
    found.bytes = static_cast<const uint8_t*>(blob.data);
    return found;
  }
  return {};
}

}  // namespace

int32_t DrawBitmapResourceAt(void* target, int32_t x, int32_t y, InstanceHandle instance, int32_t id, uint32_t rop) {
  if (target == nullptr) return -1;
  const BitmapBlob blob = FindBitmapBlob(instance, id);
  if (blob.bytes == nullptr) return -1;
  const int32_t width = blob.header.biWidth;
  const int32_t height = blob.header.biHeight < 0 ? -blob.header.biHeight : blob.header.biHeight;
  platform::StretchDIBits(static_cast<platform::HDC>(target), x, y, width, height, 0, 0, width, height,
                          blob.bytes + blob.bitsAt, reinterpret_cast<const platform::BITMAPINFO*>(blob.bytes),
                          platform::DIB_RGB_COLORS, rop);
  return 0;
}

platform::HBITMAP LoadBitmapResource(InstanceHandle instance, int32_t id) {
  const BitmapBlob blob = FindBitmapBlob(instance, id);
  if (blob.bytes == nullptr) return nullptr;
  void* bits = nullptr;
  const platform::HBITMAP bitmap = platform::CreateDIBSection(
      nullptr, reinterpret_cast<const platform::BITMAPINFO*>(blob.bytes), platform::DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr && bits != nullptr) std::memcpy(bits, blob.bytes + blob.bitsAt, blob.bitsSize);
  return bitmap;
}

}  // namespace lm::host

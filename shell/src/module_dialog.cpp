#include "shell/module_dialog.h"

#include "platform/strings.h"
#include "sdk/byte_order.h"
#include "sdk/host_procs.h"
#include "shell/module_globals.h"

namespace lm {

DialogRecord ModuleDialogRecord(int16_t id, DialogProc proc, void* data, const char* title) {
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = id;
  record.proc = proc;
  record.data = data;
  CopyFixedText(record.title, sizeof record.title, title);
  record.placement1 = 1;
  record.sizes[0] = 3000;
  record.sizes[1] = 180;
  record.sizes[2] = 3000;
  record.sizes[3] = 180;
  return record;
}

namespace {

ItemSource StringEntries(int16_t item, int32_t firstString, int32_t count) {
  MenuHandle menu = Host().NewMenu("STRINGS", 0, 0);
  for (int32_t i = 0; i < count; ++i) {
    char text[64] = {};
    platform::LoadStringA(ModuleInstance, uint32_t(firstString + i), text, sizeof text);
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(text, 0, 0), 0);
  }
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = item;
  return source;
}

}  // namespace

void InitStringPopupItem(DialogWindow* window, int16_t item, int32_t firstString, int32_t count) {
  ItemSource source = StringEntries(item, firstString, count);
  Host().InitPopupItem(window, item, &source);
}

void InitPicturePopupItem(DialogWindow* window, int16_t item, int32_t firstString, int32_t firstBitmap, int32_t count) {
  ItemSource source = StringEntries(item, firstString, count);
  source.pictures = ModuleInstance;
  source.firstPicture = firstBitmap;
  source.lastPicture = firstBitmap + count - 1;
  Host().InitPopupItem(window, item, &source);
}

bool ItemHoldsPoint(DialogWindow* window, int32_t item, int16_t v, int16_t h) {
  Rect16 r{};
  Host().GetDialogItemRect(window, item, &r);
  return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}

bool ReleasedOverItem(DialogWindow* window, int32_t item) {
  while (Host().IsMouseButtonDown()) {
  }
  Point16 at{};
  Host().GetMousePoint(&at);
  Host().GlobalToItemPoint(window, item, &at);
  return ItemHoldsPoint(window, item, at.v, at.h);
}

}  // namespace lm

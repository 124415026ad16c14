// Cursors: one handle per (instance, id or name); the current one is kept for
// tests to read.
#include <string>
#include <vector>

#include "platform/cursors.h"
#include "platform/resources.h"
#include "platform/windows.h"
#include "window_internal.h"

namespace platform {
namespace {

struct Cursor {
  HINSTANCE instance = nullptr;
  UINT id = 0;
  std::string name;
  // A made cursor's planes; `destroyed` once DestroyCursor took it.
  bool made = false;
  bool destroyed = false;
  int xHotSpot = 0, yHotSpot = 0, width = 0, height = 0;
  std::vector<unsigned char> andPlane, xorPlane;
};

struct CursorState {
  std::vector<Cursor> cursors;  // handle = index + 1
  HCURSOR current = nullptr;
  int shown = 0;
};

CursorState& Cursors() {
  static CursorState state;
  return state;
}

const Cursor* Find(HCURSOR cursor) {
  const uintptr_t n = reinterpret_cast<uintptr_t>(cursor);
  const auto& all = Cursors().cursors;
  return n == 0 || n > all.size() || all[n - 1].destroyed ? nullptr : &all[n - 1];
}

bool IsSystemId(UINT id) {
  switch (id) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT:
    case IDC_CROSS:
    case IDC_UPARROW:
    case IDC_SIZEALL:
    case IDC_NO:
    case IDC_HAND:
    case IDC_APPSTARTING:
    case 32640:  // the sizing cursors
    case 32641:
    case 32642:
    case 32643:
    case 32644:
    case 32645: return true;
    default: return false;
  }
}

// The image of a module's cursor resource, when it has a well-formed one.
void LoadCursorImage(Cursor& cursor) {
  const HRSRC found = FindResourceA(cursor.instance, cursor.id, kCursorResourceType);
  const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(cursor.instance, found)));
  const size_t size = SizeofResource(cursor.instance, found);
  if (data == nullptr || size < 8) return;
  const auto word = [&](size_t at) { return int(data[at] | data[at + 1] << 8); };
  const int x = word(0), y = word(2), width = word(4), height = word(6);
  const size_t plane = size_t(width / 8) * size_t(height);
  if (width <= 0 || height <= 0 || width % 16 != 0 || x >= width || y >= height || size != 8 + 2 * plane) return;
  cursor.xHotSpot = x;
  cursor.yHotSpot = y;
  cursor.width = width;
  cursor.height = height;
  cursor.andPlane.assign(data + 8, data + 8 + plane);
  cursor.xorPlane.assign(data + 8 + plane, data + 8 + 2 * plane);
}

}  // namespace

namespace detail {
void ResetCursors() { Cursors() = CursorState{}; }
}  // namespace detail

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) return nullptr;
  const bool byId = IS_INTRESOURCE(name);
  const UINT id = byId ? UINT(reinterpret_cast<uintptr_t>(name)) : 0;
  if (instance == nullptr && (!byId || !IsSystemId(id))) return nullptr;
  auto& all = Cursors().cursors;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!all[i].made && all[i].instance == instance && all[i].id == id && (byId || all[i].name == name))
      return reinterpret_cast<HCURSOR>(i + 1);
  }
  Cursor loaded;
  loaded.instance = instance;
  loaded.id = id;
  if (!byId) loaded.name = name;
  if (byId && instance != nullptr) LoadCursorImage(loaded);
  all.push_back(std::move(loaded));
  return reinterpret_cast<HCURSOR>(all.size());
}

HCURSOR CreateCursor(HINSTANCE instance, int xHotSpot, int yHotSpot, int width, int height, const void* andPlane,
                     const void* xorPlane) {
  const int cx = GetSystemMetrics(SM_CXCURSOR), cy = GetSystemMetrics(SM_CYCURSOR);
  if (andPlane == nullptr || xorPlane == nullptr || width <= 0 || height <= 0 || width > cx || height > cy ||
      width % 16 != 0 || xHotSpot < 0 || yHotSpot < 0 || xHotSpot >= width || yHotSpot >= height) {
    return nullptr;
  }
  Cursor cursor;
  cursor.instance = instance;
  cursor.made = true;
  cursor.xHotSpot = xHotSpot;
  cursor.yHotSpot = yHotSpot;
  cursor.width = width;
  cursor.height = height;
  const size_t bytes = size_t(width / 8) * size_t(height);
  const auto* a = static_cast<const unsigned char*>(andPlane);
  const auto* x = static_cast<const unsigned char*>(xorPlane);
  cursor.andPlane.assign(a, a + bytes);
  cursor.xorPlane.assign(x, x + bytes);
  Cursors().cursors.push_back(std::move(cursor));
  return reinterpret_cast<HCURSOR>(Cursors().cursors.size());
}

HCURSOR SetCursor(HCURSOR cursor) {
  if (cursor != nullptr && Find(cursor) == nullptr) return Cursors().current;
  const HCURSOR old = Cursors().current;
  Cursors().current = cursor;
  return old;
}

HCURSOR GetCursor() { return Cursors().current; }

BOOL DestroyCursor(HCURSOR cursor) {
  const Cursor* found = Find(cursor);
  if (found == nullptr) return FALSE;
  if (found->made) {
    Cursor& made = Cursors().cursors[reinterpret_cast<uintptr_t>(cursor) - 1];
    made.destroyed = true;
    made.andPlane.clear();
    made.xorPlane.clear();
    made.andPlane.shrink_to_fit();
    made.xorPlane.shrink_to_fit();
    if (Cursors().current == cursor) Cursors().current = nullptr;
  }
  return TRUE;
}

int ShowCursor(BOOL show) { return show ? ++Cursors().shown : --Cursors().shown; }

bool DescribeCursor(HCURSOR cursor, CursorInfo* out) {
  const Cursor* c = Find(cursor);
  if (c == nullptr || out == nullptr) return false;
  out->instance = c->instance;
  out->id = c->id;
  out->name = c->id == 0 && !c->made ? c->name.c_str() : nullptr;
  out->made = c->made;
  out->xHotSpot = c->xHotSpot;
  out->yHotSpot = c->yHotSpot;
  out->width = c->width;
  out->height = c->height;
  out->andPlane = c->andPlane.empty() ? nullptr : c->andPlane.data();
  out->xorPlane = c->xorPlane.empty() ? nullptr : c->xorPlane.data();
  return true;
}

UINT CurrentCursorId() {
  const Cursor* c = Find(Cursors().current);
  return c == nullptr ? 0 : c->id;
}

}  // namespace platform

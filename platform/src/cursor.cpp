// Cursors: one handle per (instance, id or name); the current one is kept for
// tests to read.
#include <string>
#include <vector>

#include "platform/cursors.h"
#include "window_internal.h"

namespace platform {
namespace {

struct Cursor {
  HINSTANCE instance;
  UINT id;
  std::string name;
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
  return n == 0 || n > all.size() ? nullptr : &all[n - 1];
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
    if (all[i].instance == instance && all[i].id == id && (byId || all[i].name == name))
      return reinterpret_cast<HCURSOR>(i + 1);
  }
  all.push_back({instance, id, byId ? std::string() : std::string(name)});
  return reinterpret_cast<HCURSOR>(all.size());
}

HCURSOR SetCursor(HCURSOR cursor) {
  if (cursor != nullptr && Find(cursor) == nullptr) return Cursors().current;
  const HCURSOR old = Cursors().current;
  Cursors().current = cursor;
  return old;
}

HCURSOR GetCursor() { return Cursors().current; }

BOOL DestroyCursor(HCURSOR cursor) { return Find(cursor) != nullptr; }

int ShowCursor(BOOL show) { return show ? ++Cursors().shown : --Cursors().shown; }

bool DescribeCursor(HCURSOR cursor, CursorInfo* out) {
  const Cursor* c = Find(cursor);
  if (c == nullptr || out == nullptr) return false;
  out->instance = c->instance;
  out->id = c->id;
  out->name = c->id == 0 ? c->name.c_str() : nullptr;
  return true;
}

UINT CurrentCursorId() {
  const Cursor* c = Find(Cursors().current);
  return c == nullptr ? 0 : c->id;
}

}  // namespace platform

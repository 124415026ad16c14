// The main window's picture among the snapshots while an image is edited in
// place (the window then shows that image), as a screen shows it: a cursor
// a tool made of its own (a brush outline) is laid over the window where the
// pointer is, its mask then its inverting plane, and taken off again once
// the picture is written.
#include <filesystem>
#include <vector>

#include "host/host.h"
#include "host/ui.h"
#include "platform/cursors.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/host_procs.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

bool Bit(const unsigned char* plane, int width, int x, int y) {
  const int rowBytes = (width + 15) / 16 * 2;
  return (plane[y * rowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
}

}  // namespace

void SaveMainWindowPicture(Host& host, platform::HWND main) {
  CommandLineDialogs& settings = CommandLineDialogSettings();
  if (settings.snapshotFolder.empty() || main == nullptr || host.procs().IsPaintEditMode() == nullptr) return;
  // What is still to be painted is painted first, so the cursor lies on top.
  platform::UpdateWindow(main);
  platform::CursorInfo cursor;
  const bool made = platform::DescribeCursor(platform::GetCursor(), &cursor) && cursor.made &&
                    cursor.andPlane != nullptr && cursor.xorPlane != nullptr;
  WindowPoint pointer{};
  host.procs().GetMouseWindowPoint(&pointer);
  // The cursor shows over whatever window lies under the pointer.
  platform::POINT at{pointer.h, pointer.v};
  platform::HWND under = main;
  for (platform::HWND child = platform::ChildWindowFromPoint(under, at); child != nullptr && child != under;
       child = platform::ChildWindowFromPoint(under, at)) {
    platform::MapWindowPoints(under, child, &at, 1);
    under = child;
  }
  struct Kept {
    int x, y;
    platform::COLORREF colour;
  };
  std::vector<Kept> kept;
  const platform::HDC dc = made ? platform::GetDC(under) : nullptr;
  if (dc != nullptr) {
    for (int y = 0; y < cursor.height; ++y) {
      for (int x = 0; x < cursor.width; ++x) {
        const int px = int(at.x) - cursor.xHotSpot + x, py = int(at.y) - cursor.yHotSpot + y;
        const bool keep = Bit(cursor.andPlane, cursor.width, x, y), invert = Bit(cursor.xorPlane, cursor.width, x, y);
        if (keep && !invert) continue;
        const platform::COLORREF colour = platform::GetPixel(dc, px, py);
        if (colour == platform::CLR_INVALID) continue;
        kept.push_back({px, py, colour});
        const platform::COLORREF masked = keep ? colour : 0;
        platform::SetPixel(dc, px, py, invert ? masked ^ 0xFFFFFFu : masked);
      }
    }
  }
  const std::filesystem::path picture = settings.snapshotFolder / "host-main-window.png";
  // Named apart from the numbered snapshots, whose numbers it leaves alone.
  if (!platform::SaveWindowPng(main, picture.string().c_str()))
    settings.problems.push_back(picture.string() + ": cannot write the main window's picture");
  if (dc != nullptr) {
    for (const Kept& pixel : kept) platform::SetPixel(dc, pixel.x, pixel.y, pixel.colour);
    platform::ReleaseDC(under, dc);
  }
}

}  // namespace lm::host

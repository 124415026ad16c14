#include "kind_panels.h"

#include <cmath>
#include <numbers>

#include "data_page.h"
#include "palettekit/bitmaps.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/services/selection_service.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "specs_creation.h"
#include "specs_palette.h"
#include "specs_record.h"
#include "specsheet_ids.h"

namespace lm::specsheet {
namespace {

using namespace platform;

constexpr int16_t kCreateKinds[] = {kSpecOval, kSpecRect, kSpecLine, kSpecArc, kSpecPolygon};
constexpr int16_t kConvertKinds[] = {kSpecOval, kSpecRect, kSpecRoundRect};

// A panel's state while it shows: its list and first picture, and the row chosen.
struct KindPanel {
  int16_t list;
  int32_t firstPicture;
  int16_t rows;
  int32_t chosen = 0;
};

// The picture of a kind: its outline in black on white, 3 pixels in.
std::vector<uint8_t> OutlinePicture(int16_t kind) {
  constexpr int32_t side = kKindPictureSide, margin = 3;
  constexpr double pi = std::numbers::pi;
  std::vector<uint8_t> gray(size_t(side * side), 255);
  const double lo = margin, hi = side - 1 - margin, mid = (lo + hi) / 2, half = (hi - lo) / 2;
  auto plot = [&](double x, double y) {
    const int32_t px = int32_t(std::lround(x)), py = int32_t(std::lround(y));
    if (px >= 0 && px < side && py >= 0 && py < side) gray[size_t(py * side + px)] = 0;
  };
  auto segment = [&](double x0, double y0, double x1, double y1) {
    for (int32_t i = 0; i <= 64; ++i) plot(x0 + (x1 - x0) * i / 64.0, y0 + (y1 - y0) * i / 64.0);
  };
  auto ellipseArc = [&](double cx, double cy, double rx, double ry, double from, double to) {
    for (int32_t i = 0; i <= 256; ++i) {
      const double a = from + (to - from) * i / 256.0;
      plot(cx + rx * std::cos(a), cy - ry * std::sin(a));
    }
  };
  switch (kind) {
    case kSpecOval: ellipseArc(mid, mid, half, half * 0.7, 0, 2 * pi); break;
    case kSpecRect:
      segment(lo, lo + 3, hi, lo + 3), segment(hi, lo + 3, hi, hi - 3);
      segment(hi, hi - 3, lo, hi - 3), segment(lo, hi - 3, lo, lo + 3);
      break;
    case kSpecRoundRect: {
      constexpr double r = 5;
      const double top = lo + 3, bottom = hi - 3;
      segment(lo + r, top, hi - r, top), segment(hi, top + r, hi, bottom - r);
      segment(hi - r, bottom, lo + r, bottom), segment(lo, bottom - r, lo, top + r);
      ellipseArc(hi - r, top + r, r, r, 0, pi / 2), ellipseArc(lo + r, top + r, r, r, pi / 2, pi);
      ellipseArc(lo + r, bottom - r, r, r, pi, 1.5 * pi), ellipseArc(hi - r, bottom - r, r, r, 1.5 * pi, 2 * pi);
      break;
    }
    case kSpecLine: segment(lo, hi, hi, lo); break;
    case kSpecArc: ellipseArc(lo, hi, hi - lo, hi - lo, 0, pi / 2); break;
    case kSpecPolygon:
      for (int32_t i = 0; i < 6; ++i) {
        const double a = pi / 6 + i * pi / 3, b = a + pi / 3;
        segment(mid + half * std::cos(a), mid - half * std::sin(a), mid + half * std::cos(b), mid - half * std::sin(b));
      }
      break;
    default: return {};
  }
  return palettekit::GrayPackedBitmap(gray, side, side);
}

// Each row: the button face, then its picture.
void DrawKindCell(const KindPanel& panel, const ListRowDrawRecord& draw) {
  auto* dc = static_cast<HDC>(draw.target);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint8_t rgb[3] = {GetRValue(face), GetGValue(face), GetBValue(face)};
  Host().FillRectWithColor(dc, &draw.rect, rgb, 0);
  const RECT cell{draw.rect.left, draw.rect.top, draw.rect.right, draw.rect.bottom};
  palettekit::DrawBitmapResourceInRect(dc, &cell, ModuleInstance, uint32_t(draw.row + panel.firstPicture - 1), SRCCOPY);
}

int32_t KindPanelProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);

int32_t InitKindPanel(KindPanel& panel, DialogWindow* window, int32_t) {
  ListItemSetup setup{};
  setup.itemId = panel.list;
  setup.rowProc = Guarded<&KindPanelProc>;
  setup.cellWidth = kKindPictureSide;
  setup.cellHeight = kKindPictureSide;
  setup.rowCount = panel.rows;
  setup.flags[0] = setup.flags[1] = setup.flags[2] = 1;
  Host().InitListItem(window, &setup);
  return 1;
}

int32_t ChooseKindRow(KindPanel& panel, DialogWindow* window, int32_t, const ListRowRecord& row) {
  if (row.row >= 1 && row.row <= panel.rows) {
    panel.chosen = row.row;
    Host().CloseDialog(window, 1);
  }
  return 1;
}

const DialogTable<KindPanel> kKindPanelEvents =
    DialogTable<KindPanel>{}
        .On<TM_DIALOG_INIT>(&InitKindPanel)
        .On<TM_DIALOG_DRAW_LIST_ROW>([](KindPanel& panel, DialogWindow*, int32_t item, const ListRowDrawRecord& draw) {
          if (item == panel.list) DrawKindCell(panel, draw);
          return 1;
        })
        .On<TM_DIALOG_LIST_SELECT>(&ChooseKindRow);

int32_t KindPanelProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kKindPanelEvents.Dispatch(window, item, code, extra);
}

// The chosen row of the panel shown at (x, y); 0 when none was chosen.
int32_t ShowKindPanel(KindPanel& panel, int16_t dialog, int16_t height, int16_t x, int16_t y) {
  Host().ShowPopupPanel(dialog, 30, height, Guarded<&KindPanelProc>, x, y, ModuleToolId, 0, &panel, nullptr);
  return panel.chosen;
}

}  // namespace

int16_t CreateChoiceToKind(int32_t choice) { return choice >= 1 && choice <= 5 ? kCreateKinds[choice - 1] : 0; }
int16_t ConvertChoiceToKind(int32_t choice) { return choice >= 1 && choice <= 3 ? kConvertKinds[choice - 1] : 0; }

std::vector<uint8_t> KindPicture(int32_t id) {
  if (id >= kFirstKindPicture && id < kFirstKindPicture + 5)
    return OutlinePicture(kCreateKinds[id - kFirstKindPicture]);
  if (id >= kFirstConvertPicture && id < kFirstConvertPicture + 3)
    return OutlinePicture(kConvertKinds[id - kFirstConvertPicture]);
  return {};
}

int32_t PickObjectKind() {
  const SpecsState& state = State();
  EndPolygonCreation();
  // The panels open over the page's top left corner.
  RECT page{};
  if (auto* button = static_cast<HWND>(Host().GetDialogItemWindow(PaneOf(kItemKind), kItemKind)))
    GetWindowRect(GetParent(button), &page);
  const int16_t x = int16_t(page.left + 16), y = int16_t(page.top + 11);
  const SpecKind selected = SpecKind(state.saved.kind);
  const bool conversion = Services().selection->GetSelectionCount() == 1 && state.current.selectionState == 1 &&
                          (selected == kSpecRect || selected == kSpecRoundRect || selected == kSpecOval);
  int16_t kind = 0;
  if (conversion) {
    KindPanel panel{kConvertPanelList, kFirstConvertPicture, 3};
    kind = ConvertChoiceToKind(ShowKindPanel(panel, kConvertPanelDialog, 78, x, y));
  } else {
    KindPanel panel{kKindPanelList, kFirstKindPicture, 5};
    kind = CreateChoiceToKind(ShowKindPanel(panel, kKindPanelDialog, 134, x, y));
  }
  return kind != 0 ? KindChosen(kind) : 1;
}

}  // namespace lm::specsheet

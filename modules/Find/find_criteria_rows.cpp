#include "find_criteria_rows.h"

#include <algorithm>
#include <cstring>

#include "find_object_list.h"
#include "palettekit/bitmaps.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "shell/module_globals.h"

namespace lm::find {

namespace {

using namespace platform;

HDC Dc(void* dc) { return static_cast<HDC>(dc); }

RECT ToRect(const Rect16& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// A box of `width` x `height` centred in `slot`.
Rect16 CentredBox(const Rect16& slot, int16_t width, int16_t height) {
  Rect16 box{};
  box.top = int16_t(slot.top + (slot.bottom - slot.top - height) / 2);
  box.left = int16_t(slot.left + (slot.right - slot.left - width) / 2);
  box.bottom = int16_t(box.top + height);
  box.right = int16_t(box.left + width);
  return box;
}

Rect16 Moved(Rect16 r, int16_t dx, int16_t dy) {
  return Rect16{int16_t(r.top + dy), int16_t(r.left + dx), int16_t(r.bottom + dy), int16_t(r.right + dx)};
}

// A short label in the palette's font, its baseline 10 pixels below the
// slot's top.
void DrawRowLabel(HDC dc, int32_t dx, const char* text, const Rect16& slot) {
  const HGDIOBJ font = SelectObject(dc, HGDIOBJ(Host().GetUIFont()));
  const UINT align = SetTextAlign(dc, TA_BASELINE);
  const int mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF colour = SetTextColor(dc, RGB(0, 0, 0));
  TextOutA(dc, slot.left + dx, slot.top + 10, text, int(std::strlen(text)));
  SetTextColor(dc, colour);
  SetBkMode(dc, mode);
  SetTextAlign(dc, align);
  if (font != nullptr) SelectObject(dc, font);
}

// The ink's colour as the screen shows it; grey for inks that are not one
// colour (patterns, gradients).
COLORREF InkColour(InkRef ink) {
  if (Host().GetPaletteInkKind(ink) != kInkSolid || Host().GetPaletteInkDataSize(ink) < sizeof(ColorRecord))
    return RGB(128, 128, 128);
  ColorRecord colour{};
  std::memcpy(&colour, Host().GetPaletteInkColor(ink), sizeof colour);
  RGBColor16 rgb{};
  Host().GetColorRGB(&colour, &rgb);
  return RGB(rgb.red >> 8, rgb.green >> 8, rgb.blue >> 8);
}

// A filled swatch of the ink, framed in black.
void DrawSwatch(HDC dc, const Rect16& box, InkRef ink) {
  const RECT place = ToRect(box);
  const HBRUSH fill = CreateSolidBrush(InkColour(ink));
  FillRect(dc, &place, fill);
  DeleteObject(HGDIOBJ(fill));
  const HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
  FrameRect(dc, &place, frame);
  DeleteObject(HGDIOBJ(frame));
}

// The stroke's pen drawn across the middle of `area`, as wide as the stroke
// (in pixels, at least 1 and at most the area's height).
void DrawStrokeSample(HDC dc, const Rect16& area, StrokeRef stroke) {
  int width = 1;
  if (Host().GetStrokeType(stroke) == 1 && Host().GetStrokeDataSize(stroke) >= sizeof(StrokeRecord)) {
    StrokeRecord record{};
    std::memcpy(&record, Host().GetStrokeData(stroke), sizeof record);
    width = std::clamp((record.width + 0x8000) >> 16, 1, std::max(1, area.bottom - area.top));
  }
  const HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
  const HGDIOBJ before = SelectObject(dc, HGDIOBJ(pen));
  const int y = (area.top + area.bottom) / 2;
  MoveToEx(dc, area.left, y, nullptr);
  LineTo(dc, area.right, y);
  SelectObject(dc, before);
  DeleteObject(HGDIOBJ(pen));
}

}  // namespace

Rect16 RowSlotRect(const Rect16& row, int32_t n) {
  const int32_t w = (row.right - row.left) / 7;
  const int32_t h = (row.bottom - row.top) / 2;
  const int32_t line = (n - 2) / 7 + 1;
  const int32_t column = n % 7 == 0 ? 7 : n % 7;
  Rect16 slot{};
  slot.top = int16_t(row.top + h * (line - 1));
  slot.left = int16_t(row.left + w * (column - 1));
  slot.bottom = int16_t(slot.top + h);
  slot.right = int16_t(slot.left + w);
  return Moved(slot, 3, 0);
}

void DrawCriteriaEntry(void* dc, Rect16 r, const FindObjectCriteria& entry) {
  if ((entry.flags & kAllCriteria) == 0) return;
  HDC target = Dc(dc);
  int32_t n = 1;
  if ((entry.flags & kCriterionKind) != 0) {
    const int32_t cell = KindToTypeCell(entry.kind);
    Rect16 box = CentredBox(RowSlotRect(r, n), 24, 24);
    box = Moved(Rect16{int16_t(box.top + 1), int16_t(box.left + 1), int16_t(box.bottom - 1), int16_t(box.right - 1)}, 0,
                7);
    palettekit::DrawBitmapState(dc, box.left, box.top - 3, ModuleInstance, 199 + cell, false);
    ++n;
  }
  if ((entry.flags & kCriterionStroke) != 0 && entry.stroke != 0) {
    const Rect16 area{int16_t(r.top + 30), int16_t(r.left + 9), r.bottom, int16_t(r.right - 9)};
    DrawStrokeSample(target, area, StrokeRef(entry.stroke));
  }
  r.left = int16_t(r.left + 10);
  r.right = int16_t(r.right - 10);
  struct InkLabel {
    uint32_t bit;
    const char* text;
    int32_t dx;
    uint32_t ink;
    int16_t swatchDx;
  };
  for (const InkLabel& ink :
       {InkLabel{kCriterionFill, "Fill", 2, entry.fillInk, 0}, InkLabel{kCriterionPen, "Pen", 3, entry.penInk, 4}}) {
    if ((entry.flags & ink.bit) == 0) continue;
    Rect16 slot = RowSlotRect(r, n);
    slot.top = int16_t(slot.top + 2);
    DrawRowLabel(target, ink.dx, ink.text, slot);
    if (ink.ink != 0) DrawSwatch(target, Moved(CentredBox(slot, 17, 17), ink.swatchDx, 7), InkRef(ink.ink));
    ++n;
  }
  r.left = int16_t(r.left + 34);
  r.right = int16_t(r.right - 26);
  for (const auto& [bit, text] : {std::pair{kCriterionLayered, " T "}, std::pair{kCriterionLiveEffect, " F "},
                                  std::pair{kCriterionLens, " L "}}) {
    if ((entry.flags & bit) == 0) continue;
    Rect16 slot = RowSlotRect(r, n);
    slot.top = int16_t(slot.top + 10);
    DrawRowLabel(target, 0, text, slot);
    ++n;
  }
  r.left = int16_t(r.left + 4);
  r.right = int16_t(r.right + 4);
  if ((entry.flags & kCriterionName) != 0) {
    Rect16 slot = RowSlotRect(r, n);
    slot.top = int16_t(slot.top + 10);
    DrawRowLabel(target, 0, "NAME", slot);
  }
}

int32_t DrawCriteriaRow(const ListRowDrawRecord& record) {
  if (record.target == nullptr) return 0;
  const RECT place = ToRect(record.rect);
  FillRect(Dc(record.target), &place, GetSysColorBrush(COLOR_WINDOW));
  const FindObjectListHeader* list = GetFindObjectList();
  if (list == nullptr || record.row < 1 || record.row > list->count) return 1;
  const FindObjectCriteria* entry = ObjectCriteriaAt(record.row);
  if (entry == nullptr) return 1;
  const FindObjectCriteria copy = *entry;
  DrawCriteriaEntry(record.target, record.rect, copy);
  return 1;
}

}  // namespace lm::find

#include "row_drawing.h"

#include "outline.h"
#include "palette_state.h"
#include "palettekit/lines.h"
#include "palettekit/pane_drawing.h"
#include "platform/gdi.h"
#include "row_table.h"
#include "sdk/procs/drawing_types.h"
#include "shell/module_globals.h"

namespace lm::sequencer {
namespace {

using platform::HDC;

constexpr uint8_t kSelectedText[3] = {153, 204, 255};
constexpr uint8_t kDropMarker[3] = {0, 0, 255};
constexpr int32_t kLevelWidth = 20, kLineOffset = 9;

void FillCell(HDC dc, int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t standard) {
  if (bottom <= top || right <= left) return;
  const Rect16 r{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
  Host().FillRectWithColor(dc, &r, nullptr, standard);
}

void DrawPicture(HDC dc, const Rect16& cell, int32_t id) {
  if (id != 0) palettekit::DrawBitmapResource(dc, cell, id, palettekit::kRopCopy, false);
}

int32_t BoxPicture(uint32_t state) { return state == kNodeOpen ? 150 : state == kNodeClosed ? 140 : 0; }
int32_t DialogPicture(uint32_t state) { return state == 1 ? 190 : state == 2 ? 220 : state == 3 ? 200 : 0; }
int32_t EnablePicture(uint32_t state) { return state == 1 ? 240 : state == 2 ? 260 : state == 3 ? 250 : 0; }

void DrawNameColumn(HDC dc, const Rect16& column, const SequenceRow& row) {
  const uint32_t level = GetItemLevel(row.ref);
  Rect16 box{};
  GetCellRect(1, column, &box, row.ref);
  const int32_t h = box.right - (box.right - box.left) / 2 - 1;
  const int32_t v = box.bottom - (box.bottom - box.top) / 2 - 1;
  if (row.expandState == kNodeEmpty) {
    // Connector lines through the box's centre instead of a box.
    FillCell(dc, box.top, h, v + 1, h + 1, kStandardShadow);
    FillCell(dc, v, h, v + 1, box.right, kStandardShadow);
    if (row.isLast == 0) FillCell(dc, v, h, box.bottom, h + 1, kStandardShadow);
  } else {
    DrawPicture(dc, box, BoxPicture(row.expandState));
  }
  for (int32_t k = int32_t(level) - 2; k >= 0; --k) {
    if (row.lineFlags[k] != kLineSiblingsFollow) continue;
    const int32_t x = column.left + k * kLevelWidth + kLineOffset;
    FillCell(dc, column.top, x, column.bottom, x + 1, kStandardShadow);
  }
  Rect16 icon{};
  GetCellRect(2, column, &icon, row.ref);
  DrawPicture(dc, icon, level == LevelSet ? 170 : level == LevelSequence ? 180 : 0);
  if (level != LevelParameterLine) {
    if (row.isLast == 0) FillCell(dc, box.bottom - 4, h, box.bottom, h + 1, kStandardShadow);
    if (row.isFirst == 0) FillCell(dc, box.top, h, box.top + 3, h + 1, kStandardShadow);
    FillCell(dc, v, box.right - 4, v + 1, box.right, kStandardShadow);
  }
  Rect16 text{};
  GetCellRect(3, column, &text, row.ref);
  if (row.selected != 0) Host().FillRectWithColor(dc, &text, kSelectedText, 0);
  palettekit::DrawPaneText(dc, row.name, text, 5, 0);
}

void DrawDropMarker(const PaletteState& state, HDC dc, uint32_t number, const Rect16& rect) {
  const uint32_t origin = state.dragGesture != nullptr ? state.dragGesture->origin : 0;
  if (origin == 0 || origin == 2 || state.dropRow != int32_t(number)) return;
  Rect16 marker = rect;
  if (state.dropAbove == 1) {
    marker.bottom = int16_t(rect.top + 3);
  } else {
    marker.top = int16_t(rect.bottom - 3);
  }
  Host().FrameRectWithColor(dc, &marker, kDropMarker, 0);
}

void DrawTreeRow(const PaletteState& state, HDC dc, const Rect16& rect, const SequenceRow& row, uint32_t number) {
  Rect16 column{};
  GetColumnRect(1, rect, &column);
  DrawNameColumn(dc, column, row);
  GetColumnRect(2, rect, &column);
  DrawPicture(dc, column, DialogPicture(row.dialogState));
  GetColumnRect(3, rect, &column);
  DrawPicture(dc, column, EnablePicture(row.enableState));
  DrawDropMarker(state, dc, number, rect);
}

void DrawButtonRow(HDC dc, const Rect16& rect, const SequenceRow& row) {
  Host().FillRectWithColor(dc, &rect, nullptr, kStandardHighlight);
  if (row.selected != 0) {
    Host().FrameRectWithColor(dc, &rect, nullptr, kStandardBlack);
  } else {
    palettekit::Draw3DFrameDC(dc, rect, 1, false, nullptr);
  }
  palettekit::DrawPaneText(dc, row.name, rect, 5, 0);
}

}  // namespace

int32_t DrawRow(DialogWindow* dialog, const ListRowDrawRecord& record) {
  SequenceRow row{};
  if (const int32_t status = GetRow(dialog, uint32_t(record.row), &row); status != 0) return status;
  const PaletteState* state = GetPaletteState(dialog);
  auto dc = static_cast<HDC>(record.target);
  if (state == nullptr || dc == nullptr) return 0;
  Host().FillRectWithColor(dc, &record.rect, nullptr, kStandardFace);
  if (state->viewMode == kViewButtons) {
    DrawButtonRow(dc, record.rect, row);
  } else {
    DrawTreeRow(*state, dc, record.rect, row, uint32_t(record.row));
  }
  return 0;
}

}  // namespace lm::sequencer

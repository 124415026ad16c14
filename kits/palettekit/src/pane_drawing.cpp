#include "palettekit/pane_drawing.h"

#include <cstring>

#include "palettekit/bitmaps.h"
#include "palettekit/lines.h"
#include "platform/fonts.h"
#include "shell/module_globals.h"

namespace lm::palettekit {
namespace {

using namespace ::platform;

// A copy of the host's interface font changed by `change`; null when the
// host has none.
template <typename Change>
HFONT ChangedCopy(Change change) {
  const auto font = static_cast<HFONT>(Host().GetUIFont());
  LOGFONTA description{};
  if (font == nullptr || GetObjectA(font, sizeof description, &description) == 0) return nullptr;
  change(description);
  return CreateFontIndirectA(&description);
}

}  // namespace

int32_t DrawBitmapResource(HDC dc, const Rect16& rect, int32_t id, uint32_t rop, bool stretch) {
  if (dc == nullptr || id <= 0) return -1;
  const HBITMAP bitmap = LoadBitmapResource(ModuleInstance, uint32_t(id), false);
  if (bitmap == nullptr) return -1;
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  const HDC source = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(source, bitmap);
  if (stretch) {
    StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0, 0, info.bmWidth,
               info.bmHeight, rop);
  } else {
    BitBlt(dc, rect.left, rect.top, info.bmWidth, info.bmHeight, source, 0, 0, rop);
  }
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
  return 0;
}

void DrawFramedBitmap(HDC dc, const Rect16& rect, int32_t bitmapId, int32_t style, int32_t frameWidth) {
  constexpr int32_t kRaisedStyle = 3;
  if (style == 0 || bitmapId == 0) return;
  DrawBitmapResourceCopy(dc, rect, bitmapId);
  if (frameWidth <= 0) return;
  Rect16 frame = rect;
  frame.right = int16_t(frame.right - 1);
  Draw3DFrameDC(dc, frame, frameWidth, style != kRaisedStyle, nullptr);
}

int32_t DrawPaneTextInFont(HDC dc, const char* text, const Rect16& rect, int16_t dx, int16_t dy, HFONT font) {
  if (dc == nullptr || text == nullptr) return 0;
  if (font == nullptr) font = static_cast<HFONT>(Host().GetUIFont());
  const HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
  const RECT clip{rect.left, rect.top, rect.right, rect.bottom};
  const auto length = UINT(std::strlen(text));
  ExtTextOutA(dc, rect.left + dx, rect.top + dy + 2, ETO_CLIPPED, &clip, text, length, nullptr);
  SIZE size{};
  GetTextExtentPoint32A(dc, text, int(length), &size);
  SetTextAlign(dc, oldAlign);
  SetBkMode(dc, oldMode);
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  return size.cx;
}

int32_t DrawPaneText(HDC dc, const char* text, const Rect16& rect, int16_t dx, int16_t dy, bool underline,
                     bool alternate) {
  HFONT made = nullptr, font = nullptr;
  if (underline) {
    font = made = alternate ? MakeUnderlinedItalicFont() : MakeUnderlinedFont();
  } else if (alternate) {
    font = static_cast<HFONT>(Host().GetAltUIFont());
  }
  const int32_t width = DrawPaneTextInFont(dc, text, rect, dx, dy, font);
  if (made != nullptr) DeleteObject(made);
  return width;
}

HFONT MakeBoldFont() {
  return ChangedCopy([](LOGFONTA& f) { f.lfWeight = FW_BOLD; });
}
HFONT MakeBoldItalicFont() {
  return ChangedCopy([](LOGFONTA& f) {
    f.lfWeight = FW_BOLD;
    f.lfItalic = 1;
  });
}
HFONT MakeUnderlinedFont() {
  return ChangedCopy([](LOGFONTA& f) { f.lfUnderline = 1; });
}
HFONT MakeUnderlinedItalicFont() {
  return ChangedCopy([](LOGFONTA& f) {
    f.lfUnderline = 1;
    f.lfItalic = 1;
  });
}

}  // namespace lm::palettekit

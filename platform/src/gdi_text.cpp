// Text calls, measured by the fixed-width rule and recorded; drawing only
// the opaque background until fonts arrive. Also the rectangle helpers.
#include <algorithm>
#include <cstring>
#include <string>

#include "gdi_internal.h"

namespace platform {

using detail::DC;
using detail::FindDC;

namespace {

std::string TextOf(LPCSTR text, int count) {
  if (text == nullptr) return {};
  return count < 0 ? std::string(text) : std::string(text, size_t(count));
}

SIZE Measure(const std::string& text) { return {LONG(text.size()) * kFixedCharWidth, kFixedCharHeight}; }

}  // namespace

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int*) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  const std::string s = TextOf(text, text == nullptr ? 0 : int(count));
  detail::Record(*d, "ExtTextOutA", {x, y, long(options)}, s);
  if ((options & ETO_OPAQUE) != 0 && rect != nullptr) {
    const HBRUSH bk = CreateSolidBrush(d->s.bk);
    FillRect(dc, rect, bk);
    DeleteObject(bk);
  }
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  detail::Record(*d, "TextOutA", {x, y}, TextOf(text, count));
  return TRUE;
}

int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
  DC* d = FindDC(dc);
  if (d == nullptr || rect == nullptr) return 0;
  const std::string s = TextOf(text, count);
  // Lines break at newlines only; the widest sets the width.
  int lines = 1;
  size_t widest = 0, current = 0;
  for (char c : s) {
    if (c == '\n' && (format & DT_SINGLELINE) == 0) {
      ++lines;
      widest = std::max(widest, current);
      current = 0;
    } else if (c != '\r') {
      ++current;
    }
  }
  widest = std::max(widest, current);
  const int height = lines * kFixedCharHeight;
  if ((format & DT_CALCRECT) != 0) {
    rect->right = rect->left + LONG(widest) * kFixedCharWidth;
    rect->bottom = rect->top + height;
    return height;
  }
  detail::Record(*d, "DrawTextA", {rect->left, rect->top, rect->right, rect->bottom, long(format)}, s);
  return height;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* out) {
  if (FindDC(dc) == nullptr || out == nullptr || count < 0) return FALSE;
  *out = Measure(TextOf(text, text == nullptr ? 0 : count));
  return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* out) {
  if (FindDC(dc) == nullptr || out == nullptr) return FALSE;
  std::memset(out, 0, sizeof *out);
  out->tmHeight = kFixedCharHeight;
  out->tmAscent = kFixedCharAscent;
  out->tmDescent = kFixedCharHeight - kFixedCharAscent;
  out->tmAveCharWidth = kFixedCharWidth;
  out->tmMaxCharWidth = kFixedCharWidth;
  out->tmWeight = 400;
  out->tmDigitizedAspectX = 96;
  out->tmDigitizedAspectY = 96;
  out->tmFirstChar = 0x20;
  out->tmLastChar = 0xFF;
  out->tmDefaultChar = '?';
  out->tmBreakChar = ' ';
  out->tmPitchAndFamily = 0x30;  // fixed pitch is flagged by the bit being clear
  return TRUE;
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = {left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL IsRectEmpty(const RECT* rect) { return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL PtInRect(const RECT* rect, POINT p) {
  return rect != nullptr && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  *rect = {rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  *rect = {rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (out == nullptr || a == nullptr || b == nullptr) return FALSE;
  const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
               std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(out);
    return FALSE;
  }
  *out = r;
  return TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (out == nullptr || a == nullptr || b == nullptr) return FALSE;
  if (IsRectEmpty(a)) {
    *out = *b;
  } else if (IsRectEmpty(b)) {
    *out = *a;
  } else {
    *out = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
  }
  return !IsRectEmpty(out);
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
         a->bottom == b->bottom;
}

BOOL CopyRect(RECT* out, const RECT* source) {
  if (out == nullptr || source == nullptr) return FALSE;
  *out = *source;
  return TRUE;
}

}  // namespace platform

// Text calls: glyphs of the DC's font drawn through FreeType in the text
// colour, measured by the same whole-pixel advances, and recorded. Also the
// rectangle helpers.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "gdi_internal.h"
#include "platform/codepage.h"
#include "platform/fonts.h"

namespace platform {

using detail::DC;
using detail::FindDC;

namespace {

std::string TextOf(LPCSTR text, int count) {
  if (text == nullptr) return {};
  return count < 0 ? std::string(text) : std::string(text, size_t(count));
}

struct Run {
  std::vector<uint32_t> codes;
  std::vector<int> advances;
  int width = 0;
};

// The characters of `text` and their advances; `dx` (one entry per byte, as
// callers give it) replaces the font's advances.
Run Layout(const ResolvedFont& font, const std::string& text, const int* dx) {
  Run run;
  run.codes = DecodeText(font, text.data(), int(text.size()));
  run.advances = PixelAdvances(font, run.codes);
  if (dx != nullptr) {
    const bool doubleByte = font.logical.lfCharSet == SHIFTJIS_CHARSET || run.codes.size() != text.size();
    size_t at = 0;
    for (size_t i = 0; i < run.advances.size() && at < text.size(); ++i) {
      const bool pair = doubleByte && IsDBCSLeadByteEx(932, BYTE(text[at])) && at + 1 < text.size();
      run.advances[i] = pair ? dx[at] + dx[at + 1] : dx[at];
      at += pair ? 2 : 1;
    }
  }
  for (int a : run.advances) run.width += a;
  return run;
}

// Records the box of a run's ink and whether any of it falls outside what
// shows it: `shown` (the call's clipping rectangle), the DC's clip and the
// pixels of its surface.
void RecordRunInk(DC& d, const detail::Mask& ink, const RECT& shown) {
  const detail::Bitmap* target = detail::Target(d);
  RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  bool cut = false;
  for (int y = ink.box.top; y < ink.box.bottom; ++y) {
    for (int x = ink.box.left; x < ink.box.right; ++x) {
      if (!ink.Has(x, y)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      const bool onSurface = target == nullptr || (x >= 0 && y >= 0 && x < target->width && y < target->height);
      cut = cut || !onSurface || x < shown.left || y < shown.top || x >= shown.right || y >= shown.bottom ||
            !detail::InClip(d, x, y);
    }
  }
  detail::RecordInk(d, box, cut);
}

// Draws one line with its top-left or baseline reference at (x, y) by the
// DC's alignment (or `align` when given); answers the advance.
int DrawRun(DC& d, const ResolvedFont& font, int x, int y, const std::string& text, const int* dx, UINT align,
            const RECT* clip) {
  const Run run = Layout(font, text, dx);
  const TEXTMETRICA tm = [&] {
    TEXTMETRICA m{};
    GetTextMetricsA(reinterpret_cast<HDC>(d.handle), &m);
    return m;
  }();
  if ((align & TA_CENTER) == TA_CENTER) {
    x -= run.width / 2;
  } else if ((align & TA_CENTER) == TA_RIGHT) {
    x -= run.width;
  }
  int baseline = y + tm.tmAscent;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    baseline = y;
  } else if ((align & TA_BASELINE) == TA_BOTTOM) {
    baseline = y - tm.tmDescent;
  }
  const POINT origin = detail::ToDevice(d, x, baseline);
  if (d.s.bkMode == OPAQUE) {
    const HBRUSH bk = CreateSolidBrush(d.s.bk);
    detail::PaintMaskWith(
        d, detail::RectMask({origin.x, origin.y - tm.tmAscent, origin.x + run.width, origin.y + tm.tmDescent}), bk,
        R2_COPYPEN);
    DeleteObject(bk);
  }
  // Coverage of at least half a pixel sets the pixel.
  std::vector<FontFace::Coverage> glyphs;
  std::vector<int> pens;
  RECT box{0, 0, 0, 0};
  bool any = false;
  int pen = origin.x;
  for (size_t i = 0; i < run.codes.size(); ++i) {
    FontFace::Coverage c = font.face->Render(font.face->GlyphIndex(run.codes[i]), font.emPixels);
    if (c.width > 0 && c.height > 0) {
      const RECT r{pen + c.left, origin.y + c.top, pen + c.left + c.width, origin.y + c.top + c.height};
      box = any ? RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                       std::max(box.bottom, r.bottom)}
                : r;
      any = true;
    }
    glyphs.push_back(std::move(c));
    pens.push_back(pen);
    pen += run.advances[i];
  }
  detail::Mask mask;
  if (any) {
    mask.box = box;
    mask.bits.assign(size_t(box.right - box.left) * size_t(box.bottom - box.top), 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
      const FontFace::Coverage& c = glyphs[i];
      for (int gy = 0; gy < c.height; ++gy) {
        for (int gx = 0; gx < c.width; ++gx) {
          if (c.alpha[size_t(gy) * size_t(c.width) + size_t(gx)] >= 128)
            mask.Put(pens[i] + c.left + gx, origin.y + c.top + gy, true);
        }
      }
    }
  }
  const double s = font.emPixels / double(font.face->UnitsPerEm());
  const int thickness = std::max(1, int(std::lround(font.face->UnderlineThickness() * s)));
  auto line = [&](int top) {
    const detail::Mask bar = detail::RectMask({origin.x, top, origin.x + run.width, top + thickness});
    mask = any ? detail::CombineMasks(mask, bar, RGN_OR) : bar;
    any = true;
  };
  if (font.logical.lfUnderline != 0) line(origin.y - int(std::lround(font.face->UnderlinePosition() * s)));
  if (font.logical.lfStrikeOut != 0) line(origin.y - int(std::lround(font.face->XHeight() * s / 2)));
  RECT shown{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  if (clip != nullptr) {
    const POINT a = detail::ToDevice(d, clip->left, clip->top), b = detail::ToDevice(d, clip->right, clip->bottom);
    shown = {a.x, a.y, b.x, b.y};
  }
  if (d.recording && any) RecordRunInk(d, mask, shown);
  if (clip != nullptr && any) mask = detail::CombineMasks(mask, detail::RectMask(shown), RGN_AND);
  if (any) {
    const HBRUSH ink = CreateSolidBrush(d.s.text);
    detail::PaintMaskWith(d, mask, ink, R2_COPYPEN);
    DeleteObject(ink);
  }
  return run.width;
}

// "&x" shows x (underlined by the system; here plainly), "&&" shows "&".
std::string WithoutPrefixes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size())
      ++i;
    else if (text[i] == '&')
      continue;
    out += text[i];
  }
  return out;
}

}  // namespace

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  const std::string s = TextOf(text, text == nullptr ? 0 : int(count));
  if ((options & ETO_OPAQUE) != 0 && rect != nullptr) {
    const HBRUSH bk = CreateSolidBrush(d->s.bk);
    FillRect(dc, rect, bk);
    DeleteObject(bk);
  }
  // Recorded after the background's fill, so that the record its ink joins is its own.
  detail::Record(*d, "ExtTextOutA", {x, y, long(options)}, s);
  const std::optional<ResolvedFont> font = ResolveDCFont(dc);
  if (!font) return FALSE;
  // With an opaque rectangle the background is already painted.
  const int mode = d->s.bkMode;
  if ((options & ETO_OPAQUE) != 0) d->s.bkMode = TRANSPARENT;
  DrawRun(*d, *font, x, y, s, dx, d->s.align, (options & ETO_CLIPPED) != 0 ? rect : nullptr);
  d->s.bkMode = mode;
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  const std::string s = TextOf(text, count);
  detail::Record(*d, "TextOutA", {x, y}, s);
  const std::optional<ResolvedFont> font = ResolveDCFont(dc);
  if (!font) return FALSE;
  DrawRun(*d, *font, x, y, s, nullptr, d->s.align, nullptr);
  return TRUE;
}

namespace {

// The lines broken again between words where they pass the width; a word
// wider than the width keeps a line of its own (and is clipped).
std::vector<std::string> BrokenAtWords(const ResolvedFont& font, const std::vector<std::string>& lines, int width) {
  std::vector<std::string> broken;
  for (const std::string& line : lines) {
    std::string current;
    size_t at = 0;
    do {
      const size_t space = line.find(' ', at);
      const std::string word = line.substr(at, space == std::string::npos ? std::string::npos : space - at);
      const std::string joined = current.empty() ? word : current + " " + word;
      if (!current.empty() && Layout(font, joined, nullptr).width > width) {
        broken.push_back(current);
        current = word;
      } else {
        current = joined;
      }
      at = space == std::string::npos ? std::string::npos : space + 1;
    } while (at != std::string::npos);
    broken.push_back(current);
  }
  return broken;
}

}  // namespace

int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
  DC* d = FindDC(dc);
  if (d == nullptr || rect == nullptr) return 0;
  const std::optional<ResolvedFont> font = ResolveDCFont(dc);
  if (!font) return 0;
  std::string s = TextOf(text, count);
  if ((format & DT_NOPREFIX) == 0) s = WithoutPrefixes(s);
  // Lines break at newlines only; the widest sets the width.
  std::vector<std::string> lines(1);
  for (char c : s) {
    if (c == '\n' && (format & DT_SINGLELINE) == 0) {
      lines.emplace_back();
    } else if (c != '\r') {
      lines.back() += c;
    }
  }
  if ((format & detail::DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0)
    lines = BrokenAtWords(*font, lines, rect->right - rect->left);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  std::vector<int> widths;
  int widest = 0;
  for (const std::string& l : lines) {
    widths.push_back(Layout(*font, l, nullptr).width);
    widest = std::max(widest, widths.back());
  }
  const int height = int(lines.size()) * tm.tmHeight;
  if ((format & DT_CALCRECT) != 0) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  detail::Record(*d, "DrawTextA", {rect->left, rect->top, rect->right, rect->bottom, long(format)}, s);
  int top = rect->top;
  if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0) {
    top = rect->top + (rect->bottom - rect->top - tm.tmHeight) / 2;
  } else if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0) {
    top = rect->bottom - tm.tmHeight;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    int left = rect->left;
    if ((format & DT_CENTER) != 0) {
      left = rect->left + (rect->right - rect->left - widths[i]) / 2;
    } else if ((format & DT_RIGHT) != 0) {
      left = rect->right - widths[i];
    }
    DrawRun(*d, *font, left, top + int(i) * tm.tmHeight, lines[i], nullptr, TA_LEFT | TA_TOP, rect);
  }
  return height;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* out) {
  if (FindDC(dc) == nullptr || out == nullptr || count < 0) return FALSE;
  const std::optional<ResolvedFont> font = ResolveDCFont(dc);
  if (!font) return FALSE;
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  *out = {LONG(Layout(*font, TextOf(text, text == nullptr ? 0 : count), nullptr).width), tm.tmHeight};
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

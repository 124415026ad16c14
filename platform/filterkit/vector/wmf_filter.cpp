// The WMF filter: libwmf's player walks the metafile and calls a device's
// drawing functions; this device turns each into records of one picture,
// measured in points at the metafile's display size, y growing upwards.
// Before the player runs, every record's size is checked against the file,
// so a record that claims more than the file holds is refused up front.
#include <libwmf/api.h>
#include <libwmf/defs.h>
#include <libwmf/ipa.h>
#include <libwmf/macro.h>
// libwmf names its integer types as macros, which would rename members of
// the project's byte writer.
#undef U8
#undef U16
#undef U32

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "filterkit/gdsf.h"
#include "filterkit/import_records.h"
#include "sdk/byte_order.h"
#include "vector_import.h"

namespace filterkit::detail {
namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr size_t kPlaceableHeaderBytes = 22;
constexpr size_t kHeaderBytes = 18;
constexpr double kKappa = 0.5522847498;  // cubic control distance of a quarter circle
constexpr double kPi = 3.14159265358979323846;

// Every record lies inside the file and the file ends with its end record.
bool CheckRecords(std::span<const uint8_t> bytes, std::string& error) {
  size_t at = 0;
  if (bytes.size() >= 4 && lm::LoadLE32(bytes.data()) == kPlaceableKey) at = kPlaceableHeaderBytes;
  if (bytes.size() < at + kHeaderBytes) {
    error = "WMF refused: the file ends inside its header";
    return false;
  }
  const uint16_t type = lm::LoadLE16(bytes.data() + at), headerWords = lm::LoadLE16(bytes.data() + at + 2);
  if ((type != 1 && type != 2) || headerWords != 9) {
    error = "WMF refused: its header is damaged";
    return false;
  }
  at += kHeaderBytes;
  for (size_t record = 1;; ++record) {
    char line[160];
    if (bytes.size() - at < 6) {
      std::snprintf(line, sizeof line, "WMF refused: the file ends before its end record (record %zu, byte %zu)",
                    record, at);
      error = line;
      return false;
    }
    const uint64_t words = lm::LoadLE32(bytes.data() + at);
    const uint16_t function = lm::LoadLE16(bytes.data() + at + 4);
    if (words < 3 || words * 2 > bytes.size() - at) {
      std::snprintf(line, sizeof line,
                    "WMF refused: record %zu at byte %zu claims %llu bytes, past the end of the file", record, at,
                    static_cast<unsigned long long>(words * 2));
      error = line;
      return false;
    }
    if (function == 0) return true;
    at += size_t(words) * 2;
  }
}

// libwmf converts a pen's width when the pen is made, with the scale its
// last window extent set; a SetMapMode after the extent (as some writers put
// it) leaves that scale stale, so every pen made before the next extent or
// drawing comes in at a few device units whatever its width (a filled
// polygon's 50-unit outline as 0.5 points, the polylines after it right).
// The player is handed the records with the extent in force repeated after
// each SetMapMode, which the metafile's drawing does not change. The records
// were checked to lie inside the file.
std::vector<uint8_t> ExtentAfterMapMode(std::span<const uint8_t> bytes) {
  constexpr uint16_t kSetMapMode = 0x103, kSetWindowExt = 0x20c;
  const size_t header = lm::LoadLE32(bytes.data()) == kPlaceableKey ? kPlaceableHeaderBytes : 0;
  std::vector<uint8_t> out(bytes.begin(), bytes.begin() + ptrdiff_t(header + kHeaderBytes));
  std::span<const uint8_t> extent;
  uint32_t added = 0;
  for (size_t at = header + kHeaderBytes; at + 6 <= bytes.size();) {
    const size_t length = size_t(lm::LoadLE32(bytes.data() + at)) * 2;
    const uint16_t function = lm::LoadLE16(bytes.data() + at + 4);
    const std::span<const uint8_t> record = bytes.subspan(at, length);
    out.insert(out.end(), record.begin(), record.end());
    if (function == kSetWindowExt) extent = record;
    if (function == kSetMapMode && !extent.empty()) {
      out.insert(out.end(), extent.begin(), extent.end());
      added += uint32_t(extent.size() / 2);
    }
    if (function == 0) break;
    at += length;
  }
  if (added == 0) return {bytes.begin(), bytes.end()};
  lm::StoreLE32(out.data() + header + 6, lm::LoadLE32(bytes.data() + header + 6) + added);
  return out;
}

// libwmf's player maps the window onto a square of this many device units,
// whatever the window's shape.
constexpr double kPlayerViewport = 1024;

// Where the placeable header's rectangle lies in the player's device units,
// through the window the records set: the frame the file is drawn in, so a
// drawing that does not fill it keeps its place and its aspect. None for a
// file without a placeable header or a window of its own.
std::optional<wmfD_Rect> PlaceableFrame(std::span<const uint8_t> bytes) {
  if (bytes.size() < kPlaceableHeaderBytes + kHeaderBytes || lm::LoadLE32(bytes.data()) != kPlaceableKey) return {};
  const auto word = [&](size_t at) { return double(int16_t(lm::LoadLE16(bytes.data() + at))); };
  const double left = word(6), top = word(8), right = word(10), bottom = word(12);
  std::optional<double> originX, originY, extentX, extentY;
  // CheckRecords has seen every record lie inside the file.
  for (size_t at = kPlaceableHeaderBytes + kHeaderBytes; at + 6 <= bytes.size();) {
    const uint64_t words = lm::LoadLE32(bytes.data() + at);
    const uint16_t function = lm::LoadLE16(bytes.data() + at + 4);
    if (function == 0 || words < 3) break;
    if (words >= 5 && (function == 0x20b || function == 0x20c)) {  // SetWindowOrg, SetWindowExt: y, then x
      auto& y = function == 0x20b ? originY : extentY;
      auto& x = function == 0x20b ? originX : extentX;
      if (!x) y = word(at + 6), x = word(at + 8);
    }
    at += size_t(words) * 2;
  }
  if (!extentX || *extentX == 0 || *extentY == 0) return {};
  const double ox = originX.value_or(0), oy = originY.value_or(0);
  const double x0 = (left - ox) * kPlayerViewport / *extentX, x1 = (right - ox) * kPlayerViewport / *extentX;
  const double y0 = (top - oy) * kPlayerViewport / *extentY, y1 = (bottom - oy) * kPlayerViewport / *extentY;
  wmfD_Rect frame{};
  frame.TL.x = float(std::min(x0, x1)), frame.BR.x = float(std::max(x0, x1));
  frame.TL.y = float(std::min(y0, y1)), frame.BR.y = float(std::max(y0, y1));
  if (!(frame.BR.x > frame.TL.x) || !(frame.BR.y > frame.TL.y)) return {};
  return frame;
}

// The device of the current run (runs are serialised by the library's entry).
struct Device {
  RecordEmitter* out = nullptr;
  wmfD_Rect box{};
  double width = 0, height = 0;  // points
  double sx = 1, sy = 1;
  bool open = false;
  int32_t regions = 0;  // protection regions made so far
  int32_t clip = 0;     // the region that clips now, 0 for none

  Point At(wmfD_Coord c) const { return {(c.x - box.TL.x) * sx, height - (c.y - box.TL.y) * sy}; }
  double Length(double d) const { return std::abs(d) * std::min(sx, sy); }
} gDevice;

Rgb ToRgb(const wmfRGB* rgb) { return {rgb->r, rgb->g, rgb->b}; }

bool Strokes(wmfDC* dc) { return dc->pen != nullptr && WMF_PEN_STYLE(dc->pen) != PS_NULL; }
bool Fills(wmfDC* dc) { return dc->brush != nullptr && WMF_BRUSH_STYLE(dc->brush) != BS_NULL; }

void SetPen(wmfDC* dc) {
  RecordEmitter& out = *gDevice.out;
  wmfPen* pen = dc->pen;
  // The player gives the pen's thickness along each axis in device units,
  // which are not square: each is measured on its own axis.
  const double width = (std::abs(WMF_PEN_WIDTH(pen)) * gDevice.sx + std::abs(WMF_PEN_HEIGHT(pen)) * gDevice.sy) / 2;
  out.LineWidth(width > 0 ? width : 1.0);
  out.LineColour(ToRgb(WMF_PEN_COLOR(pen)));
  switch (WMF_PEN_STYLE(pen)) {
    case PS_DASH: out.LineType(kLineDash); break;
    case PS_DOT:
    case PS_ALTERNATE: out.LineType(kLineDot); break;
    case PS_DASHDOT:
    case PS_DASHDOTDOT: out.LineType(kLineDashDot); break;
    default: out.LineType(kLineSolid); break;
  }
  const unsigned cap = WMF_PEN_ENDCAP(pen), join = WMF_PEN_JOIN(pen);
  out.LineCap(int16_t(cap == PS_ENDCAP_FLAT ? 0 : cap == PS_ENDCAP_SQUARE ? 2 : 1));
  out.LineJoin(int16_t(join == PS_JOIN_MITER ? 0 : join == PS_JOIN_BEVEL ? 2 : 1));
}

void SetFill(wmfDC* dc) { gDevice.out->SolidFill(ToRgb(WMF_BRUSH_COLOR(dc->brush))); }

// A closed outline: filled by the brush, then drawn by the pen.
void Shape(wmfDC* dc, const std::vector<std::vector<Point>>& rings, bool curved) {
  if (!gDevice.open) return;
  RecordEmitter& out = *gDevice.out;
  if (Fills(dc)) {
    SetFill(dc);
    if (rings.size() == 1 && !curved) {
      out.Polygon(rings[0]);
    } else {
      out.BeginFigure();
      for (const std::vector<Point>& ring : rings) out.RegionOutline(ring, curved);
      out.EndFigure();
    }
  }
  if (Strokes(dc)) {
    SetPen(dc);
    for (std::vector<Point> ring : rings) {
      if (curved) {
        out.Bezier(ring);
      } else {
        if (!ring.empty()) ring.push_back(ring.front());
        out.Polyline(ring);
      }
    }
  }
}

// The ellipse inside a box, as four cubic segments from its right end.
std::vector<Point> Ellipse(wmfD_Coord tl, wmfD_Coord br) {
  const Point a = gDevice.At(tl), b = gDevice.At(br);
  const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2, rx = std::abs(b.x - a.x) / 2, ry = std::abs(b.y - a.y) / 2;
  const double kx = kKappa * rx, ky = kKappa * ry;
  return {{cx + rx, cy},      {cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry},      {cx - kx, cy + ry},
          {cx - rx, cy + ky}, {cx - rx, cy},      {cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry},
          {cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy}};
}

// The points of an elliptic arc, counter-clockwise as the metafile draws
// them, from its start to its end (both given relative to the centre).
std::vector<Point> Arc(const wmfDrawArc_t* arc) {
  const Point a = gDevice.At(arc->TL), b = gDevice.At(arc->BR);
  const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2, rx = std::abs(b.x - a.x) / 2, ry = std::abs(b.y - a.y) / 2;
  // Device y grows downwards: the picture's angles are measured with y up.
  double from = std::atan2(-arc->start.y * gDevice.sy, arc->start.x * gDevice.sx);
  double to = std::atan2(-arc->end.y * gDevice.sy, arc->end.x * gDevice.sx);
  while (to <= from) to += 2 * kPi;
  const int steps = std::max(4, int(std::ceil((to - from) / (2 * kPi) * 64)));
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    const double t = from + (to - from) * i / steps;
    points.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
  }
  return points;
}

std::vector<Point> Points(const wmfD_Coord* points, unsigned count) {
  std::vector<Point> out;
  out.reserve(count);
  for (unsigned i = 0; i < count; ++i) out.push_back(gDevice.At(points[i]));
  return out;
}

void DeviceOpen(wmfAPI*) {}
void DeviceClose(wmfAPI*) {}
void DeviceBegin(wmfAPI*) {
  gDevice.open = true;
  gDevice.out->BeginPicture(1, "Page 1", gDevice.width, gDevice.height, 25.4 / 72);
  gDevice.out->TextSizeKind(kTextSizeInPoints);
}
void ReleaseClip() {
  if (gDevice.clip == 0) return;
  gDevice.out->RegionIndicator(gDevice.clip, 1);
  gDevice.clip = 0;
}
void DeviceEnd(wmfAPI*) {
  if (!gDevice.open) return;
  ReleaseClip();
  gDevice.open = false;
  gDevice.out->EndPicture();
}
void Flood(wmfAPI*, wmfFlood_t*) {}
void Pixel(wmfAPI*, wmfDrawPixel_t* pixel) {
  if (!gDevice.open) return;
  const Point p = gDevice.At(pixel->pt);
  const double w = pixel->pixel_width * gDevice.sx, h = pixel->pixel_height * gDevice.sy;
  RecordEmitter& out = *gDevice.out;
  out.SolidFill(ToRgb(&pixel->color));
  const Point corners[] = {{p.x, p.y}, {p.x + w, p.y}, {p.x + w, p.y - h}, {p.x, p.y - h}};
  out.Polygon(corners);
}
void Pie(wmfAPI*, wmfDrawArc_t* arc) {
  std::vector<Point> ring = Arc(arc);
  const Point a = gDevice.At(arc->TL), b = gDevice.At(arc->BR);
  ring.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
  Shape(arc->dc, {ring}, false);
}
void Chord(wmfAPI*, wmfDrawArc_t* arc) { Shape(arc->dc, {Arc(arc)}, false); }
void OpenArc(wmfAPI*, wmfDrawArc_t* arc) {
  if (!gDevice.open || !Strokes(arc->dc)) return;
  SetPen(arc->dc);
  gDevice.out->Polyline(Arc(arc));
}
void DrawEllipse(wmfAPI*, wmfDrawArc_t* arc) { Shape(arc->dc, {Ellipse(arc->TL, arc->BR)}, true); }
void Line(wmfAPI*, wmfDrawLine_t* line) {
  if (!gDevice.open || !Strokes(line->dc)) return;
  SetPen(line->dc);
  const Point points[] = {gDevice.At(line->from), gDevice.At(line->to)};
  gDevice.out->Polyline(points);
}
void PolyLine(wmfAPI*, wmfPolyLine_t* line) {
  if (!gDevice.open || !Strokes(line->dc)) return;
  SetPen(line->dc);
  gDevice.out->Polyline(Points(line->pt, line->count));
}
void Polygon(wmfAPI*, wmfPolyLine_t* polygon) { Shape(polygon->dc, {Points(polygon->pt, polygon->count)}, false); }
void PolyPolygon(wmfAPI*, wmfPolyPoly_t* set) {
  std::vector<std::vector<Point>> rings;
  for (unsigned i = 0; i < set->npoly; ++i)
    if (set->pt[i] != nullptr && set->count[i] >= 2) rings.push_back(Points(set->pt[i], set->count[i]));
  if (!rings.empty()) Shape(set->dc, rings, false);
}
void Rectangle(wmfAPI*, wmfDrawRectangle_t* box) {
  const Point a = gDevice.At(box->TL), b = gDevice.At(box->BR);
  Shape(box->dc, {{{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}}, false);
}
void RopDraw(wmfAPI*, wmfROP_Draw_t*) {}
void BitmapDraw(wmfAPI* api, wmfBMP_Draw_t* draw) {
  if (!gDevice.open || draw->bmp.data == nullptr || draw->crop.w == 0 || draw->crop.h == 0) return;
  CellImage image;
  image.columns = draw->crop.w;
  image.rows = draw->crop.h;
  image.depth = 24;
  image.cells.assign(image.RowBytes() * image.rows, 0xFF);
  // The player's bitmaps keep their bottom row first.
  for (uint32_t y = 0; y < image.rows; ++y)
    for (uint32_t x = 0; x < image.columns; ++x) {
      wmfRGB rgb{255, 255, 255};
      wmf_ipa_bmp_color(api, &draw->bmp, &rgb, draw->crop.x + x, draw->crop.y + (image.rows - 1 - y));
      uint8_t* cell = image.cells.data() + y * image.RowBytes() + 3 * size_t(x);
      cell[0] = rgb.r, cell[1] = rgb.g, cell[2] = rgb.b;
    }
  const Point p = gDevice.At(draw->pt);
  const double w = image.columns * draw->pixel_width * gDevice.sx, h = image.rows * draw->pixel_height * gDevice.sy;
  gDevice.out->Image(image, CellFrame{p, {p.x + w, p.y}, {p.x, p.y - h}});
}
void Text(wmfAPI*, wmfDrawText_t* text) {
  if (!gDevice.open || text->str == nullptr || text->str[0] == '\0') return;
  RecordEmitter& out = *gDevice.out;
  wmfFont* font = WMF_DC_FONT(text->dc);
  const char* name = font != nullptr && WMF_FONT_NAME(font) != nullptr ? WMF_FONT_NAME(font) : "Helvetica";
  out.FontName(name);
  out.CharacterHeight(gDevice.Length(text->font_height));
  out.TextColour(ToRgb(WMF_DC_TEXTCOLOR(text->dc)));
  const double angle = font != nullptr ? WMF_FONT_ESCAPEMENT(font) / 10.0 * kPi / 180 : 0;
  out.CharacterOrientation({-std::sin(angle), std::cos(angle)}, {std::cos(angle), std::sin(angle)});
  out.Text(gDevice.At(text->pt), text->str);
}
void UserData(wmfAPI*, wmfUserData_t*) {}
void RegionPaint(wmfAPI*, wmfPolyRectangle_t* set) {
  if (!gDevice.open || !Fills(set->dc)) return;
  SetFill(set->dc);
  for (unsigned i = 0; i < set->count; ++i) {
    const Point a = gDevice.At(set->TL[i]), b = gDevice.At(set->BR[i]);
    const Point corners[] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    gDevice.out->Polygon(corners);
  }
}
void RegionIgnored(wmfAPI*, wmfPolyRectangle_t*) {}
// The player hands over the whole clip region each time it changes (no
// rectangles: nothing clips), so the region before it stops clipping. A
// region that holds the whole picture clips nothing and is left out.
void RegionClip(wmfAPI*, wmfPolyRectangle_t* set) {
  if (!gDevice.open) return;
  ReleaseClip();
  if (set->count == 0) return;
  const wmfD_Rect& box = gDevice.box;
  for (unsigned i = 0; i < set->count; ++i)
    if (set->TL[i].x <= box.TL.x && set->TL[i].y <= box.TL.y && set->BR[i].x >= box.BR.x && set->BR[i].y >= box.BR.y)
      return;
  RecordEmitter& out = *gDevice.out;
  gDevice.clip = ++gDevice.regions;
  out.BeginProtectionRegion(gDevice.clip);
  for (unsigned i = 0; i < set->count; ++i) {
    const Point a = gDevice.At(set->TL[i]), b = gDevice.At(set->BR[i]);
    const Point corners[] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}};
    out.RegionOutline(corners, false);
  }
  out.EndProtectionRegion();
  out.RegionIndicator(gDevice.clip, 2);
}

void InstallDevice(wmfAPI* api) {
  auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
  *functions = wmfFunctionReference{};
  functions->device_open = DeviceOpen;
  functions->device_close = DeviceClose;
  functions->device_begin = DeviceBegin;
  functions->device_end = DeviceEnd;
  functions->flood_interior = Flood;
  functions->flood_exterior = Flood;
  functions->draw_pixel = Pixel;
  functions->draw_pie = Pie;
  functions->draw_chord = Chord;
  functions->draw_arc = OpenArc;
  functions->draw_ellipse = DrawEllipse;
  functions->draw_line = Line;
  functions->poly_line = PolyLine;
  functions->draw_polygon = Polygon;
  functions->draw_polypolygon = PolyPolygon;
  functions->draw_rectangle = Rectangle;
  functions->rop_draw = RopDraw;
  functions->bmp_draw = BitmapDraw;
  functions->bmp_read = wmf_ipa_bmp_read;
  functions->bmp_free = wmf_ipa_bmp_free;
  functions->draw_text = Text;
  functions->udata_init = UserData;
  functions->udata_copy = UserData;
  functions->udata_set = UserData;
  functions->udata_free = UserData;
  functions->region_frame = RegionIgnored;
  functions->region_paint = RegionPaint;
  functions->region_clip = RegionClip;
}

class Player {
 public:
  Player() {
    wmfAPI_Options options{};
    options.function = InstallDevice;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api_, flags, &options) != wmf_E_None) api_ = nullptr;
  }
  ~Player() {
    if (api_ == nullptr) return;
    if (opened_) wmf_mem_close(api_);
    wmf_api_destroy(api_);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  wmfAPI* api() { return api_; }
  bool Open(std::span<const uint8_t> bytes) {
    opened_ = wmf_mem_open(api_, const_cast<unsigned char*>(bytes.data()), long(bytes.size())) == wmf_E_None;
    return opened_;
  }

 private:
  wmfAPI* api_ = nullptr;
  bool opened_ = false;
};

}  // namespace

int32_t ReadWmf(std::span<const uint8_t> bytes, RecordEmitter& out) {
  std::string error;
  if (!CheckRecords(bytes, error)) return out.Fail(error);
  Player player;
  if (player.api() == nullptr) return out.Fail("WMF: the metafile player cannot start");
  const std::vector<uint8_t> handed = ExtentAfterMapMode(bytes);
  if (!player.Open(handed)) return out.Fail("WMF refused: the player cannot read it");
  gDevice = Device{};
  gDevice.out = &out;
  if (wmf_scan(player.api(), 0, &gDevice.box) != wmf_E_None) return out.Fail("WMF refused: its records are damaged");
  unsigned int width = 0, height = 0;
  if (wmf_display_size(player.api(), &width, &height, 72, 72) != wmf_E_None || width == 0 || height == 0)
    return out.Fail("WMF refused: it has no size");
  const double spanX = double(gDevice.box.BR.x) - gDevice.box.TL.x, spanY = double(gDevice.box.BR.y) - gDevice.box.TL.y;
  if (!(spanX > 0) || !(spanY > 0)) return out.Fail("WMF refused: it draws nothing");
  const wmfD_Rect frame = PlaceableFrame(bytes).value_or(gDevice.box);
  gDevice.width = width;
  gDevice.height = height;
  const wmfD_Rect scanned = gDevice.box;
  gDevice.box = frame;
  gDevice.sx = width / (double(frame.BR.x) - frame.TL.x);
  gDevice.sy = height / (double(frame.BR.y) - frame.TL.y);
  out.BeginStream("WMF");
  wmfD_Rect playedBox = scanned;
  const wmf_error_t played = wmf_play(player.api(), 0, &playedBox);
  if (out.ended()) return *out.outcome();
  if (played != wmf_E_None) return out.Fail("WMF refused: the player stopped at a damaged record");
  DeviceEnd(player.api());
  out.Progress(100);
  out.EndStream();
  gDevice = Device{};
  return out.outcome().value_or(kResultOk);
}

}  // namespace filterkit::detail

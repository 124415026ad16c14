#include "palette/row_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <numbers>
#include <vector>

#include "layout_ids.h"
#include "layout_queries.h"
#include "palette/expansion_store.h"
#include "palette/object_icons.h"
#include "palette/palette_selection.h"
#include "palette/palette_state.h"
#include "palette/row_cells.h"
#include "palette/row_list.h"
#include "palettekit/pane_drawing.h"
#include "palettekit/shapes.h"
#include "platform/windows.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

using namespace ::platform;

enum Picture : int32_t {
  kPicturePlus = 700,
  kPictureMinus = 710,
  kPictureLayer = 740,
  kPictureGridLayer = 760,
  kPictureSpecialLayer = 770,
  kPictureProtectedLayer = 777,
  kPicturePage = 800,
  kPictureSlide = 810,
  kPictureGroup = 820,
  kPicturePobj = 830,
  kPictureMaco = 840,
  kPictureText = 850,
  kPictureCweb = 860,
  kPictureLmte = 870,
  kPictureAngf = 880,
  kPictureExtr = 890,
  kPictureEffe = 730,
  kPictureGeneric = 900,
  kPictureMaster = 643,
  kPictureLocked = 644,
  kPictureUnlocked = 645,
  kPictureOn = 646,
  kPictureOff = 647,
  kPictureGrayed = 648,
  kPicturePassword = 649,
  kPictureTrash = 3024,
  kPictureTrashDisabled = 3025,
  kPictureSwapPressed = 598,
  kPictureSwapUp = 599,
};
constexpr int32_t kTrashItem = 311;
constexpr int32_t kSwapItem = 405;
constexpr int32_t kLinkMaster = 32;
constexpr uint32_t kRowDrawingFieldPluginType = kFieldOwner;
constexpr uint32_t kInkSolid = 1;

struct Rgb3 {
  uint8_t c[3];
};

Rgb3 SystemColour(int index) {
  const COLORREF colour = GetSysColor(index);
  return {{GetRValue(colour), GetGValue(colour), GetBValue(colour)}};
}

void Fill(HDC dc, const Rect16& rect, const uint8_t* rgb) { Host().FillRectWithColor(dc, &rect, rgb, 0); }
void Frame(HDC dc, const Rect16& rect, const uint8_t* rgb) { Host().FrameRectWithColor(dc, &rect, rgb, 0); }
void Line(HDC dc, int32_t top, int32_t left, int32_t bottom, int32_t right) {
  const Rgb3 grey = SystemColour(COLOR_BTNSHADOW);
  Fill(dc, {int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)}, grey.c);
}
void Picture(HDC dc, const Rect16& cell, int32_t id) {
  palettekit::DrawBitmapResource(dc, cell, id, palettekit::kRopCopy, false);
}

int32_t MiddleX(const Rect16& box) { return box.right - (box.right - box.left + 1) / 2; }
int32_t MiddleY(const Rect16& box) { return box.bottom - (box.bottom - box.top + 1) / 2; }
bool HasWidth(const Rect16& rect) { return rect.left < rect.right; }

int32_t DrawingLayoutType() { return Services().document->GetLayoutType(); }

// --- the miniature of a shape, painted with GDI in the object's colours
class Miniature {
 public:
  Miniature(HDC dc, const Rect16& icon, ObjectRef object) : dc_(dc), left_(icon.left), top_(icon.top) {
    fill_ = BrushOf(Host().GetObjectFillInk(object));
    pen_ = CreatePen(PS_SOLID, 1, ColourOf(Host().GetObjectPenInk(object), RGB(0, 0, 0)));
    oldBrush_ = SelectObject(dc_, fill_ != nullptr ? fill_ : GetStockObject(NULL_BRUSH));
    oldPen_ = SelectObject(dc_, pen_);
  }
  ~Miniature() {
    SelectObject(dc_, oldBrush_);
    SelectObject(dc_, oldPen_);
    if (fill_ != nullptr) DeleteObject(fill_);
    DeleteObject(pen_);
  }
  Miniature(const Miniature&) = delete;
  Miniature& operator=(const Miniature&) = delete;

  POINT At(const FixedPoint& p) const {
    return {left_ + int(std::lround(FixedToDouble(p.h))), top_ + int(std::lround(FixedToDouble(p.v)))};
  }
  RECT At(const FixedRect& r) const {
    const POINT a = At(FixedPoint{r.top, r.left}), b = At(FixedPoint{r.bottom, r.right});
    return {a.x, a.y, b.x, b.y};
  }
  void Segment(const FixedPoint& a, const FixedPoint& b) const {
    const POINT p = At(a), q = At(b);
    MoveToEx(dc_, p.x, p.y, nullptr);
    LineTo(dc_, q.x, q.y);
  }
  void Polygon(const std::vector<POINT>& points) const { ::platform::Polygon(dc_, points.data(), int(points.size())); }
  void Polyline(const std::vector<POINT>& points) const {
    ::platform::Polyline(dc_, points.data(), int(points.size()));
  }
  void Rectangle(const RECT& r) const { ::platform::Rectangle(dc_, r.left, r.top, r.right, r.bottom); }
  void Oval(const RECT& r) const { Ellipse(dc_, r.left, r.top, r.right, r.bottom); }
  // Points along an ellipse's edge from `start` to `end` degrees.
  static std::vector<POINT> EllipsePoints(const RECT& r, double start, double end, int steps) {
    std::vector<POINT> points;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    for (int k = 0; k <= steps; ++k) {
      const double a = (start + (end - start) * k / steps) * std::numbers::pi / 180.0;
      points.push_back({int(std::lround(cx + rx * std::cos(a))), int(std::lround(cy - ry * std::sin(a)))});
    }
    return points;
  }

 private:
  static COLORREF ColourOf(InkRef ink, COLORREF otherwise) {
    if (ink == kNoInk || Host().GetInkType(ink) != kInkSolid) return otherwise;
    const void* data = Host().GetInkData(ink);
    if (data == nullptr || Host().GetInkDataSize(ink) < sizeof(ColorRecord)) return otherwise;
    RGBColor16 rgb{};
    // A solid ink's data is its ColorRecord; its size was checked above.
    Host().GetColorRGB(static_cast<const ColorRecord*>(data), &rgb);
    return RGB(rgb.red >> 8, rgb.green >> 8, rgb.blue >> 8);
  }
  static HBRUSH BrushOf(InkRef ink) {
    if (ink == kNoInk || Host().GetInkType(ink) != kInkSolid) return nullptr;
    return CreateSolidBrush(ColourOf(ink, RGB(255, 255, 255)));
  }

  HDC dc_;
  int left_, top_;
  HBRUSH fill_ = nullptr;
  HPEN pen_ = nullptr;
  HGDIOBJ oldBrush_ = nullptr, oldPen_ = nullptr;
};

std::vector<POINT> ListPoints(const Miniature& m, const IconPointList& list) {
  std::vector<POINT> points;
  for (uint32_t k = 0; k < std::min<uint32_t>(list.count, std::size(list.points)); ++k)
    points.push_back(m.At(list.points[k]));
  return points;
}

void DrawShape(const ObjectIconDescription& description, ObjectRef object, HDC dc, const Rect16& icon) {
  const Rgb3 white = SystemColour(COLOR_WINDOW);
  Fill(dc, icon, white.c);
  const Miniature m(dc, icon, object);
  FixedRect frame{};
  std::memcpy(&frame, description.shape, sizeof frame);
  IconPointList list{};
  std::memcpy(&list, description.shape, sizeof list);
  const RECT r = m.At(frame);
  switch (Host().GetObjectKind(object)) {
    case kObjectLine: m.Segment({frame.top, frame.left}, {frame.bottom, frame.right}); return;
    case kObjectRect: m.Rectangle(r); return;
    case kObjectRoundRect: {
      // Corners of radius 4 points.
      std::vector<POINT> points;
      const RECT corners[] = {{r.right - 8, r.top, r.right, r.top + 8},
                              {r.left, r.top, r.left + 8, r.top + 8},
                              {r.left, r.bottom - 8, r.left + 8, r.bottom},
                              {r.right - 8, r.bottom - 8, r.right, r.bottom}};
      for (int k = 0; k < 4; ++k) {
        const auto arc = Miniature::EllipsePoints(corners[k], 90.0 * k, 90.0 * (k + 1), 4);
        points.insert(points.end(), arc.begin(), arc.end());
      }
      m.Polygon(points);
      return;
    }
    case kObjectOval: m.Oval(r); return;
    case kObjectArc: m.Polyline(Miniature::EllipsePoints(r, 0.0, 180.0, 16)); return;
    case kObjectPolygon:
    case kObjectBezier: m.Polygon(ListPoints(m, list)); return;
    default: break;
  }
  switch (uint32_t(Host().GetObjectField(object, kRowDrawingFieldPluginType))) {
    case FourCC("GrdM"): {
      m.Rectangle(r);
      const Fixed four = 4 << 16;
      m.Segment({frame.top, frame.left + four}, {frame.bottom, frame.left + four});
      m.Segment({frame.top, frame.right - four}, {frame.bottom, frame.right - four});
      m.Segment({frame.top + four, frame.left}, {frame.top + four, frame.right});
      m.Segment({frame.bottom - four, frame.left}, {frame.bottom - four, frame.right});
      return;
    }
    case FourCC("CCir"):
      for (int k = 0; k < 3; ++k) m.Oval({r.left + 3 * k, r.top + 3 * k, r.right - 3 * k, r.bottom - 3 * k});
      return;
    case FourCC("Cube"): {
      IconCube cube{};
      std::memcpy(&cube, description.shape, sizeof cube);
      std::vector<POINT> outline;
      for (const FixedPoint& p : cube.outline) outline.push_back(m.At(p));
      m.Polygon(outline);
      const FixedPoint* c = cube.corners;
      for (const auto& loop : {std::vector<int>{4, 5, 7, 6, 4}, std::vector<int>{0, 1, 3, 2, 0}}) {
        for (size_t k = 0; k + 1 < loop.size(); ++k) m.Segment(c[loop[k]], c[loop[k + 1]]);
      }
      for (const auto& [a, b] : {std::pair{0, 4}, std::pair{1, 5}, std::pair{3, 7}, std::pair{2, 6}})
        m.Segment(c[a], c[b]);
      return;
    }
    case FourCC("DIMN"):
      for (uint32_t k = 0; k + 1 < list.count && k + 1 < std::size(list.points); k += 2)
        m.Segment(list.points[k], list.points[k + 1]);
      return;
    case FourCC("NGON"):
    case FourCC("SPIR"):
    case FourCC("Tech"): m.Polygon(ListPoints(m, list)); return;
    default: return;
  }
}

int32_t StockPicture(ObjectRef object) {
  switch (Host().GetObjectKind(object)) {
    case kObjectText: return kPictureText;
    case kObjectGroup:
    case kObjectComposite: return kPictureGroup;
    case kObjectPlugin: break;
    default: return 0;
  }
  if (IsGuideOrSectionObject(object)) return kPictureSpecialLayer;
  switch (uint32_t(Host().GetObjectField(object, kRowDrawingFieldPluginType))) {
    case FourCC("Extr"): return kPictureExtr;
    case FourCC("AnGf"): return kPictureAngf;
    case FourCC("CWEB"): return kPictureCweb;
    case FourCC("LmTe"): return kPictureLmte;
    case FourCC("MACO"): return kPictureMaco;
    case FourCC("effe"): return kPictureEffe;
    case FourCC("pobj"): return kPicturePobj;
    default: return 0;
  }
}

// A 32-bit bitmap of the row's size, selected into a context of its own.
class RowBuffer {
 public:
  RowBuffer(HDC target, int width, int height) {
    dc_ = CreateCompatibleDC(target);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = dc_ != nullptr ? CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (bitmap_ != nullptr) old_ = SelectObject(dc_, bitmap_);
  }
  ~RowBuffer() {
    if (bitmap_ != nullptr) {
      SelectObject(dc_, old_);
      DeleteObject(bitmap_);
    }
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  RowBuffer(const RowBuffer&) = delete;
  RowBuffer& operator=(const RowBuffer&) = delete;
  bool ok() const { return bitmap_ != nullptr; }
  HDC dc() const { return dc_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Brings a stale row up to date; false when it cannot be (then it is not drawn).
bool RefreshStaleRow(DialogWindow* dialog, int32_t row) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  const uint32_t stamp = GetRow(dialog, row).stamp;
  if (stamp == state->layoutStamp && stamp == uint32_t(Pages().GetDocumentId(0))) return true;
  LayoutExpansionStore* store = GetExpansionStore(dialog);
  LayoutItem item{};
  if (store == nullptr || !ItemAtRow(StoreStates(store), row, &item)) return false;
  RefreshRow(dialog, row, item, 0);
  // The refresh marked cells for drawing; this drawing already shows them.
  Rect16 rect{};
  Host().GetListRowRect(dialog, kPaletteListItem, row, &rect);
  Rect16 list{};
  Host().GetDialogItemRect(dialog, kPaletteListItem, &list);
  if (auto window = static_cast<HWND>(Host().GetDialogItemWindow(dialog, kPaletteListItem))) {
    const RECT area{rect.left - list.left, rect.top - list.top, rect.right - list.left, rect.bottom - list.top};
    ValidateRect(window, &area);
  }
  return true;
}

}  // namespace

bool IsMixedSelection(DialogWindow* dialog) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->selection == nullptr) return false;
  const uint32_t mask = state->selection->kindMask;
  return (mask & kKindLayer) != 0 && (mask & ~kKindLayer) != 0;
}

void DrawExpanderCell(const LayoutRow& row, const Rect16& box, HDC dc) {
  if (row.expandState == kStateCollapsed) {
    Picture(dc, box, kPicturePlus);
  } else if (row.expandState == kStateExpanded) {
    Picture(dc, box, kPictureMinus);
  } else {
    const int32_t x = MiddleX(box);
    const int32_t top = box.top + 4;
    const int32_t end = box.bottom - (row.isLastChild != 0 ? 8 : 4);
    Line(dc, top, x, end, x + 1);
    const int32_t y = row.isLastChild != 0 ? end - 1 : top + (end - top + 1) / 2;
    Line(dc, y, x, y + 1, x + 4);
  }
}

void DrawAncestorLines(DialogWindow* dialog, HDC dc, const LayoutRow& row, const Rect16& r) {
  const Rect16 name = CellRect(dialog, r, kNameCellId, nullptr);
  for (int32_t d = std::min(ItemDepth(row.item), kTreeLineDepths) - 1; d >= 0; --d) {
    if (row.treeLines[d] != kTreeLineContinues) continue;
    const int32_t x = name.left + kBoxWidth * d + 7;
    Line(dc, r.top, x, r.bottom, x + 1);
  }
}

void DrawRowConnector(HDC dc, const LayoutRow& row, const Rect16& box, const Rect16& icon) {
  const int32_t x = MiddleX(box);
  if (row.isFirstChild == 0) Line(dc, box.top, x, box.top + 5, x + 1);
  if (row.isLastChild == 0) Line(dc, box.bottom - 4, x, box.bottom, x + 1);
  const int32_t y = MiddleY(box);
  Line(dc, y, icon.left - 4, y + 1, icon.left);
}

void DrawKindIcon(const LayoutRow& row, const Rect16& icon, HDC dc) {
  const LayoutItem& item = row.item;
  if (IsObjectItem(item)) {
    DrawObjectIcon(row.description, item.object, dc, icon);
  } else if (IsLayerItem(item)) {
    PageService& pages = Pages();
    const int32_t picture = pages.IsLayerRestricted(item.layer) != 0  ? kPictureGridLayer
                            : pages.IsLayerSpecial(item.layer) != 0   ? kPictureSpecialLayer
                            : pages.IsLayerProtected(item.layer) != 0 ? kPictureProtectedLayer
                                                                      : kPictureLayer;
    Picture(dc, icon, picture);
  } else {
    Picture(dc, icon, DrawingLayoutType() == kLayoutSlides ? kPictureSlide : kPicturePage);
  }
}

void DrawObjectIcon(const ObjectIconDescription& description, ObjectRef object, HDC dc, const Rect16& icon) {
  switch (description.mode) {
    case kIconStock:
      if (const int32_t picture = StockPicture(object); picture != 0) Picture(dc, icon, picture);
      return;
    case kIconShape: DrawShape(description, object, dc, icon); return;
    default: Picture(dc, icon, kPictureGeneric); return;
  }
}

void DrawRowName(DialogWindow* dialog, const LayoutRow& row, HDC dc, const Rect16& text) {
  const int32_t instances = row.item.layer != 0 ? Pages().GetLayerInstanceCount(row.item.layer) : 0;
  const bool strong = !IsItemSelected(dialog, row.item) && row.current != 0;
  // A shared layer that is not current: the host's second interface font.
  if (instances > 1 && !strong) {
    palettekit::DrawPaneText(dc, row.name, text, 5, 0, false, true);
    return;
  }
  HFONT made = nullptr;
  if (instances > 1) {
    made = palettekit::MakeBoldItalicFont();
  } else if (strong) {
    made = palettekit::MakeBoldFont();
  }
  palettekit::DrawPaneTextInFont(dc, row.name, text, 5, 0, made);
  if (made != nullptr) DeleteObject(made);
}

void DrawRowCells(DialogWindow* dialog, const LayoutRow& row, const Rect16& r, HDC dc) {
  const LayoutItem& item = row.item;
  PageService& pages = Pages();
  if (const Rect16 cell = CellRect(dialog, r, kMasterColumn, &item); HasWidth(cell) && item.layer == 0) {
    int32_t linked = 0;
    if (!IsMasterPage(item.page) && pages.GetLinkedItem(item.page, kLinkMaster, &linked) == 0 && linked != 0)
      Picture(dc, cell, kPictureMaster);
  }
  if (const Rect16 cell = CellRect(dialog, r, kEyeColumn, &item); HasWidth(cell))
    Picture(dc, cell, row.visible == 0 ? kPictureOff : row.grayed != 0 ? kPictureGrayed : kPictureOn);
  if (const Rect16 cell = CellRect(dialog, r, kLockedColumn, &item); HasWidth(cell))
    Picture(dc, cell, row.locked == 0 ? kPictureUnlocked : row.hasPassword == 1 ? kPicturePassword : kPictureLocked);
  if (const Rect16 cell = CellRect(dialog, r, kPrintableColumn, &item); HasWidth(cell))
    Picture(dc, cell, row.printable == 0 ? kPictureOff : kPictureOn);
  if (const Rect16 cell = CellRect(dialog, r, kColorOverrideColumn, &item); HasWidth(cell) && IsLayerItem(item)) {
    int32_t present = 0;
    ColorRecord color{};
    pages.GetLayerColor(item.layer, &present, &color);
    if (present != 0) {
      RGBColor16 rgb16{};
      Host().GetColorRGB(&color, &rgb16);
      uint8_t rgb[3] = {uint8_t(rgb16.red >> 8), uint8_t(rgb16.green >> 8), uint8_t(rgb16.blue >> 8)};
      const bool whiteFill = pages.GetLayerWhiteFill(item.layer) != 0;
      const int limit = whiteFill ? 225 : 240;
      const bool light = rgb[0] > limit && rgb[1] > limit && rgb[2] > limit;
      const Rect16 swatch{int16_t(cell.top + 4), int16_t(cell.left + 3), int16_t(cell.bottom - 5),
                          int16_t(cell.right - 4)};
      const Rgb3 white = SystemColour(COLOR_WINDOW);
      Fill(dc, swatch, whiteFill ? white.c : rgb);
      if (light) {
        for (uint8_t& c : rgb) c = uint8_t(c - 32);
      }
      Frame(dc, swatch, rgb);
    }
  }
  if (const Rect16 cell = CellRect(dialog, r, kFrameDurationColumn, &item);
      HasWidth(cell) && IsPageItem(item) && item.contextPage == 0 && !IsMasterPage(item.page)) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(row.frameDuration));
    palettekit::DrawPaneText(dc, text, cell, 5, 0);
  }
}

bool TakesInsertionLine(DialogWindow* dialog, const LayoutItem& item) {
  if (GetClickTrackerMode(dialog) != 1) return IsObjectItem(item);
  if (IsPageItem(item)) return OnlyPagesSelected(dialog);
  if (IsLayerItem(item)) return OnlyLayersSelected(dialog);
  return IsObjectItem(item) && OnlyObjectsSelected(dialog);
}

void DrawInsertionLine(DialogWindow* dialog, HDC dc, const Rect16& r) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  const bool top = state != nullptr && state->dragFlag != 0;
  const Rect16 band = top ? Rect16{r.top, r.left, int16_t(r.top + 3), r.right}
                          : Rect16{int16_t(r.bottom - 3), r.left, r.bottom, r.right};
  Frame(dc, band, kInsertionRgb);
}

void DrawLayoutRow(DialogWindow* dialog, const ListRowDrawRecord* record) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || record == nullptr || record->target == nullptr) return;
  Rect16 window{};
  Host().GetDialogItemRect(dialog, 0, &window);
  const int32_t rowWidth = record->rect.right - record->rect.left;
  const bool document = Host().HasActiveDocument() != 0;
  if (!document || state->columns == nullptr) return;
  const int32_t row = record->row;
  if (!RefreshStaleRow(dialog, row)) return;
  // While the palette is being sized the list and the window disagree.
  if (rowWidth != window.right - window.left - kListInset) return;
  const int32_t rowCount = Host().GetListRowCount(dialog, kPaletteListItem);
  const LayoutRow copy = GetRow(dialog, row);
  const int height = record->rect.bottom - record->rect.top;
  auto target = static_cast<HDC>(record->target);
  RowBuffer buffer(target, rowWidth, height);
  if (!buffer.ok()) return;
  const HDC dc = buffer.dc();
  const Rect16 r = palettekit::MoveRect16To(record->rect, 0, 0);
  const Rgb3 white = SystemColour(COLOR_WINDOW);
  Fill(dc, r, white.c);
  if (row >= 1 && row <= rowCount) {
    const LayoutItem& item = copy.item;
    const Rect16 text = CellRect(dialog, r, kNameTextId, &item);
    if (IsRowSelected(dialog, row) || copy.onionSkin != 0) {
      const Rect16 area{text.top, int16_t(text.left + 1), int16_t(text.bottom - 1), text.right};
      Fill(dc, area, copy.onionSkin != 0 ? kOnionSkinRgb : kSelectedRowRgb);
    }
    const bool target_row = GetPaletteState(dialog)->dragRow == row;
    const bool insertion = target_row && TakesInsertionLine(dialog, item);
    if (target_row && !insertion && !IsMixedSelection(dialog)) Frame(dc, text, kSelectedRowRgb);
    const Rect16 box = ExpandBoxRect(dialog, r, item);
    const Rect16 icon = IconRect(dialog, r, item);
    DrawExpanderCell(copy, box, dc);
    DrawAncestorLines(dialog, dc, copy, r);
    DrawKindIcon(copy, icon, dc);
    DrawRowConnector(dc, copy, box, icon);
    DrawRowName(dialog, copy, dc, text);
    DrawRowCells(dialog, copy, r, dc);
    if (insertion) DrawInsertionLine(dialog, dc, r);
  }
  BitBlt(target, record->rect.left, record->rect.top, rowWidth, height, dc, 0, 0, SRCCOPY);
}

void DrawOwnerButton(int32_t itemId, const Rect16& rect, bool up, bool mark, HDC dc) {
  if (itemId == kTrashItem) {
    DrawTrashItem(rect, up, false, dc);
  } else if (itemId == kSwapItem) {
    palettekit::DrawBitmapResourceCopy(dc, rect, up ? kPictureSwapUp : kPictureSwapPressed);
    if (mark) {
      const Rgb3 highlight = SystemColour(COLOR_HIGHLIGHT);
      Fill(dc, {int16_t(rect.top + 1), int16_t(rect.left + 1), int16_t(rect.bottom - 2), int16_t(rect.right - 2)},
           highlight.c);
    }
  }
}

void DrawTrashItem(const Rect16& rect, bool enabled, bool, HDC dc) {
  const Rgb3 face = SystemColour(COLOR_BTNFACE);
  Fill(dc, rect, face.c);
  palettekit::DrawBitmapResourceCopy(dc, rect, enabled ? kPictureTrash : kPictureTrashDisabled);
}

}  // namespace lm::sheetdeck

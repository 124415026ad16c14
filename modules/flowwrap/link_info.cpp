#include "link_info.h"

#include <algorithm>
#include <set>
#include <string>

#include "curve_flow.h"
#include "flow_chain.h"
#include "flowwrap_ids.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "text_geometry.h"

namespace lm::flowwrap {
namespace {

constexpr RGBColor16 kLinkColor{32896, 0, 32896};
constexpr Fixed kArrowLength = 0x800000;  // 128.0
constexpr Fixed kLabelGap = 0xD0000;      // 13.0, between a label and the frame it leads into
constexpr int16_t kLabelPoints = 12;
constexpr Fixed kHighlightPen = 0x40000;  // 4.0
constexpr size_t kPageNameChars = 123;

struct Placement {
  PageRef page = 0;
  LayerRef layer = 0;
};

// The page (and layer) that holds the object, or none.
Placement PlacementOf(ObjectRef object) {
  PageService& pages = *Services().page;
  for (int32_t i = 1, n = pages.GetPageCount(); i <= n; ++i) {
    const PageRef page = pages.GetPageByIndex(i);
    ObjectPosition position{};
    if (pages.FindObjectLayer(page, object, &position) != 0) return {page, position.layer};
  }
  return {};
}

// A corner of the frame where the frame's transformation takes it (a turned
// or slanted frame's bounds are the box around it, whose corners are not
// the frame's), or of its bounds when it has none.
FixedPoint Corner(ObjectRef object, bool bottomRight) {
  FixedRect r{};
  Matrix matrix{};
  const bool transformed = Services().transform->GetEffectiveTransform(object, &matrix) != 0;
  if (transformed) {
    Host().GetObjectFrame(object, &r);
  } else {
    Host().GetObjectBounds(object, &r);
  }
  FixedPoint corner = bottomRight ? FixedPoint{r.bottom, r.right} : FixedPoint{r.top, r.left};
  if (transformed) Host().TransformFixedPoint(&corner, &matrix);
  return corner;
}
FixedPoint BottomRight(ObjectRef object) { return Corner(object, true); }
FixedPoint TopLeft(ObjectRef object) { return Corner(object, false); }

std::string PageName(PageRef page) {
  char name[128] = {};
  Services().page->GetPageName(page, name, sizeof name);
  std::string text(name);
  if (text.size() > kPageNameChars) text.resize(kPageNameChars);
  return text;
}

DrawPortProcs& Port() { return *Context().drawPort; }

// The arrowhead of the link pen's lines, as the drawing state takes it: the
// outline (0, 0), (7.0001, 15), (15, 0), (7.0001, 5), across and along the
// line, its tip moved onto the line's end, filled in the pen's colour.
struct LinkArrowhead {
  ArrowheadPicture header;
  PictureShape shape;
  FixedPoint points[5];  // (across, along)
};
static_assert(sizeof(LinkArrowhead) == sizeof(ArrowheadPicture) + sizeof(PictureShape) + 5 * sizeof(FixedPoint));

const LinkArrowhead& TheLinkArrowhead() {
  constexpr Fixed kHalf = 0x70005, kLength = 0xF0000, kNotch = 0x50000;
  static const LinkArrowhead head{
      {uint32_t(sizeof(PictureShape) + 5 * sizeof(FixedPoint)), -kHalf, -kLength, 0, 0, 1, 0, 0},
      {kPathFill, 5},
      {{0, 0}, {kHalf, kLength}, {kLength, 0}, {kHalf, kNotch}, {0, 0}}};
  return head;
}

// While it lives, the lines drawn end in the link arrowhead; the drawing
// state's own arrowheads come back after.
class LinkArrowheads {
 public:
  LinkArrowheads() : state_(Context().drawState) {
    if (state_ == nullptr) return;
    start_ = state_->startArrowhead, end_ = state_->endArrowhead;
    state_->startArrowhead = nullptr;
    state_->endArrowhead = &TheLinkArrowhead();
  }
  ~LinkArrowheads() {
    if (state_ == nullptr) return;
    state_->startArrowhead = start_;
    state_->endArrowhead = end_;
  }
  LinkArrowheads(const LinkArrowheads&) = delete;
  LinkArrowheads& operator=(const LinkArrowheads&) = delete;

 private:
  DrawState* state_;
  const void* start_ = nullptr;
  const void* end_ = nullptr;
};

void UseLinkPen() {
  ColorRecord color{};
  Host().SetColorRGB(&kLinkColor, &color);
  DrawPortProcs& port = Port();
  port.ResetPen();
  port.SetBackColor(&color, 0);
  port.SetForeColor(&color);
  port.SetPenMode(kPenXor);
}

// The label reads 12 points on the screen at every zoom: in document units
// 12 divided by the view's scale, at least 1.
int16_t LabelSize() {
  const DrawState* state = Context().drawState;
  const double scale = state != nullptr && state->viewTransformed != 0 ? state->viewMatrix.m[0] : 1.0;
  if (!(scale > 0)) return kLabelPoints;
  return int16_t(std::max(1, FixedRound(DoubleToFixed(kLabelPoints / scale))));
}

// The label's text starts at `at`, or ends 13 points before it.
void DrawLinkLabel(FixedPoint at, const std::string& text, bool toRight) {
  DrawPortProcs& port = Port();
  int16_t font = 0;
  const uint8_t name[] = {5, 'A', 'r', 'i', 'a', 'l'};
  if (Host().GetFontNumber(name, &font) != 0 || font < 1) font = 1;
  port.TextSetup(font, LabelSize(), 0, 0);
  const int32_t length = int32_t(text.size());
  if (!toRight) at.h -= port.MeasureText(text.c_str(), length) + kLabelGap;
  port.SetPenLocation(at.h, at.v);
  port.DrawTextRun(nullptr, 0, 0, text.c_str(), length, 0, 0, kPathFill);
}

void DrawLinkInfo(ObjectRef a, ObjectRef b) {
  PageService& pages = *Services().page;
  const Placement from = PlacementOf(a), to = PlacementOf(b);
  const LayerRef current = pages.GetCurrentLayer();
  if (from.layer != current && to.layer != current) return;
  const PageRef currentPage = pages.GetCurrentPage();
  UseLinkPen();
  const LinkArrowheads arrowheads;
  if (from.layer == to.layer || from.page == to.page) {
    if (from.page != currentPage) return;
    const FixedPoint start = BottomRight(a), end = TopLeft(b);
    Port().DrawLine(&start, &end);
    return;
  }
  if (from.page == currentPage) {
    const FixedPoint start = BottomRight(a);
    const FixedPoint end{start.v, start.h + kArrowLength};
    Port().DrawLine(&start, &end);
    DrawLinkLabel({start.v, start.h + (4 << 16)}, LinkLabel(a, b, true), true);
  } else if (to.page == currentPage) {
    const FixedPoint end = TopLeft(b);
    const FixedPoint start{end.v, end.h - kArrowLength};
    Port().DrawLine(&start, &end);
    DrawLinkLabel(start, LinkLabel(a, b, false), false);
  }
}

}  // namespace

bool HasLinkInfo(ObjectRef object) {
  TextLinkData link{};
  if (IsCurveTextObject(object)) return CurveChainLinksOf(object, &link);
  return Host().GetObjectKind(object) == kTextObjectKind && GetLinkDataOf(object, &link);
}

std::string LinkLabel(ObjectRef from, ObjectRef to, bool seenFromFirst) {
  const Placement a = PlacementOf(from), b = PlacementOf(to);
  if (a.page == b.page) return {};
  const bool slides = Services().document->GetLayoutType() == kLayoutSlides;
  ToolString prefix;
  if (seenFromFirst) {
    prefix.FromResource(slides ? kStrLinkToSlide : kStrLinkTo);
    return prefix.Text() + PageName(b.page);
  }
  prefix.FromResource(slides ? kStrLinkFromSlide : kStrLinkFrom);
  return prefix.Text() + PageName(a.page);
}

void DrawChainLinks(const std::vector<ObjectRef>& objects) {
  ViewProcs& view = *Context().viewProcs;
  view.BeginViewDrawing();
  for (const ObjectRef object : objects) {
    // A chain read from a document may loop: a frame met again ends the walk.
    std::set<ObjectRef> seen;
    TextLinkData link{}, after{};
    for (ObjectRef f = ChainHead(object); f > 0 && seen.insert(f).second; f = link.next) {
      if (!GetLinkDataOf(f, &link) || link.next <= 0) break;
      if (GetLinkDataOf(link.next, &after) && after.next > 0) DrawLinkInfo(f, link.next);
    }
  }
  view.EndViewDrawing();
}

void DrawFrameHighlight(ObjectRef object) {
  FixedRect bounds{};
  if (Host().GetObjectBounds(object, &bounds) != 0) return;
  ViewProcs& view = *Context().viewProcs;
  view.BeginViewDrawing();
  DrawPortProcs& port = Port();
  const int32_t state = port.SavePortState();
  port.ResetPen();
  port.SetPenSize(kHighlightPen, kHighlightPen);
  port.SetPenMode(kPenXor);
  port.SetForeColor(&ModuleHostGlobals->defaultColor);
  port.DrawRect(kVerbFrame, &bounds);
  port.RestorePortState(state);
  view.EndViewDrawing();
}

}  // namespace lm::flowwrap

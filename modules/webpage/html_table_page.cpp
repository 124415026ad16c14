// Table layout of a page: text that stands clear of every other object is
// written as markup in a cell of its own; everything else is drawn into the
// page's picture, whose covered areas become pieces without overlaps (cut
// around the markup texts), each a picture cell. The cells and the empty
// areas between them make one table as large as the page.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "exportkit/host_access.h"
#include "exportkit/link_areas.h"
#include "html_filter.h"
#include "htmlkit/markup_ids.h"
#include "htmlkit/table_layout.h"
#include "sdk/path_records.h"

namespace lm::webpage {
namespace {

using namespace lm::exportkit;
using namespace lm::htmlkit;

struct Box {
  lm::Rect32 area;  // on the page, whole pixels
  size_t object;    // in the page's objects
  bool markup;      // text written as text
};

bool Empty(const lm::Rect32& r) { return r.right <= r.left || r.bottom <= r.top; }

// Text under or over another object is drawn with it; with iTextRendering 2
// only text that meets other text.
void MarkTextsToDraw(std::vector<Box>& boxes, const std::vector<PageObject>& objects, int32_t textRendering) {
  RectIndex index;
  for (size_t i = 0; i < boxes.size(); ++i) index.Insert(boxes[i].area, i);
  std::vector<size_t> drawn;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!boxes[i].markup) continue;
    for (size_t k : index.Overlapping(boxes[i].area)) {
      if (k == i || (textRendering == 2 && objects[boxes[k].object].kind != kObjectText)) continue;
      drawn.push_back(i);
      break;
    }
  }
  for (size_t i : drawn) boxes[i].markup = false;
}

struct LinkArea {
  lm::Rect32 area;  // in the picture's pixels: the rectangle, or the polygon's bounds
  HtmlLink link;
  std::vector<std::pair<int32_t, int32_t>> polygon;  // x, y; empty for a rectangle
};

// A closed outline of straight segments as its corners, or the rectangle
// when it is one along the axes.
LinkArea AreaOfPath(lm::MemBlock path, const lm::Rect32& piece) {
  LinkArea area{};
  const lm::FixedPoint* p = lm::PointBlockPoints(path);
  const int32_t n = lm::PointBlockCount(path);
  auto pixel = [](lm::Fixed v, int32_t origin) { return int32_t(std::lround(v / 65536.0)) - origin; };
  for (int32_t i = 0; i + 3 < n; i += 4) {
    const std::pair<int32_t, int32_t> corner{pixel(p[i].h, piece.left), pixel(p[i].v, piece.top)};
    if (area.polygon.empty() || area.polygon.back() != corner) area.polygon.push_back(corner);
  }
  while (area.polygon.size() > 1 && area.polygon.back() == area.polygon.front()) area.polygon.pop_back();
  if (area.polygon.empty()) return area;
  area.area = {area.polygon[0].second, area.polygon[0].first, area.polygon[0].second, area.polygon[0].first};
  for (const auto& [x, y] : area.polygon) {
    area.area = {std::min(area.area.top, y), std::min(area.area.left, x), std::max(area.area.bottom, y),
                 std::max(area.area.right, x)};
  }
  bool rectangle = area.polygon.size() == 4;
  for (size_t i = 0; rectangle && i < 4; ++i) {
    const auto& a = area.polygon[i];
    const auto& b = area.polygon[(i + 1) % 4];
    rectangle = a.first == b.first || a.second == b.second;
  }
  if (rectangle) area.polygon.clear();
  return area;
}

// The parts of the page's link areas inside `piece`, in its pixels, the
// topmost first (the areas do not overlap; the order keeps maps stable).
std::vector<LinkArea> AreasIn(const lm::Rect32& piece, BlockArray& paths, BlockArray& texts, RecordArray& rects,
                              const HtmlDocFile& file) {
  std::vector<LinkArea> areas;
  if (paths.count() == 0) return areas;
  const lm::FixedRect rect{piece.top << 16, piece.left << 16, piece.bottom << 16, piece.right << 16};
  BlockArray outPaths(10, 10), outTexts(10, 10);
  ClipAnchorsToRect(rect, paths, texts, outPaths, outTexts, &rects);
  for (uint32_t i = outPaths.count(); i-- > 0;) {
    const lm::MemBlock path = outPaths.GetValueAt(i);
    const auto* text = static_cast<const char*>(outTexts.GetValueAt(i));
    if (path == nullptr || text == nullptr) continue;
    LinkArea area = AreaOfPath(path, piece);
    area.link = LinkFromText(text, file);
    if (area.link.present && !Empty(area.area)) areas.push_back(std::move(area));
  }
  outTexts.FreeStorage();  // the page list's own texts
  return areas;
}

// The texts of the page being written that are drawn into its pictures:
// their linked runs become areas of the pictures (a text written as markup
// carries its links in its runs).
const std::set<lm::ObjectRef>* gDrawnTexts = nullptr;
int32_t DrawnTextAreas(lm::ObjectRef object, const lm::FixedRect*) {
  return gDrawnTexts != nullptr && gDrawnTexts->contains(object) ? 1 : 0;
}

// One area over all of the picture but a pixel at its edges links the whole
// picture; a right or bottom edge a pixel short counts only with the left or
// top edge at 0 or 1.
bool CoversPicture(const lm::Rect32& a, int32_t width, int32_t height) {
  return a.left <= 1 && a.top <= 1 && a.right >= width - 1 && a.bottom >= height - 1;
}

// A picture of the table with the links of the objects it shows: around it
// when one link covers it, else as the rectangles of an image map named
// `mapName`. 1 ok.
// A rollover's events are repeated on every area of its map, so that
// pointing at an area swaps the picture as pointing at the picture does.
int32_t WritePieceImage(MarkupNode& root, const std::string& src, const lm::Rect32& piece,
                        const std::vector<LinkArea>& areas, const std::string& mapName, const SlicePicture* slice,
                        const Rollover* rollover, std::vector<std::string>& preloads) {
  const int32_t w = piece.right - piece.left, h = piece.bottom - piece.top;
  if (areas.size() == 1 && areas.front().polygon.empty() && CoversPicture(areas.front().area, w, h))
    return WriteImageElement(root, src, areas.front().link, piece, slice, rollover, &preloads);
  int32_t ok = WriteImageElement(root, src, HtmlLink(), piece, slice, rollover, &preloads);
  if (ok == 0 || areas.empty()) return ok;
  ok = root.AddAttribute(kAttrUseMap, ("#" + mapName).c_str(), 0) && root.AddChild(kTagMap, kMarkupOpen, 1) &&
       root.AddAttribute(kAttrName, mapName.c_str(), 0);
  for (size_t i = 0; ok != 0 && i < areas.size(); ++i) {
    const lm::Rect32& a = areas[i].area;
    std::string coords;
    if (areas[i].polygon.empty()) {
      coords = std::to_string(a.left) + "," + std::to_string(a.top) + "," + std::to_string(a.right) + "," +
               std::to_string(a.bottom);
    } else {
      for (const auto& [x, y] : areas[i].polygon)
        coords += (coords.empty() ? "" : ",") + std::to_string(x) + "," + std::to_string(y);
    }
    const HtmlLink& link = areas[i].link;
    ok = root.AddChild(kTagArea, kMarkupEmpty, 1) &&
         root.AddAttribute(kAttrHref, link.href.empty() ? "#" : link.href.c_str(), 0) &&
         (link.href.empty() || root.AddAttribute(kAttrTarget, link.target.c_str(), 0)) &&
         root.AddAttribute(kAttrAlt, "", 0) &&
         root.AddAttribute(kAttrShape, areas[i].polygon.empty() ? "rect" : "poly", 0) &&
         root.AddAttribute(kAttrCoords, coords.c_str(), 0);
    if (ok != 0 && rollover != nullptr) WriteRolloverEvents(root, *rollover, preloads);
  }
  if (ok != 0) root.CloseChild(1);
  return ok;
}

const char* AlignOf(uint32_t flags) {
  return (flags & kBoxAlignLeft) != 0 ? "left" : (flags & kBoxAlignRight) != 0 ? "right" : "center";
}

}  // namespace

int32_t CHtmFilt::ExportTablePage(const lm::Rect32& page, const std::vector<PageSlice>& sliceParts,
                                  PagePicture& picture, MarkupNode& root, HtmlDocFile& file, std::string* reason) {
  // The slices, topmost first: each is one picture of the table.
  std::vector<lm::Rect32> slices;
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, const PageSlice*> sliceOfArea;
  for (size_t i = sliceParts.size(); i-- > 0;) {
    const lm::Rect32 shown = picture.Clip(PixelArea(sliceParts[i].bounds));
    if (Empty(shown)) continue;
    slices.push_back(shown);
    sliceOfArea.emplace(std::tuple{shown.top, shown.left, shown.bottom, shown.right}, &sliceParts[i]);
  }
  RectIndex sliceIndex;
  for (size_t k = 0; k < slices.size(); ++k) sliceIndex.Insert(slices[k], k);
  std::vector<Box> boxes;
  for (size_t i = 0; i < objects_.size(); ++i) {
    lm::FixedRect bounds{};
    if (Host().GetObjectBounds(objects_[i].object, &bounds) != 0) continue;
    const lm::Rect32 shown = picture.Clip(PixelArea(bounds));
    if (!Empty(shown)) boxes.push_back({shown, i, TextAsText(objects_[i])});
  }
  if (boxes.empty() && slices.empty()) return 1;  // nothing to show: an empty sheet
  MarkTextsToDraw(boxes, objects_, options_.iTextRendering());
  // Text that meets a slice is drawn into the slice's picture.
  for (Box& b : boxes)
    if (b.markup && !sliceIndex.Overlapping(b.area).empty()) b.markup = false;

  // The drawn areas, less the markup texts, without overlaps; a piece that is
  // exactly one object's area keeps that object's link and stored picture.
  std::vector<lm::Rect32> drawn;
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, size_t> ownArea;
  for (const Box& b : boxes) {
    if (b.markup) continue;
    drawn.push_back(b.area);
    ownArea[{b.area.top, b.area.left, b.area.bottom, b.area.right}] = b.object;
  }
  // A web object outside the slices is a picture of its own area, whatever
  // it meets, so that the picture can swap under the pointer: its area
  // comes before the other drawn areas and stays whole. Web objects are
  // drawn last, and the upper of two that meet stays whole; the lower one
  // is cut and keeps its normal look only.
  std::vector<lm::Rect32> buttons;
  for (const Box& b : boxes) {
    if (b.markup || !IsWebObject(objects_[b.object].object) || !sliceIndex.Overlapping(b.area).empty()) continue;
    buttons.push_back(b.area);
    // Of two alike areas the upper object's is the picture's.
    ownArea[{b.area.top, b.area.left, b.area.bottom, b.area.right}] = b.object;
  }
  drawn.insert(drawn.begin(), buttons.rbegin(), buttons.rend());
  RectIndex drawnIndex;
  for (size_t k = 0; k < drawn.size(); ++k) drawnIndex.Insert(drawn[k], k);
  for (const Box& b : boxes)
    if (b.markup && !drawnIndex.Overlapping(b.area).empty()) SubtractRect(drawn, b.area);
  // Slices come first and stay whole; the other drawn areas keep what they
  // do not cover.
  drawn.insert(drawn.begin(), slices.begin(), slices.end());
  const std::vector<lm::Rect32> pieces = DisjointPieces(drawn);

  std::vector<TableCell> cells;
  auto addCell = [&](const lm::Rect32& r, uint32_t flags, size_t index) {
    TableCell c;
    c.x = r.left - page.left;
    c.y = r.top - page.top;
    c.width = r.right - r.left;
    c.height = r.bottom - r.top;
    c.flags = flags;
    c.box = int32_t(index);
    cells.push_back(c);
  };
  for (size_t k = 0; k < pieces.size(); ++k) addCell(pieces[k], kBoxImage, k);
  std::vector<size_t> texts;  // box index of each markup cell after the pieces
  // Text that flows through frames is a cell per paragraph box.
  std::vector<std::optional<FramedBox>> framedParts;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!boxes[i].markup) continue;
    const lm::ObjectRef object = objects_[boxes[i].object].object;
    for (const FramedBox& part : FramedTextBoxes(object, false)) {
      const lm::Rect32 shown = picture.Clip(part.area);
      if (Empty(shown)) continue;
      addCell(shown, FramedBoxCellFlags(part), pieces.size() + texts.size());
      texts.push_back(i);
      framedParts.push_back(part);
    }
    if (!texts.empty() && texts.back() == i) continue;
    addCell(boxes[i].area, TextCellFlags(object), pieces.size() + texts.size());
    texts.push_back(i);
    framedParts.push_back(std::nullopt);
  }
  int32_t width = page.right - page.left, height = page.bottom - page.top;
  if (LayOutCells(cells, &width, &height, true, reason) == 0) return -1;

  // Web objects are drawn last, above all, as in positioned boxes; what
  // lies beneath each is kept to draw its other looks over.
  std::vector<size_t> order, webBoxes;
  for (size_t i = 0; i < boxes.size(); ++i)
    if (!boxes[i].markup) (IsWebObject(objects_[boxes[i].object].object) ? webBoxes : order).push_back(i);
  const size_t firstWeb = order.size();
  order.insert(order.end(), webBoxes.begin(), webBoxes.end());
  std::map<size_t, std::vector<uint8_t>> beneath;  // by object
  for (size_t n = 0; n < order.size(); ++n) {
    const Box& b = boxes[order[n]];
    if (n >= firstWeb && sliceIndex.Overlapping(b.area).empty()) picture.Copy(b.area, beneath[b.object]);
    if (picture.Draw(objects_[b.object].object, b.area) != 0) return 0;
  }
  // The page's link areas: the outlines of the linked objects drawn into the
  // pictures, overlapping ones cut apart so that each point has one link.
  BlockArray linkPaths(10, 10), linkTexts(10, 10);
  RecordArray linkRects(sizeof(lm::FixedRect), 10, 10);
  std::set<lm::ObjectRef> drawnTexts;
  for (const Box& b : boxes)
    if (!b.markup && objects_[b.object].kind == kObjectText) drawnTexts.insert(objects_[b.object].object);
  gDrawnTexts = &drawnTexts;
  CollectPageAnchors(page_, nullptr, &DrawnTextAreas, linkPaths, linkTexts, &linkRects);
  gDrawnTexts = nullptr;
  // The areas come in screen pixels; the pictures are drawn a pixel a point.
  ScaleAnchorPaths(linkPaths, 1);
  ComputeAnchorRects(linkPaths, linkRects);
  struct LinkLists {
    BlockArray& paths;
    BlockArray& texts;
    ~LinkLists() {
      paths.RemoveAll();
      texts.RemoveAllUnique();
    }
  } linkLists{linkPaths, linkTexts};
  std::vector<std::string> sources(pieces.size());
  std::vector<const PageObject*> owners(pieces.size(), nullptr);
  // A picture that is a slice's visible part is named, described and
  // encoded as the slicer says.
  std::vector<std::optional<SlicePicture>> slicePictures(pieces.size());
  std::vector<std::optional<Rollover>> rollovers(pieces.size());
  for (size_t k = 0; k < pieces.size(); ++k) {
    const lm::Rect32& p = pieces[k];
    const auto own = ownArea.find({p.top, p.left, p.bottom, p.right});
    if (own != ownArea.end()) owners[k] = &objects_[own->second];
    if (const auto under = own != ownArea.end() ? beneath.find(own->second) : beneath.end();
        under != beneath.end() && !sliceOfArea.contains({p.top, p.left, p.bottom, p.right})) {
      Rollover rollover;
      const int32_t drawn = DrawWebLooks(owners[k]->object, p, under->second, picture, file, &rollover);
      if (drawn == 0) return 0;
      if (drawn > 0) {
        sources[k] = rollover.normal;
        if (!rollover.name.empty()) rollovers[k] = rollover;
        continue;
      }
    }
    if (const auto slice = sliceOfArea.find({p.top, p.left, p.bottom, p.right}); slice != sliceOfArea.end()) {
      std::vector<uint8_t> rgb;
      picture.Copy(p, rgb);
      SlicePicture asked;
      if (lm::htmlkit::AskSlicePicture(*slice->second, rgb, p.right - p.left, p.bottom - p.top, &asked))
        slicePictures[k] = asked;
    }
    const SlicePicture* named = slicePictures[k] ? &*slicePictures[k] : nullptr;
    if (SavePicture(p, named != nullptr ? nullptr : owners[k], picture, file, &sources[k], named) == 0) return 0;
  }

  int32_t ok = root.AddChild(kTagTable, kMarkupOpen, 1) && root.AddIntAttribute(kAttrBorder, 0, 0) &&
               root.AddIntAttribute(kAttrCellPadding, 0, 0) && root.AddIntAttribute(kAttrCellSpacing, 0, 0) &&
               root.AddAttribute(kAttrSummary, "", 0) && root.AddIntAttribute(kAttrWidth, width, 0) &&
               (options_.iExportMode() != 3 || root.AddAttribute(kAttrAlign, "center", 0)) &&
               root.AddAttribute(kAttrBgColor, file.BackgroundColorText().c_str(), 0);
  int32_t row = -1;
  for (size_t i = 0; ok != 0 && i < cells.size(); ++i) {
    const TableCell& c = cells[i];
    if (c.firstRow > row) {
      if (row >= 0) root.CloseChild(1);
      ok = root.AddChild(kTagTr, kMarkupOpen, 1);
      row = c.firstRow;
    }
    ok = ok && root.AddChild(kTagTd, kMarkupOpen, 1) &&
         (c.lastColumn == c.firstColumn || root.AddIntAttribute(kAttrColSpan, c.lastColumn - c.firstColumn + 1, 0)) &&
         (c.lastRow == c.firstRow || root.AddIntAttribute(kAttrRowSpan, c.lastRow - c.firstRow + 1, 0)) &&
         root.AddIntAttribute(kAttrWidth, c.width, 0) && root.AddIntAttribute(kAttrHeight, c.height, 0);
    if (ok == 0) break;
    if (c.flags == kBoxSpacer) {
      ok = root.AddAttribute(kAttrNowrap, "nowrap", 0);
    } else if ((c.flags & kBoxImage) != 0) {
      const size_t k = size_t(c.box);
      const lm::Rect32& p = pieces[k];
      const std::vector<LinkArea> areas = AreasIn(p, linkPaths, linkTexts, linkRects, file);
      ok = WritePieceImage(root, sources[k], p, areas, MapName(), slicePictures[k] ? &*slicePictures[k] : nullptr,
                           rollovers[k] ? &*rollovers[k] : nullptr, preloads_);
    } else if ((c.flags & kBoxText) != 0) {
      const size_t text = size_t(c.box) - pieces.size();
      const PageObject& item = objects_[boxes[texts[text]].object];
      lm::FixedRect bounds{};
      Host().GetObjectBounds(item.object, &bounds);
      ok = root.AddAttribute(kAttrVAlign, "top", 0) && root.AddAttribute(kAttrAlign, AlignOf(c.flags), 0) &&
           WriteTextBox(item.object, PixelArea(bounds), ObjectLink(item.object, file), RunLinksOf(item.object, file),
                        root, fonts_, false, framedParts[text] ? &*framedParts[text] : nullptr);
    }
    if (ok != 0) root.CloseChild(0);
  }
  if (ok != 0 && row >= 0) root.CloseChild(1);
  if (ok != 0) root.CloseChild(1);
  return ok;
}

}  // namespace lm::webpage

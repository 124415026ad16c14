// Table layout of a page: text that stands clear of every other object is
// written as markup in a cell of its own; everything else is drawn into the
// page's picture in one drawing, whose covered areas become pieces without
// overlaps (objects that meet one piece around them all, cut around the
// markup texts), each a picture cell. The cells and the empty areas between
// them make one table as large as the page.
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
#include "html_image_maps.h"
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

  // The drawn areas that meet make one picture of the area around them all,
  // less the markup texts, without overlaps: a page of many shapes is a few
  // pictures, not one for each. A piece that is one object alone keeps that
  // object's link and stored picture.
  std::vector<lm::Rect32> areas;
  std::vector<size_t> areaObjects;
  for (const Box& b : boxes) {
    if (b.markup) continue;
    areas.push_back(b.area);
    areaObjects.push_back(b.object);
  }
  std::vector<lm::Rect32> drawn;
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, size_t> ownArea;
  for (const MergedArea& group : MergeOverlapping(areas)) {
    drawn.push_back(group.area);
    if (group.members == 1)
      ownArea[{group.area.top, group.area.left, group.area.bottom, group.area.right}] = areaObjects[group.first];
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

  // The objects are drawn in one drawing of the page, as the host draws it;
  // web objects after it, above all, as in positioned boxes, what lies
  // beneath each kept to draw its other looks over.
  std::vector<lm::ObjectRef> below;
  std::vector<size_t> webBoxes;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const lm::ObjectRef object = objects_[boxes[i].object].object;
    if (boxes[i].markup) continue;
    if (IsWebObject(object))
      webBoxes.push_back(i);
    else
      below.push_back(object);
  }
  if (picture.DrawAll(below) != 0) return 0;
  std::map<size_t, std::vector<uint8_t>> beneath;  // by object
  for (size_t i : webBoxes) {
    const Box& b = boxes[i];
    if (sliceIndex.Overlapping(b.area).empty()) picture.Copy(b.area, beneath[b.object]);
    if (picture.Draw(objects_[b.object].object, b.area) != 0) return 0;
  }
  // The page's link areas: the outlines of the linked objects drawn into the
  // pictures, overlapping ones cut apart so that each point has one link.
  std::set<lm::ObjectRef> drawnTexts;
  for (const Box& b : boxes)
    if (!b.markup && objects_[b.object].kind == kObjectText) drawnTexts.insert(objects_[b.object].object);
  PageLinkAreas linkAreas(page_, drawnTexts);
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
      ok = WriteMappedImage(root, sources[k], p, linkAreas.In(p, file), MapName(),
                            slicePictures[k] ? &*slicePictures[k] : nullptr, rollovers[k] ? &*rollovers[k] : nullptr,
                            preloads_);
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

// "grid": {"kind", "spacing": [H, V], "divisions": [H, V], "active", "shown",
// "snap": [X, Y]} (before version 3 "snap" was one switch for both axes) and "guides": {"flags": [A, B], "list":
// [[ORIENTATION, POSITION] ...]}; from version 4 "sections": {"shown",
// "list": [{"name", "rect", "textFlow", "option", "fixedWidths",
// "fixedGutters", "vertical", "columns": [[START, END, MARK] ...]} ...]}
// (before, a sections object kept its record as it was).
#include "document_file_guides.h"

#include <cstdio>

#include "document_file_values.h"
#include "sdk/services/guide_service.h"

namespace lm::host::docfile {

bool GuideStoreJson(const DrawingObject& object, json& out) {
  // One made without its data (as a file may give it) is written as it came.
  if (object.kind() != kObjectPlugin || object.record.empty()) return false;
  if (object.owner == kGridObjectOwner) {
    const PageGrid grid = GridOf(object);
    out["grid"] = json{{"kind", grid.kind},
                       {"spacing", json::array({FixedJson(grid.spacingH), FixedJson(grid.spacingV)})},
                       {"divisions", json::array({grid.divisionsH, grid.divisionsV})},
                       {"active", grid.active != 0},
                       {"shown", grid.shown != 0},
                       {"snap", json::array({grid.snapX != 0, grid.snapY != 0})}};
    return true;
  }
  if (object.owner == kGuidesObjectOwner) {
    const PageGuides guides = GuidesOf(object);
    json list = json::array();
    for (const PageGuide& guide : guides.list)
      list.push_back(json::array({guide.orientation, FixedJson(guide.position)}));
    out["guides"] = json{{"flags", json::array({guides.flagA, guides.flagB})}, {"list", std::move(list)}};
    return true;
  }
  if (object.owner == kSectionsObjectOwner) {
    const PageSections sections = SectionsOf(object);
    json list = json::array();
    for (const PageSection& section : sections.list) {
      json columns = json::array();
      for (const SectionColumn& column : section.columns)
        columns.push_back(json::array({FixedJson(column.start), FixedJson(column.end), column.mark}));
      list.push_back(json{{"name", NameJson(section.name)},
                          {"rect", RectJson(section.rect)},
                          {"textFlow", section.textFlow},
                          {"option", section.option},
                          {"fixedWidths", section.fixedWidths != 0},
                          {"fixedGutters", section.fixedGutters != 0},
                          {"vertical", section.vertical != 0},
                          {"columns", std::move(columns)}});
    }
    out["sections"] = json{{"shown", sections.shown != 0}, {"list", std::move(list)}};
    return true;
  }
  return false;
}

namespace {

PageSection ReadSection(const json& value, const JsonPath& at) {
  Object(value, at, {"name", "rect", "textFlow", "option", "fixedWidths", "fixedGutters", "vertical", "columns"});
  PageSection section;
  section.name = NameValue(Required(value, at, "name"), at + "/name", size_t(kSectionNameSize) - 1);
  section.rect = Rect(Required(value, at, "rect"), at + "/rect");
  section.textFlow = int32_t(Integer(Required(value, at, "textFlow"), at + "/textFlow", 1, 2));
  section.option = Int32(Required(value, at, "option"), at + "/option");
  section.fixedWidths = Bool(Required(value, at, "fixedWidths"), at + "/fixedWidths");
  section.fixedGutters = Bool(Required(value, at, "fixedGutters"), at + "/fixedGutters");
  section.vertical = Bool(Required(value, at, "vertical"), at + "/vertical");
  const json& columns = Array(Required(value, at, "columns"), at + "/columns");
  if (columns.size() > size_t(kMaxSectionColumns))
    Fail(at + "/columns", "more than " + std::to_string(kMaxSectionColumns) + " columns");
  for (size_t c = 0; c < columns.size(); ++c) {
    const JsonPath item = at + "/columns/" + std::to_string(c);
    const json& column = Array(columns[c], item, 3);
    SectionColumn read{FixedValue(column[0], item + "/0"), FixedValue(column[1], item + "/1"),
                       Int32(column[2], item + "/2")};
    if (read.end < read.start) Fail(item, "a column ends before it starts");
    section.columns.push_back(read);
  }
  return section;
}

// A section of no width or no height carries no columns anyone can see or
// hit: such sections are dropped, told in one line.
PageSections ReadSections(const json& value, const JsonPath& at) {
  Object(value, at, {"shown", "list"});
  PageSections sections;
  sections.shown = Bool(Required(value, at, "shown"), at + "/shown");
  const json& list = Array(Required(value, at, "list"), at + "/list");
  if (list.size() > size_t(kMaxPageSections))
    Fail(at + "/list", "more than " + std::to_string(kMaxPageSections) + " sections");
  size_t dropped = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    PageSection section = ReadSection(list[i], at + "/list/" + std::to_string(i));
    if (section.rect.bottom <= section.rect.top || section.rect.right <= section.rect.left) {
      ++dropped;
      continue;
    }
    sections.list.push_back(std::move(section));
  }
  if (dropped != 0) {
    std::fprintf(stderr, "lumaro: %s/list: %zu section(s) of zero size dropped\n", at.Text().c_str(), dropped);
  }
  return sections;
}

}  // namespace

bool ReadGuideStore(const json& value, const JsonPath& path, uint32_t owner, int64_t version,
                    std::vector<std::byte>& record) {
  const json* gridValue = Optional(value, "grid");
  const json* guidesValue = Optional(value, "guides");
  const json* sectionsValue = Optional(value, "sections");
  if (gridValue == nullptr && guidesValue == nullptr && sectionsValue == nullptr) return false;
  if (Optional(value, "record") != nullptr)
    Fail(path + "/record", "the guide store keeps its data readable, not also as a record");
  DrawingObject object;
  object.header.kind = kObjectPlugin;
  object.owner = owner;
  if (gridValue != nullptr) {
    const JsonPath at = path + "/grid";
    if (owner != kGridObjectOwner) Fail(at, "only the grid object has a grid");
    Object(*gridValue, at, {"kind", "spacing", "divisions", "active", "shown", "snap"});
    PageGrid grid = kDefaultPageGrid;
    grid.kind = Int32(Required(*gridValue, at, "kind"), at + "/kind");
    const json& spacing = Array(Required(*gridValue, at, "spacing"), at + "/spacing", 2);
    grid.spacingH = FixedValue(spacing[0], at + "/spacing/0");
    grid.spacingV = FixedValue(spacing[1], at + "/spacing/1");
    const json& divisions = Array(Required(*gridValue, at, "divisions"), at + "/divisions", 2);
    grid.divisionsH = Real(divisions[0], at + "/divisions/0");
    grid.divisionsV = Real(divisions[1], at + "/divisions/1");
    grid.active = Bool(Required(*gridValue, at, "active"), at + "/active");
    grid.shown = Bool(Required(*gridValue, at, "shown"), at + "/shown");
    const json& snap = Required(*gridValue, at, "snap");
    if (version < 3) {
      grid.snapX = grid.snapY = Bool(snap, at + "/snap");
    } else {
      const json& axes = Array(snap, at + "/snap", 2);
      grid.snapX = Bool(axes[0], at + "/snap/0");
      grid.snapY = Bool(axes[1], at + "/snap/1");
    }
    if (!IsValidGrid(grid)) Fail(at, "spacings must be above 0 and divisions above 0, at most 1000000");
    SetGrid(object, grid);
  }
  if (guidesValue != nullptr) {
    const JsonPath at = path + "/guides";
    if (owner != kGuidesObjectOwner) Fail(at, "only the guides object has guides");
    Object(*guidesValue, at, {"flags", "list"});
    PageGuides guides;
    const json& flags = Array(Required(*guidesValue, at, "flags"), at + "/flags", 2);
    guides.flagA = Int32(flags[0], at + "/flags/0");
    guides.flagB = Int32(flags[1], at + "/flags/1");
    const json& list = Array(Required(*guidesValue, at, "list"), at + "/list");
    if (list.size() > size_t(kMaxPageGuides))
      Fail(at + "/list", "more than " + std::to_string(kMaxPageGuides) + " guides");
    for (size_t i = 0; i < list.size(); ++i) {
      const JsonPath item = at + "/list/" + std::to_string(i);
      const json& guide = Array(list[i], item, 2);
      const int32_t orientation = int32_t(Integer(guide[0], item + "/0", kGuideHorizontal, kGuideVertical));
      guides.list.push_back({orientation, FixedValue(guide[1], item + "/1")});
    }
    SetGuides(object, guides);
  }
  if (sectionsValue != nullptr) {
    const JsonPath at = path + "/sections";
    if (owner != kSectionsObjectOwner) Fail(at, "only the sections object has sections");
    if (version < 4) Fail(at, "files before version 4 keep a sections object's record, not its sections");
    SetSections(object, ReadSections(*sectionsValue, at));
  }
  record = std::move(object.record);
  return true;
}

}  // namespace lm::host::docfile

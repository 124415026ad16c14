// GuideService's column sections. The sections object's record: the shown
// switch and the count, then each section as its name (kSectionNameSize
// bytes, zero-filled), its rectangle {top, left, bottom, right}, text flow,
// option, fixed widths, fixed gutters, vertical, the column count and its
// columns {start, end, mark}; 32-bit little-endian values each.
#include <algorithm>
#include <cstring>

#include "document_ops.h"
#include "guide_store_objects.h"
#include "sdk/byte_order.h"
#include "sdk/services/guide_service.h"

namespace lm::host {
namespace {

constexpr size_t kSectionHead = size_t(kSectionNameSize) + 4 * 10;
constexpr size_t kColumnBytes = 12;

class RecordReader {
 public:
  explicit RecordReader(const std::vector<std::byte>& record)
      : at_(reinterpret_cast<const uint8_t*>(record.data())), left_(record.size()) {}
  bool Has(size_t n) const { return left_ >= n; }
  int32_t Word() {
    const int32_t value = int32_t(LoadLE32(at_));
    at_ += 4;
    left_ -= 4;
    return value;
  }
  std::string Name() {
    const char* text = reinterpret_cast<const char*>(at_);
    std::string name(text, strnlen(text, size_t(kSectionNameSize) - 1));
    at_ += kSectionNameSize;
    left_ -= size_t(kSectionNameSize);
    return name;
  }

 private:
  const uint8_t* at_;
  size_t left_;
};

}  // namespace

PageSections SectionsOf(const DrawingObject& object) {
  PageSections sections;
  RecordReader read(object.record);
  if (!read.Has(8)) return sections;
  sections.shown = read.Word();
  const uint32_t count = uint32_t(read.Word());
  for (uint32_t i = 0; i < count && i < uint32_t(kMaxPageSections) && read.Has(kSectionHead); ++i) {
    PageSection section;
    section.name = read.Name();
    section.rect.top = read.Word();
    section.rect.left = read.Word();
    section.rect.bottom = read.Word();
    section.rect.right = read.Word();
    section.textFlow = read.Word();
    section.option = read.Word();
    section.fixedWidths = read.Word();
    section.fixedGutters = read.Word();
    section.vertical = read.Word();
    const uint32_t columns = uint32_t(read.Word());
    for (uint32_t c = 0; c < columns && c < uint32_t(kMaxSectionColumns) && read.Has(kColumnBytes); ++c) {
      SectionColumn column;
      column.start = read.Word();
      column.end = read.Word();
      column.mark = read.Word();
      section.columns.push_back(column);
    }
    sections.list.push_back(std::move(section));
  }
  return sections;
}

void SetSections(DrawingObject& object, const PageSections& sections) {
  size_t size = 8;
  for (const PageSection& section : sections.list) size += kSectionHead + kColumnBytes * section.columns.size();
  object.record.assign(size, std::byte{0});
  auto* at = reinterpret_cast<uint8_t*>(object.record.data());
  auto word = [&at](int32_t value) {
    StoreLE32(at, uint32_t(value));
    at += 4;
  };
  word(sections.shown);
  word(int32_t(sections.list.size()));
  for (const PageSection& section : sections.list) {
    std::memcpy(at, section.name.data(), std::min(section.name.size(), size_t(kSectionNameSize) - 1));
    at += kSectionNameSize;
    for (int32_t value : {section.rect.top, section.rect.left, section.rect.bottom, section.rect.right,
                          section.textFlow, section.option, section.fixedWidths, section.fixedGutters, section.vertical,
                          int32_t(section.columns.size())}) {
      word(value);
    }
    for (const SectionColumn& column : section.columns) {
      word(column.start);
      word(column.end);
      word(column.mark);
    }
  }
}

namespace {

DrawingObject* SectionsObject(PageRef ref) {
  Page* page = Docs().FindPage(ref);
  return page != nullptr ? StoreObject(*page, kSectionsObjectOwner) : nullptr;
}

// Changes the page's sections as one undoable step; -1 when the page has
// no sections object or `change` refuses.
template <typename Change>
int32_t ChangeSections(PageRef ref, Change&& change) {
  return ChangeStoreRecord<PageSections>(ref, kSectionsObjectOwner, &SectionsOf, &SetSections, change);
}

template <typename Read>
int32_t ReadSections(PageRef ref, Read&& read) {
  const DrawingObject* object = SectionsObject(ref);
  if (object == nullptr) return kResultRefused;
  return read(SectionsOf(*object)) ? kResultOk : kResultRefused;
}

bool HoldsSection(const PageSections& sections, int32_t index) {
  return index >= 1 && size_t(index) <= sections.list.size();
}
PageSection& SectionAt(PageSections& sections, int32_t index) { return sections.list[size_t(index) - 1]; }
const PageSection& SectionAt(const PageSections& sections, int32_t index) { return sections.list[size_t(index) - 1]; }

// Reads or changes one section.
template <typename Read>
int32_t ReadSection(PageRef page, int32_t index, Read&& read) {
  return ReadSections(page, [&](const PageSections& sections) {
    if (!HoldsSection(sections, index)) return false;
    read(SectionAt(sections, index));
    return true;
  });
}
template <typename Change>
int32_t ChangeSection(PageRef page, int32_t index, Change&& change) {
  return ChangeSections(page, [&](PageSections& sections) {
    return HoldsSection(sections, index) && change(SectionAt(sections, index));
  });
}

bool IsOrderedRect(const FixedRect& rect) { return rect.top <= rect.bottom && rect.left <= rect.right; }

int32_t HasPageSections(PageRef page, int32_t* present, int32_t) {
  return HasStoreObject(page, present, kSectionsObjectOwner);
}

int32_t GetGuideLayer(PageRef ref, int32_t* present, LayerRef* layerOut, int32_t) {
  if (present) *present = 0;
  if (layerOut) *layerOut = kNoRef;
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) return kResultRefused;
  const Layer* layer = GuideLayer(*page, false);
  if (present) *present = layer != nullptr ? 1 : 0;
  if (layerOut && layer != nullptr) *layerOut = layer->ref;
  return kResultOk;
}

int32_t NewSectionLayer(PageRef ref, int32_t, LayerRef* layerOut) {
  if (layerOut) *layerOut = kNoRef;
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) return kResultRefused;
  if (StoreObject(*page, kSectionsObjectOwner) == nullptr) {
    DrawingObject* object = MakeStoreObject(*page, kSectionsObjectOwner);
    if (object == nullptr) return kResultRefused;
    SetSections(*object, PageSections{});
    ObjectChange undoable(CurrentHost(), {});
    undoable.AddCreated(object->ref);
    undoable.Commit();
    Docs().FindDocument(page->document)->changed = true;
  }
  return GetGuideLayer(ref, nullptr, layerOut, 1);
}

int32_t GetSectionsObject(PageRef page, int32_t* present, ObjectRef* object) {
  return FindStoreObject(page, kSectionsObjectOwner, present, object);
}

int32_t GetSectionCount(PageRef page, int32_t* count) {
  if (count) *count = 0;
  return ReadSections(page, [count](const PageSections& sections) {
    if (count) *count = int32_t(sections.list.size());
    return true;
  });
}

// "Section N" with the smallest N no section of the page is named by.
std::string UnusedSectionName(const PageSections& sections) {
  for (size_t n = 1;; ++n) {
    const std::string name = "Section " + std::to_string(n);
    if (std::none_of(sections.list.begin(), sections.list.end(),
                     [&name](const PageSection& section) { return section.name == name; })) {
      return name;
    }
  }
}

int32_t AddSection(PageRef page, const FixedRect* rect, int32_t* index) {
  if (index) *index = 0;
  if (rect == nullptr || !IsOrderedRect(*rect)) return kResultRefused;
  return ChangeSections(page, [&](PageSections& sections) {
    if (sections.list.size() >= size_t(kMaxPageSections)) return false;
    PageSection section;
    section.name = UnusedSectionName(sections);
    section.rect = *rect;
    sections.list.push_back(std::move(section));
    if (index) *index = int32_t(sections.list.size());
    return true;
  });
}

int32_t DeleteSection(PageRef page, int32_t index) {
  return ChangeSections(page, [index](PageSections& sections) {
    if (!HoldsSection(sections, index)) return false;
    sections.list.erase(sections.list.begin() + (index - 1));
    return true;
  });
}

int32_t GetSectionName(PageRef page, int32_t index, char* name) {
  if (name == nullptr) return kResultRefused;
  name[0] = 0;
  return ReadSection(page, index,
                     [name](const PageSection& section) { CopyBounded(section.name, name, kSectionNameSize); });
}
int32_t SetSectionName(PageRef page, int32_t index, const char* name) {
  if (name == nullptr) return kResultRefused;
  const std::string text = BoundedText(name, kSectionNameSize);
  return ChangeSection(page, index, [&text](PageSection& section) {
    section.name = text;
    return true;
  });
}

int32_t GetSectionRect(PageRef page, int32_t index, FixedRect* rect) {
  if (rect == nullptr) return kResultRefused;
  return ReadSection(page, index, [rect](const PageSection& section) { *rect = section.rect; });
}
int32_t SetSectionRect(PageRef page, int32_t index, const FixedRect* rect) {
  if (rect == nullptr || !IsOrderedRect(*rect)) return kResultRefused;
  return ChangeSection(page, index, [rect](PageSection& section) {
    section.rect = *rect;
    return true;
  });
}

int32_t GetSectionSide(PageRef page, int32_t index, char* side) {
  if (side == nullptr) return kResultRefused;
  const int32_t status = ReadSection(page, index, [](const PageSection&) {});
  if (status != kResultOk) return status;
  // The first page of a spread lies on the left; a page alone counts as one.
  const bool left = CurrentHost().services().page->IsFirstSpreadPage(page) != 0;
  side[0] = left ? 'l' : 'r';
  side[1] = 0;
  return kResultOk;
}

int32_t GetSectionTextFlow(PageRef page, int32_t index, int16_t* flow) {
  if (flow == nullptr) return kResultRefused;
  return ReadSection(page, index, [flow](const PageSection& section) { *flow = int16_t(section.textFlow); });
}
int32_t SetSectionTextFlow(PageRef page, int32_t index, int16_t flow) {
  if (flow != 1 && flow != 2) return kResultRefused;
  return ChangeSection(page, index, [flow](PageSection& section) {
    section.textFlow = flow;
    return true;
  });
}

// The section's 32-bit switches and words, read and set by field.
int32_t ReadSectionWord(PageRef page, int32_t index, int32_t PageSection::*field, int32_t* value) {
  if (value == nullptr) return kResultRefused;
  return ReadSection(page, index, [&](const PageSection& section) { *value = section.*field; });
}
int32_t ChangeSectionWord(PageRef page, int32_t index, int32_t PageSection::*field, int32_t value) {
  return ChangeSection(page, index, [&](PageSection& section) {
    section.*field = value;
    return true;
  });
}

int32_t GetSectionOption(PageRef p, int32_t i, int32_t* v) { return ReadSectionWord(p, i, &PageSection::option, v); }
int32_t SetSectionOption(PageRef p, int32_t i, int32_t v) { return ChangeSectionWord(p, i, &PageSection::option, v); }
int32_t GetSectionFixedWidths(PageRef p, int32_t i, int32_t* v) {
  return ReadSectionWord(p, i, &PageSection::fixedWidths, v);
}
int32_t SetSectionFixedWidths(PageRef p, int32_t i, int32_t v) {
  return ChangeSectionWord(p, i, &PageSection::fixedWidths, v != 0);
}
int32_t GetSectionFixedGutters(PageRef p, int32_t i, int32_t* v) {
  return ReadSectionWord(p, i, &PageSection::fixedGutters, v);
}
int32_t SetSectionFixedGutters(PageRef p, int32_t i, int32_t v) {
  return ChangeSectionWord(p, i, &PageSection::fixedGutters, v != 0);
}
int32_t GetSectionVertical(PageRef p, int32_t i, int32_t* v) {
  return ReadSectionWord(p, i, &PageSection::vertical, v);
}
int32_t SetSectionVertical(PageRef p, int32_t i, int32_t v) {
  return ChangeSectionWord(p, i, &PageSection::vertical, v != 0);
}

int32_t GetColumnCount(PageRef page, int32_t index, int32_t* count) {
  if (count) *count = 0;
  return ReadSection(page, index, [count](const PageSection& section) {
    if (count) *count = int32_t(section.columns.size());
  });
}

bool HoldsColumn(const PageSection& section, int32_t column) {
  return column >= 1 && size_t(column) <= section.columns.size();
}

int32_t GetColumnEdges(PageRef page, int32_t index, int32_t column, Fixed* start, Fixed* end) {
  return ReadSections(page, [&](const PageSections& sections) {
    if (!HoldsSection(sections, index) || !HoldsColumn(SectionAt(sections, index), column)) return false;
    const SectionColumn& found = SectionAt(sections, index).columns[size_t(column) - 1];
    if (start) *start = found.start;
    if (end) *end = found.end;
    return true;
  });
}

// Changes one column of a section.
template <typename Change>
int32_t ChangeColumn(PageRef page, int32_t index, int32_t column, Change&& change) {
  return ChangeSection(page, index, [&](PageSection& section) {
    return HoldsColumn(section, column) && change(section.columns[size_t(column) - 1]);
  });
}

int32_t SetColumnEdges(PageRef page, int32_t index, int32_t column, Fixed start, Fixed end) {
  if (start > end) return kResultRefused;
  return ChangeColumn(page, index, column, [&](SectionColumn& found) {
    found.start = start;
    found.end = end;
    return true;
  });
}

int32_t AddColumn(PageRef page, int32_t index, Fixed start, Fixed end, int32_t* column) {
  if (column) *column = 0;
  if (start > end) return kResultRefused;
  return ChangeSection(page, index, [&](PageSection& section) {
    if (section.columns.size() >= size_t(kMaxSectionColumns)) return false;
    section.columns.push_back({start, end, 0});
    if (column) *column = int32_t(section.columns.size());
    return true;
  });
}

int32_t DeleteColumn(PageRef page, int32_t index, int32_t column) {
  return ChangeSection(page, index, [column](PageSection& section) {
    if (!HoldsColumn(section, column)) return false;
    section.columns.erase(section.columns.begin() + (column - 1));
    return true;
  });
}

int32_t GetColumnMark(PageRef page, int32_t index, int32_t column, int32_t* mark) {
  if (mark == nullptr) return kResultRefused;
  return ReadSections(page, [&](const PageSections& sections) {
    if (!HoldsSection(sections, index) || !HoldsColumn(SectionAt(sections, index), column)) return false;
    *mark = SectionAt(sections, index).columns[size_t(column) - 1].mark;
    return true;
  });
}
int32_t SetColumnMark(PageRef page, int32_t index, int32_t column, int32_t mark) {
  return ChangeColumn(page, index, column, [mark](SectionColumn& found) {
    found.mark = mark;
    return true;
  });
}

int32_t CommitSectionColumns(PageRef page, int32_t index, int32_t) {
  return ChangeSection(page, index, [](PageSection& section) {
    std::stable_sort(section.columns.begin(), section.columns.end(),
                     [](const SectionColumn& a, const SectionColumn& b) { return a.start < b.start; });
    return true;
  });
}

// Section updates nest; a token is the depth its Begin reached.
int32_t gSectionUpdateDepth = 0;

int32_t BeginSectionUpdate(PageRef page, int32_t index, int32_t* token) {
  if (token) *token = 0;
  const int32_t status = ReadSection(page, index, [](const PageSection&) {});
  if (status != kResultOk || token == nullptr) return kResultRefused;
  *token = ++gSectionUpdateDepth;
  return kResultOk;
}
int32_t EndSectionUpdate(int32_t token) {
  if (token < 1 || token != gSectionUpdateDepth) return kResultRefused;
  --gSectionUpdateDepth;
  return kResultOk;
}

int32_t CopyGuides(PageRef from, int32_t index, PageRef to, const void*) {
  const Page* source = Docs().FindPage(from);
  Page* target = Docs().FindPage(to);
  if (source == nullptr || target == nullptr || from == to) return kResultRefused;
  PageSection copy;
  const int32_t status = ReadSection(from, index, [&copy](const PageSection& section) { copy = section; });
  if (status != kResultOk) return status;
  const Fixed dv = target->rect.top - source->rect.top, dh = target->rect.left - source->rect.left;
  copy.rect = {copy.rect.top + dv, copy.rect.left + dh, copy.rect.bottom + dv, copy.rect.right + dh};
  if (NewSectionLayer(to, 0, nullptr) != kResultOk) return kResultRefused;
  return ChangeSections(to, [&copy](PageSections& sections) {
    std::erase_if(sections.list, [&copy](const PageSection& section) { return section.name == copy.name; });
    if (sections.list.size() >= size_t(kMaxPageSections)) return false;
    sections.list.push_back(copy);
    return true;
  });
}

int32_t GetSectionsShown(PageRef page, int32_t* shown) {
  if (shown) *shown = 0;
  return ReadSections(page, [shown](const PageSections& sections) {
    if (shown) *shown = sections.shown != 0;
    return true;
  });
}
int32_t SetSectionsShown(PageRef page, int32_t shown) {
  return ChangeSections(page, [shown](PageSections& sections) {
    sections.shown = shown != 0;
    return true;
  });
}

// The stand-in draws a page whole on every render: nothing to mark.
int32_t RefreshSection(PageRef page, int32_t index) {
  return ReadSection(page, index, [](const PageSection&) {});
}

}  // namespace

void FillSectionOperations(GuideService& table) {
  table.HasPageSections = &HasPageSections;
  table.NewSectionLayer = &NewSectionLayer;
  table.GetGuideLayer = &GetGuideLayer;
  table.GetSectionsObject = &GetSectionsObject;
  table.GetSectionCount = &GetSectionCount;
  table.AddSection = &AddSection;
  table.DeleteSection = &DeleteSection;
  table.GetSectionName = &GetSectionName;
  table.SetSectionName = &SetSectionName;
  table.GetSectionRect = &GetSectionRect;
  table.SetSectionRect = &SetSectionRect;
  table.GetSectionSide = &GetSectionSide;
  table.GetSectionTextFlow = &GetSectionTextFlow;
  table.SetSectionTextFlow = &SetSectionTextFlow;
  table.GetSectionOption = &GetSectionOption;
  table.SetSectionOption = &SetSectionOption;
  table.GetSectionFixedWidths = &GetSectionFixedWidths;
  table.SetSectionFixedWidths = &SetSectionFixedWidths;
  table.GetSectionFixedGutters = &GetSectionFixedGutters;
  table.SetSectionFixedGutters = &SetSectionFixedGutters;
  table.GetSectionVertical = &GetSectionVertical;
  table.SetSectionVertical = &SetSectionVertical;
  table.GetColumnCount = &GetColumnCount;
  table.GetColumnEdges = &GetColumnEdges;
  table.SetColumnEdges = &SetColumnEdges;
  table.AddColumn = &AddColumn;
  table.DeleteColumn = &DeleteColumn;
  table.GetColumnMark = &GetColumnMark;
  table.SetColumnMark = &SetColumnMark;
  table.CommitSectionColumns = &CommitSectionColumns;
  table.BeginSectionUpdate = &BeginSectionUpdate;
  table.EndSectionUpdate = &EndSectionUpdate;
  table.CopyGuides = &CopyGuides;
  table.GetSectionsShown = &GetSectionsShown;
  table.SetSectionsShown = &SetSectionsShown;
  table.RefreshSection = &RefreshSection;
}

}  // namespace lm::host

// GuideService: the page's guide store (sdk/services/guide_service.h). The
// grid, guides and sections objects live on the page's guide layer; the
// grid object's record is a PageGrid, the guides object's record two
// switches, a count and the guides as {orientation, position}, 32-bit
// little-endian values each.
#include <cmath>
#include <cstring>

#include "document_ops.h"
#include "document_services.h"
#include "guide_store_objects.h"
#include "host/host.h"
#include "host/undo.h"
#include "sdk/byte_order.h"
#include "sdk/services/guide_service.h"

namespace lm::host {

bool IsGuideStoreOwner(uint32_t owner) {
  return owner == kGridObjectOwner || owner == kGuidesObjectOwner || owner == kSectionsObjectOwner;
}

bool IsGuideStoreObject(const DrawingObject& object) {
  return object.kind() == kObjectPlugin && IsGuideStoreOwner(object.owner);
}

PageGrid GridOf(const DrawingObject& object) {
  PageGrid grid = kDefaultPageGrid;
  if (object.record.size() == sizeof grid) std::memcpy(&grid, object.record.data(), sizeof grid);
  return grid;
}

void SetGrid(DrawingObject& object, const PageGrid& grid) {
  object.record.resize(sizeof grid);
  std::memcpy(object.record.data(), &grid, sizeof grid);
}

bool IsValidGrid(const PageGrid& grid) {
  return grid.spacingH > 0 && grid.spacingV > 0 && grid.divisionsH > 0 && grid.divisionsV > 0 &&
         grid.divisionsH <= 1e6 && grid.divisionsV <= 1e6;
}

// The guides record: flagA, flagB and the count (32-bit each), then the
// guides, 8 bytes each; an empty record has none.
PageGuides GuidesOf(const DrawingObject& object) {
  PageGuides guides;
  const auto* bytes = reinterpret_cast<const uint8_t*>(object.record.data());
  if (object.record.size() < 12) return guides;
  guides.flagA = int32_t(LoadLE32(bytes));
  guides.flagB = int32_t(LoadLE32(bytes + 4));
  const uint32_t count = LoadLE32(bytes + 8);
  for (uint32_t i = 0; i < count && 12 + 8 * size_t(i + 1) <= object.record.size(); ++i) {
    const uint8_t* at = bytes + 12 + 8 * size_t(i);
    guides.list.push_back({int32_t(LoadLE32(at)), Fixed(LoadLE32(at + 4))});
  }
  return guides;
}

void SetGuides(DrawingObject& object, const PageGuides& guides) {
  object.record.assign(12 + 8 * guides.list.size(), std::byte{0});
  auto* bytes = reinterpret_cast<uint8_t*>(object.record.data());
  StoreLE32(bytes, uint32_t(guides.flagA));
  StoreLE32(bytes + 4, uint32_t(guides.flagB));
  StoreLE32(bytes + 8, uint32_t(guides.list.size()));
  for (size_t i = 0; i < guides.list.size(); ++i) {
    StoreLE32(bytes + 12 + 8 * i, uint32_t(guides.list[i].orientation));
    StoreLE32(bytes + 16 + 8 * i, uint32_t(guides.list[i].position));
  }
}

// The page's guide layer: its special layer, made on top when asked for.
Layer* GuideLayer(Page& page, bool make) {
  for (LayerRef ref : page.layers) {
    Layer* layer = Docs().FindLayer(ref);
    if (layer != nullptr && (layer->FlagsOn(page.ref) & kLayerSpecial) != 0) return layer;
  }
  if (!make) return nullptr;
  Document* document = Docs().FindDocument(page.document);
  const LayerRef ref = Docs().NewLayer(*document, "Guides");
  Layer* layer = Docs().FindLayer(ref);
  layer->flags = kLayerVisible | kLayerSpecial;
  if (Docs().AddLayerToPage(page.ref, ref, 0) != kResultOk) return nullptr;
  return layer;
}

DrawingObject* StoreObject(Page& page, uint32_t owner) {
  Layer* layer = GuideLayer(page, false);
  if (layer == nullptr) return nullptr;
  for (ObjectRef ref : layer->objects) {
    DrawingObject* object = Docs().FindObject(ref);
    if (object != nullptr && object->kind() == kObjectPlugin && object->owner == owner) return object;
  }
  return nullptr;
}

// A new store object of `owner` on the page's guide layer, framed by the page.
DrawingObject* MakeStoreObject(Page& page, uint32_t owner) {
  Layer* layer = GuideLayer(page, true);
  if (layer == nullptr) return nullptr;
  const ObjectRef ref = Docs().NewObject();
  DrawingObject* object = Docs().FindObject(ref);
  if (object == nullptr) return nullptr;
  object->document = page.document;
  Docs().MakeKind(*object, kObjectPlugin);
  object->owner = owner;
  object->header.bounds = object->header.frame = page.rect;
  // The grid and the guides are the layer's first two objects.
  const int32_t index = owner == kSectionsObjectOwner                                       ? 0
                        : owner == kGridObjectOwner || !StoreObject(page, kGridObjectOwner) ? 1
                                                                                            : 2;
  if (Docs().Place(ref, layer->ref, index) != kResultOk) {
    Docs().Dispose(ref);
    return nullptr;
  }
  return object;
}

int32_t HasStoreObject(PageRef ref, int32_t* present, uint32_t owner) {
  if (present) *present = 0;
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || present == nullptr) return kResultRefused;
  *present = StoreObject(*page, owner) != nullptr ? 1 : 0;
  return kResultOk;
}

// The page's store object of `owner`, when it has one.
int32_t FindStoreObject(PageRef ref, uint32_t owner, int32_t* present, ObjectRef* object) {
  if (present) *present = 0;
  if (object) *object = kNoObject;
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) return kResultRefused;
  const DrawingObject* found = StoreObject(*page, owner);
  if (present) *present = found != nullptr ? 1 : 0;
  if (object && found != nullptr) *object = found->ref;
  return kResultOk;
}

namespace {

int32_t Ask(ObjectRef ref, int32_t* result, bool (*is)(const DrawingObject&)) {
  if (result) *result = 0;
  const DrawingObject* object = Docs().FindObject(ref);
  if (object == nullptr) return kResultRefused;
  if (result) *result = is(*object) ? 1 : 0;
  return kResultOk;
}

int32_t IsGuideObject(ObjectRef object, int32_t* result) {
  return Ask(object, result, [](const DrawingObject& o) {
    return o.kind() == kObjectPlugin && (o.owner == kGridObjectOwner || o.owner == kGuidesObjectOwner);
  });
}

int32_t IsSectionObject(ObjectRef object, int32_t* result) {
  return Ask(object, result,
             [](const DrawingObject& o) { return o.kind() == kObjectPlugin && o.owner == kSectionsObjectOwner; });
}

int32_t CreateStoreObject(PageRef ref, uint32_t owner, ObjectRef* out) {
  if (out) *out = kNoObject;
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || StoreObject(*page, owner) != nullptr) return kResultRefused;
  DrawingObject* object = MakeStoreObject(*page, owner);
  if (object == nullptr) return kResultRefused;
  if (owner == kGridObjectOwner) SetGrid(*object, kDefaultPageGrid);
  if (owner == kGuidesObjectOwner) SetGuides(*object, PageGuides{});
  if (out) *out = object->ref;
  Docs().FindDocument(page->document)->changed = true;
  return kResultOk;
}

int32_t HasPageGuides(PageRef page, int32_t* present, int32_t) {
  return HasStoreObject(page, present, kGuidesObjectOwner);
}
int32_t CreatePageGuides(PageRef page, int32_t, ObjectRef* object) {
  return CreateStoreObject(page, kGuidesObjectOwner, object);
}
int32_t HasPageGrid(PageRef page, int32_t* present, int32_t) { return HasStoreObject(page, present, kGridObjectOwner); }
int32_t CreatePageGrid(PageRef page, int32_t, int32_t, ObjectRef* object) {
  return CreateStoreObject(page, kGridObjectOwner, object);
}

template <typename Change>
int32_t ChangeGuides(PageRef page, Change&& change) {
  return ChangeStoreRecord<PageGuides>(page, kGuidesObjectOwner, &GuidesOf, &SetGuides, change);
}

int32_t AddGuide(PageRef page, int32_t orientation, Fixed position, int32_t* index) {
  if (index) *index = 0;
  return ChangeGuides(page, [&](PageGuides& guides) {
    if ((orientation != kGuideHorizontal && orientation != kGuideVertical) ||
        guides.list.size() >= size_t(kMaxPageGuides)) {
      return false;
    }
    guides.list.push_back({orientation, position});
    if (index) *index = int32_t(guides.list.size());
    return true;
  });
}
int32_t SetGuidesFlagA(PageRef page, int32_t value) {
  return ChangeGuides(page, [value](PageGuides& guides) {
    guides.flagA = value;
    return true;
  });
}
int32_t SetGuidesFlagB(PageRef page, int32_t value) {
  return ChangeGuides(page, [value](PageGuides& guides) {
    guides.flagB = value;
    return true;
  });
}

// Changes the page's grid; -1 when the result is not a grid.
template <typename Change>
int32_t ChangeGrid(PageRef page, Change&& change) {
  return ChangeStoreRecord<PageGrid>(page, kGridObjectOwner, &GridOf, &SetGrid, [&](PageGrid& grid) {
    change(grid);
    return IsValidGrid(grid);
  });
}

int32_t SetGridKind(PageRef page, int32_t kind) {
  return ChangeGrid(page, [kind](PageGrid& grid) { grid.kind = kind; });
}
int32_t SetGridSpacingH(PageRef page, Fixed spacing) {
  return ChangeGrid(page, [spacing](PageGrid& grid) { grid.spacingH = spacing; });
}
int32_t SetGridSpacingV(PageRef page, Fixed spacing) {
  return ChangeGrid(page, [spacing](PageGrid& grid) { grid.spacingV = spacing; });
}
int32_t SetGridDivisionsH(PageRef page, double divisions) {
  return ChangeGrid(page, [divisions](PageGrid& grid) { grid.divisionsH = divisions; });
}
int32_t SetGridDivisionsV(PageRef page, double divisions) {
  return ChangeGrid(page, [divisions](PageGrid& grid) { grid.divisionsV = divisions; });
}
int32_t SetGridActive(PageRef page, int32_t on) {
  return ChangeGrid(page, [on](PageGrid& grid) { grid.active = on != 0; });
}
int32_t SetGridShown(PageRef page, int32_t on) {
  return ChangeGrid(page, [on](PageGrid& grid) { grid.shown = on != 0; });
}
int32_t SetGridSnap(PageRef page, int32_t on) {
  return ChangeGrid(page, [on](PageGrid& grid) { grid.snapX = grid.snapY = on != 0; });
}
int32_t SwitchGridSnapToX(PageRef page, int32_t on) {
  return ChangeGrid(page, [on](PageGrid& grid) { grid.snapX = on != 0; });
}
int32_t SwitchGridSnapToY(PageRef page, int32_t on) {
  return ChangeGrid(page, [on](PageGrid& grid) { grid.snapY = on != 0; });
}

// Reads the page's grid; -1 when the page has none.
template <typename Read>
int32_t ReadGrid(PageRef ref, Read&& read) {
  Page* page = Docs().FindPage(ref);
  const DrawingObject* object = page != nullptr ? StoreObject(*page, kGridObjectOwner) : nullptr;
  if (object == nullptr) return kResultRefused;
  read(GridOf(*object));
  return kResultOk;
}

int32_t GetGridActive(PageRef page, int32_t* value) {
  return ReadGrid(page, [value](const PageGrid& grid) {
    if (value) *value = grid.active != 0;
  });
}
int32_t GetGridSnapToX(PageRef page, int32_t* value) {
  return ReadGrid(page, [value](const PageGrid& grid) {
    if (value) *value = grid.snapX != 0;
  });
}
int32_t GetGridSnapToY(PageRef page, int32_t* value) {
  return ReadGrid(page, [value](const PageGrid& grid) {
    if (value) *value = grid.snapY != 0;
  });
}
int32_t GetGridSpacing(PageRef page, Fixed* across, Fixed* down) {
  return ReadGrid(page, [&](const PageGrid& grid) {
    if (across) *across = grid.spacingH;
    if (down) *down = grid.spacingV;
  });
}

// The nearest whole step from `origin`, in 16.16.
Fixed SnapToStep(Fixed value, Fixed origin, double step) {
  const double steps = std::round((double(value) - double(origin)) / step);
  return Fixed(std::llround(double(origin) + steps * step));
}

int32_t SnapPointToGrid(PageRef ref, const FixedPoint* point, FixedPoint* out, int32_t* snapped) {
  if (snapped) *snapped = 0;
  if (point == nullptr) return kResultRefused;
  if (out) *out = *point;
  const Page* page = Docs().FindPage(ref);
  if (page == nullptr) return kResultRefused;
  return ReadGrid(ref, [&](const PageGrid& grid) {
    if (grid.active == 0 || out == nullptr) return;
    if (grid.snapX != 0) out->h = SnapToStep(point->h, page->rect.left, double(grid.spacingH) / grid.divisionsH);
    if (grid.snapY != 0) out->v = SnapToStep(point->v, page->rect.top, double(grid.spacingV) / grid.divisionsV);
    if (snapped) *snapped = grid.snapX != 0 || grid.snapY != 0;
  });
}

// --- the grid as the Grids dialog edits it

// One field of the page's grid as it is.
template <typename T>
int32_t ReadGridField(PageRef page, T PageGrid::*field, T* out) {
  return ReadGrid(page, [&](const PageGrid& grid) {
    if (out) *out = grid.*field;
  });
}

int32_t GetGridDistanceX(PageRef page, Fixed* distance) { return ReadGridField(page, &PageGrid::spacingH, distance); }
int32_t GetGridDistanceY(PageRef page, Fixed* distance) { return ReadGridField(page, &PageGrid::spacingV, distance); }
int32_t GetGridSnapFactorX(PageRef page, double* factor) { return ReadGridField(page, &PageGrid::divisionsH, factor); }
int32_t GetGridSnapFactorY(PageRef page, double* factor) { return ReadGridField(page, &PageGrid::divisionsV, factor); }
int32_t IsGridShown(PageRef page, int32_t* shown) {
  return ReadGrid(page, [shown](const PageGrid& grid) {
    if (shown) *shown = grid.shown != 0;
  });
}

int32_t FindGridObject(PageRef page, int32_t* present, ObjectRef* object, int32_t) {
  return FindStoreObject(page, kGridObjectOwner, present, object);
}
int32_t GetGridObject(PageRef page, int32_t* present, ObjectRef* object) {
  return FindGridObject(page, present, object, 1);
}

int32_t NewPageGrid(PageRef ref, int32_t, const PageGridRecord* record, ObjectRef* out) {
  if (out) *out = kNoObject;
  Page* page = Docs().FindPage(ref);
  if (record == nullptr || page == nullptr || StoreObject(*page, kGridObjectOwner) != nullptr) return kResultRefused;
  PageGrid grid = kDefaultPageGrid;
  grid.spacingH = record->lineDistanceX;
  grid.spacingV = record->lineDistanceY;
  grid.divisionsH = record->snapFactorX;
  grid.divisionsV = record->snapFactorY;
  grid.active = record->snapOn != 0;
  grid.snapX = record->snapToX != 0;
  grid.snapY = record->snapToY != 0;
  if (!IsValidGrid(grid)) return kResultRefused;
  DrawingObject* object = MakeStoreObject(*page, kGridObjectOwner);
  if (object == nullptr) return kResultRefused;
  ObjectChange undoable(CurrentHost(), {});
  undoable.AddCreated(object->ref);
  undoable.Commit();
  SetGrid(*object, grid);
  if (out) *out = object->ref;
  Docs().FindDocument(page->document)->changed = true;
  return kResultOk;
}

// --- ruler guides

// Reads the page's guides; -1 when the page has none.
template <typename Read>
int32_t ReadGuides(PageRef ref, Read&& read) {
  Page* page = Docs().FindPage(ref);
  const DrawingObject* object = page != nullptr ? StoreObject(*page, kGuidesObjectOwner) : nullptr;
  if (object == nullptr) return kResultRefused;
  return read(GuidesOf(*object)) ? kResultOk : kResultRefused;
}

int32_t GetGuideCount(PageRef page, int32_t* count) {
  if (count) *count = 0;
  return ReadGuides(page, [count](const PageGuides& guides) {
    if (count) *count = int32_t(guides.list.size());
    return true;
  });
}
int32_t GetGuide(PageRef page, int32_t index, int32_t* orientation, Fixed* position) {
  return ReadGuides(page, [&](const PageGuides& guides) {
    if (index < 1 || size_t(index) > guides.list.size()) return false;
    if (orientation) *orientation = guides.list[size_t(index) - 1].orientation;
    if (position) *position = guides.list[size_t(index) - 1].position;
    return true;
  });
}
int32_t SetGuidePosition(PageRef page, int32_t index, Fixed position) {
  return ChangeGuides(page, [&](PageGuides& guides) {
    if (index < 1 || size_t(index) > guides.list.size()) return false;
    guides.list[size_t(index) - 1].position = position;
    return true;
  });
}
int32_t SetGuideOrientation(PageRef page, int32_t index, int32_t orientation) {
  return ChangeGuides(page, [&](PageGuides& guides) {
    if (index < 1 || size_t(index) > guides.list.size()) return false;
    if (orientation != kGuideHorizontal && orientation != kGuideVertical) return false;
    guides.list[size_t(index) - 1].orientation = orientation;
    return true;
  });
}
int32_t AreGuidesShown(PageRef page, int32_t* shown) {
  if (shown) *shown = 0;
  return ReadGuides(page, [shown](const PageGuides& guides) {
    if (shown) *shown = guides.flagA != 0;
    return true;
  });
}
int32_t GetGuidesObject(PageRef page, int32_t* present, ObjectRef* object) {
  return FindStoreObject(page, kGuidesObjectOwner, present, object);
}
int32_t GetGuidesActive(PageRef page, int32_t* value) {
  if (value) *value = 0;
  return ReadGuides(page, [value](const PageGuides& guides) {
    if (value) *value = guides.flagB != 0;
    return true;
  });
}
int32_t SetGuidesActive(PageRef page, int32_t on) { return SetGuidesFlagB(page, on != 0 ? 1 : 0); }

}  // namespace

GuideService* GuideServiceTable() {
  static GuideService table = [] {
    GuideService made{};
    made.IsGuideObject = &IsGuideObject;
    made.IsSectionObject = &IsSectionObject;
    made.HasPageGuides = &HasPageGuides;
    made.CreatePageGuides = &CreatePageGuides;
    made.AddGuide = &AddGuide;
    made.SetGuidesFlagA = &SetGuidesFlagA;
    made.SetGuidesFlagB = &SetGuidesFlagB;
    made.HasPageGrid = &HasPageGrid;
    made.CreatePageGrid = &CreatePageGrid;
    made.SetGridKind = &SetGridKind;
    made.SetGridSpacingH = &SetGridSpacingH;
    made.SetGridSpacingV = &SetGridSpacingV;
    made.SetGridDivisionsH = &SetGridDivisionsH;
    made.SetGridDivisionsV = &SetGridDivisionsV;
    made.SetGridActive = &SetGridActive;
    made.SetGridShown = &SetGridShown;
    made.SetGridSnap = &SetGridSnap;
    made.GetGridActive = &GetGridActive;
    made.GetGridSnapToX = &GetGridSnapToX;
    made.GetGridSnapToY = &GetGridSnapToY;
    made.SwitchGridSnapToX = &SwitchGridSnapToX;
    made.SwitchGridSnapToY = &SwitchGridSnapToY;
    made.GetGridSpacing = &GetGridSpacing;
    made.SnapPointToGrid = &SnapPointToGrid;
    made.GetGridDistanceX = &GetGridDistanceX;
    made.GetGridDistanceY = &GetGridDistanceY;
    made.SetGridDistanceX = &SetGridSpacingH;
    made.SetGridDistanceY = &SetGridSpacingV;
    made.GetGridSnapFactorX = &GetGridSnapFactorX;
    made.GetGridSnapFactorY = &GetGridSnapFactorY;
    made.SetGridSnapFactorX = &SetGridDivisionsH;
    made.SetGridSnapFactorY = &SetGridDivisionsV;
    made.SetGridSnapToX = &SwitchGridSnapToX;
    made.SetGridSnapToY = &SwitchGridSnapToY;
    made.SetGridSnapping = &SetGridActive;
    made.IsGridShown = &IsGridShown;
    made.GetGridObject = &GetGridObject;
    made.FindGridObject = &FindGridObject;
    made.NewPageGrid = &NewPageGrid;
    made.GetGuideCount = &GetGuideCount;
    made.GetGuide = &GetGuide;
    made.SetGuidePosition = &SetGuidePosition;
    made.SetGuideOrientation = &SetGuideOrientation;
    made.AreGuidesShown = &AreGuidesShown;
    made.GetGuidesObject = &GetGuidesObject;
    made.GetGuidesActive = &GetGuidesActive;
    made.SetGuidesActive = &SetGuidesActive;
    FillSectionOperations(made);
    FillSectionToolOperations(made);
    FillKindLayerOperations(made);
    return made;
  }();
  return &table;
}

}  // namespace lm::host

// GuideService ("QZX LM Guide Suite"): the host's per-page guide store.
//
// A page keeps its grid, ruler guides and column sections on its guide
// layer (a layer for which PageService::IsLayerSpecial answers 1). The store
// lives in three host objects of plug-in kind on that layer, owned by the
// host itself: the grid object and the guides object (its first two
// objects, the guide objects) and the sections object. The operations on
// sections and columns follow with the modules that edit them.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"

namespace lm {

struct SectionHandleHit;
struct ColumnEdgeHit;

// The owner codes of the guide store's objects (field 0x20 of the object).
inline constexpr uint32_t kGridObjectOwner = FourCC("LMgr");
inline constexpr uint32_t kGuidesObjectOwner = FourCC("LMgd");
inline constexpr uint32_t kSectionsObjectOwner = FourCC("LMsc");

struct GuideService {
  // `*result` 1 for the grid object or the guides object of a page, else 0.
  // 0 when done, -1 for no object.
  int32_t (*IsGuideObject)(ObjectRef object, int32_t* result);
  // `*result` 1 for the sections object of a page, else 0.
  int32_t (*IsSectionObject)(ObjectRef object, int32_t* result);

  // --- a page's ruler guides and grid. Each call answers 0 when done and
  // -1 for a page that is not one, a page without the guides or grid it
  // asks about, or a value out of range. `which` (1 or 2, as callers give
  // it) asks about the page itself.
  // `*present` 1 when the page has its guides object, else 0.
  int32_t (*HasPageGuides)(PageRef page, int32_t* present, int32_t which);
  // Makes the page's guides object (and its guide layer when it has none),
  // with no guides; -1 when it has one. `flags` is 0. `*object` the object.
  int32_t (*CreatePageGuides)(PageRef page, int32_t flags, ObjectRef* object);
  // Adds a guide: orientation 1 a horizontal guide at a position down the
  // page, 2 a vertical one at a position across it. `*index` its number
  // among the page's guides, from 1 (at most kMaxPageGuides).
  int32_t (*AddGuide)(PageRef page, int32_t orientation, Fixed position, int32_t* index);
  // The two switches of the page's guides (PageGuides::flagA and flagB).
  int32_t (*SetGuidesFlagA)(PageRef page, int32_t value);
  int32_t (*SetGuidesFlagB)(PageRef page, int32_t value);
  // `*present` 1 when the page has its grid object, else 0.
  int32_t (*HasPageGrid)(PageRef page, int32_t* present, int32_t which);
  // Makes the page's grid object (and its guide layer when it has none)
  // with the default grid; -1 when it has one. The two words are 0.
  int32_t (*CreatePageGrid)(PageRef page, int32_t word1, int32_t word2, ObjectRef* object);
  // The grid's settings, one by one (PageGrid).
  int32_t (*SetGridKind)(PageRef page, int32_t kind);
  int32_t (*SetGridSpacingH)(PageRef page, Fixed spacing);
  int32_t (*SetGridSpacingV)(PageRef page, Fixed spacing);
  int32_t (*SetGridDivisionsH)(PageRef page, double divisions);
  int32_t (*SetGridDivisionsV)(PageRef page, double divisions);
  int32_t (*SetGridActive)(PageRef page, int32_t on);
  int32_t (*SetGridShown)(PageRef page, int32_t on);
  // Sets both snap switches.
  int32_t (*SetGridSnap)(PageRef page, int32_t on);
  // The grid's switches and spacing as they are now (`*value` 0 or 1; the
  // spacing across and down). The snap switches are kept one per axis.
  int32_t (*GetGridActive)(PageRef page, int32_t* value);
  int32_t (*GetGridSnapToX)(PageRef page, int32_t* value);
  int32_t (*GetGridSnapToY)(PageRef page, int32_t* value);
  int32_t (*SwitchGridSnapToX)(PageRef page, int32_t on);
  int32_t (*SwitchGridSnapToY)(PageRef page, int32_t on);
  int32_t (*GetGridSpacing)(PageRef page, Fixed* across, Fixed* down);
  // The point on the page's grid nearest to `point` along each axis that
  // snaps, when the grid is active (`*snapped` 1), else the point as it is
  // (`*snapped` 0). Grid lines lie at whole multiples of the spacing divided
  // by the divisions, from the page's top left corner.
  int32_t (*SnapPointToGrid)(PageRef page, const FixedPoint* point, FixedPoint* out, int32_t* snapped);

  // --- the grid as the Grids dialog edits it. The line distances are the
  // spacings, the snap factors the divisions, snapping the grid's active
  // switch (GetGridActive).
  int32_t (*GetGridDistanceX)(PageRef page, Fixed* distance);
  int32_t (*GetGridDistanceY)(PageRef page, Fixed* distance);
  int32_t (*SetGridDistanceX)(PageRef page, Fixed distance);
  int32_t (*SetGridDistanceY)(PageRef page, Fixed distance);
  int32_t (*GetGridSnapFactorX)(PageRef page, double* factor);
  int32_t (*GetGridSnapFactorY)(PageRef page, double* factor);
  int32_t (*SetGridSnapFactorX)(PageRef page, double factor);
  int32_t (*SetGridSnapFactorY)(PageRef page, double factor);
  int32_t (*SetGridSnapToX)(PageRef page, int32_t on);
  int32_t (*SetGridSnapToY)(PageRef page, int32_t on);
  int32_t (*SetGridSnapping)(PageRef page, int32_t on);
  int32_t (*IsGridShown)(PageRef page, int32_t* shown);
  // `*present` 1 with the grid object when the page has one, else 0 and no
  // object; 0 for a page, -1 for none. FindGridObject is the same with the
  // caller's `which`.
  int32_t (*GetGridObject)(PageRef page, int32_t* present, ObjectRef* object);
  int32_t (*FindGridObject)(PageRef page, int32_t* present, ObjectRef* object, int32_t which);
  // Makes the page's grid from `record` (PageGridRecord); -1 when it has one
  // or the record is not a grid.
  int32_t (*NewPageGrid)(PageRef page, int32_t which, const struct PageGridRecord* record, ObjectRef* object);

  // --- ruler guides. Indexes from 1; positions are absolute page points.
  int32_t (*GetGuideCount)(PageRef page, int32_t* count);
  int32_t (*GetGuide)(PageRef page, int32_t index, int32_t* orientation, Fixed* position);
  int32_t (*SetGuidePosition)(PageRef page, int32_t index, Fixed position);
  int32_t (*SetGuideOrientation)(PageRef page, int32_t index, int32_t orientation);
  // Guides are shown when the guides object's first switch (flagA) is on.
  int32_t (*AreGuidesShown)(PageRef page, int32_t* shown);
  int32_t (*GetGuidesObject)(PageRef page, int32_t* present, ObjectRef* object);
  // Whether points snap to the ruler guides (the guides object's second
  // switch, flagB), as pointer positions asked with kMouseSnapGuides do.
  int32_t (*GetGuidesActive)(PageRef page, int32_t* value);
  int32_t (*SetGuidesActive)(PageRef page, int32_t on);

  // --- column sections. A page's sections are numbered from 1 in the order
  // they were added; deleting one renumbers those after it. A section's
  // columns are numbered from 1, their edges Fixed offsets from the
  // section's starting edge (its left, or its top when vertical). Each call
  // answers 0 when done and -1 for no page, no such section or column, or a
  // value out of range; changes are undoable steps of the open group.
  // `*present` 1 when the page has its sections object, else 0.
  int32_t (*HasPageSections)(PageRef page, int32_t* present, int32_t which);
  // Makes the page's sections object (and its guide layer when it has none);
  // `*layer` the guide layer. 0 also when the page has one.
  int32_t (*NewSectionLayer)(PageRef page, int32_t flags, LayerRef* layer);
  // The page's guide layer when it has one (`*present` 1).
  int32_t (*GetGuideLayer)(PageRef page, int32_t* present, LayerRef* layer, int32_t which);
  int32_t (*GetSectionsObject)(PageRef page, int32_t* present, ObjectRef* object);
  int32_t (*GetSectionCount)(PageRef page, int32_t* count);
  // A new section over `rect` (not empty), no columns, named "Section N";
  // `*index` its number. At most kMaxPageSections a page.
  int32_t (*AddSection)(PageRef page, const FixedRect* rect, int32_t* index);
  int32_t (*DeleteSection)(PageRef page, int32_t index);
  // Names: at most kSectionNameSize - 1 characters; GetSectionName fills
  // kSectionNameSize bytes, terminated.
  int32_t (*GetSectionName)(PageRef page, int32_t index, char* name);
  int32_t (*SetSectionName)(PageRef page, int32_t index, const char* name);
  int32_t (*GetSectionRect)(PageRef page, int32_t index, FixedRect* rect);
  int32_t (*SetSectionRect)(PageRef page, int32_t index, const FixedRect* rect);
  // "l" when the section lies on a left-hand page, else "r" (3 bytes).
  int32_t (*GetSectionSide)(PageRef page, int32_t index, char* side);
  // 1 text flows left to right, 2 right to left.
  int32_t (*GetSectionTextFlow)(PageRef page, int32_t index, int16_t* flow);
  int32_t (*SetSectionTextFlow)(PageRef page, int32_t index, int16_t flow);
  int32_t (*GetSectionOption)(PageRef page, int32_t index, int32_t* value);
  int32_t (*SetSectionOption)(PageRef page, int32_t index, int32_t value);
  int32_t (*GetSectionFixedWidths)(PageRef page, int32_t index, int32_t* value);
  int32_t (*SetSectionFixedWidths)(PageRef page, int32_t index, int32_t value);
  int32_t (*GetSectionFixedGutters)(PageRef page, int32_t index, int32_t* value);
  int32_t (*SetSectionFixedGutters)(PageRef page, int32_t index, int32_t value);
  int32_t (*GetSectionVertical)(PageRef page, int32_t index, int32_t* value);
  int32_t (*SetSectionVertical)(PageRef page, int32_t index, int32_t value);
  int32_t (*GetColumnCount)(PageRef page, int32_t index, int32_t* count);
  int32_t (*GetColumnEdges)(PageRef page, int32_t index, int32_t column, Fixed* start, Fixed* end);
  int32_t (*SetColumnEdges)(PageRef page, int32_t index, int32_t column, Fixed start, Fixed end);
  // Appends a column (start < end, at most kMaxSectionColumns); `*column`
  // its number.
  int32_t (*AddColumn)(PageRef page, int32_t index, Fixed start, Fixed end, int32_t* column);
  int32_t (*DeleteColumn)(PageRef page, int32_t index, int32_t column);
  // A column's mark (a word the host keeps for it; new columns have 0).
  int32_t (*GetColumnMark)(PageRef page, int32_t index, int32_t column, int32_t* mark);
  int32_t (*SetColumnMark)(PageRef page, int32_t index, int32_t column, int32_t mark);
  // Orders the section's columns by their starting edge. `flags` is 0.
  int32_t (*CommitSectionColumns)(PageRef page, int32_t index, int32_t flags);
  // Brackets a run of changes to one section; EndSectionUpdate takes the
  // token Begin gave.
  int32_t (*BeginSectionUpdate)(PageRef page, int32_t index, int32_t* token);
  int32_t (*EndSectionUpdate)(int32_t token);
  // Copies section `index` of `from` to the page `to` (its rectangle moved
  // by the difference of the two pages' corners), replacing the sections of
  // its name there. `settings` may be null.
  int32_t (*CopyGuides)(PageRef from, int32_t index, PageRef to, const void* settings);
  // Whether the page shows its sections' column guides.
  int32_t (*GetSectionsShown)(PageRef page, int32_t* shown);
  int32_t (*SetSectionsShown)(PageRef page, int32_t shown);
  // Redraws the section's area.
  int32_t (*RefreshSection)(PageRef page, int32_t index);

  // --- the section tool's hit tests on the current page (document points)
  // and its drags. A hit test answers 0 with `*hit` 0 when nothing is
  // there, -1 without a current page. The drags follow the pointer while
  // the button is held and change the section once, at the release.
  // The section under the point, the last added first; `*index` from 1.
  int32_t (*FindSectionAtPoint)(const FixedPoint* point, int32_t* hit, int32_t* index);
  int32_t (*FindSectionHandleAtPoint)(const FixedPoint* point, int32_t* hit, SectionHandleHit* handle);
  int32_t (*FindColumnEdgeAtPoint)(const FixedPoint* point, int32_t* hit, ColumnEdgeHit* edge);
  // Moves the handle's edges with the pointer; the rectangle is put in
  // order at the release and the columns are scaled with its extent.
  int32_t (*ResizeSection)(PageRef page, const SectionHandleHit* handle);
  // Moves the column edge along the section, between its neighbours.
  int32_t (*MoveColumnEdge)(PageRef page, const ColumnEdgeHit* edge);
  // Moves the whole section with the pointer.
  int32_t (*DragSection)(PageRef page, int32_t index);

  // --- layers of their own kind, made empty at `position` of the page's
  // stack (from 1; beyond the top: on top), visible, named by the host;
  // undoable steps of the open group. `*layer` the new layer.
  // A grid layer (PageService::IsLayerRestricted 1), printable.
  int32_t (*AddGridLayer)(PageRef page, int32_t position, LayerRef* layer);
  // A guide layer (PageService::IsLayerSpecial 1), not printable. A page
  // keeps its guides on the first one.
  int32_t (*AddGuideLayer)(PageRef page, int32_t position, LayerRef* layer);
};

// A section's handle: 1 top, 2 bottom, 3 left, 4 right (the middles of its
// sides), 5 top left, 6 top right, 7 bottom left, 8 bottom right.
struct SectionHandleHit {
  int32_t section;
  int32_t handle;
};
static_assert(sizeof(SectionHandleHit) == 8);
enum SectionHandle : int32_t {
  kHandleTop = 1,
  kHandleBottom,
  kHandleLeft,
  kHandleRight,
  kHandleTopLeft,
  kHandleTopRight,
  kHandleBottomLeft,
  kHandleBottomRight,
};

// A column edge as the host found it; callers hand it back unread.
struct ColumnEdgeHit {
  int32_t section;
  int32_t column;
  int32_t end;  // 0 the column's starting edge, 1 its ending edge
};
static_assert(sizeof(ColumnEdgeHit) == 12);

inline constexpr int32_t kSectionNameSize = 20;
inline constexpr int32_t kMaxPageSections = 16384;
inline constexpr int32_t kMaxSectionColumns = 4096;

// What NewPageGrid takes: the grid a Grids dialog asks for.
struct PageGridRecord {
  int32_t snapOn;  // 1 when either axis snaps
  int32_t snapToX;
  int32_t snapToY;
  Fixed lineDistanceX;
  Fixed lineDistanceY;
  double snapFactorX;
  double snapFactorY;
};

// The host asks the guides module for one of its dialogs (a broadcast):
// kind 1 the Grids dialog (`a` which, `b` the address of a result word that
// receives the grid object, or 0), kind 3 the Guide dialog of ruler guide
// `a` of the current page.
inline constexpr uint32_t TM_GUIDE_DIALOG_REQUEST = 0x0B000035;
struct GuideDialogRequest {
  int16_t kind;
  int32_t a;
  intptr_t b;
};
template <>
struct MessageRecord<TM_GUIDE_DIALOG_REQUEST> {
  using type = GuideDialogRequest;
};
// A broadcast without its request is not the guides module's (0).
template <>
struct MessageDoor<TM_GUIDE_DIALOG_REQUEST> : EventDoor {};
inline constexpr int16_t kGuideRequestGrids = 1;
inline constexpr int16_t kGuideRequestGuide = 3;

// The grid a page's grid object keeps: its kind, the points between its
// lines across (H) and down (V), the snap step as a share of the line
// spacing, and whether it is active, shown and snapped to. Spacings and
// divisions are above 0.
struct PageGrid {
  int32_t kind;
  Fixed spacingH;
  Fixed spacingV;
  double divisionsH;
  double divisionsV;
  int32_t active;
  int32_t shown;
  int32_t snapX;  // across: horizontal positions snap
  int32_t snapY;  // down: vertical positions snap
};
inline constexpr PageGrid kDefaultPageGrid{0, 36 << 16, 36 << 16, 1.0, 1.0, 0, 0, 0, 0};

inline constexpr int32_t kGuideHorizontal = 1;
inline constexpr int32_t kGuideVertical = 2;
inline constexpr int32_t kMaxPageGuides = 1024;

}  // namespace lm

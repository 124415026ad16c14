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

#include "sdk/procs/documents_types.h"

namespace lm {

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
};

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

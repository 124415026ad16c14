// GuideService ("QZX LM Guide Suite"): the host's per-page guide store.
//
// A page keeps its grid, ruler guides and column sections on its guide
// layer (a layer for which PageService::IsLayerSpecial answers 1). The store
// lives in three host objects of plug-in kind on that layer, owned by the
// host itself: the grid object and the guides object (its first two
// objects, the guide objects) and the sections object. The operations on
// grids, guides, sections and columns follow with the modules that edit them.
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
};

}  // namespace lm

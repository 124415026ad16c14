// How the export view hands each object to the movie: as drawing, which
// becomes shapes, or as one picture of its pixels.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::flash {

// Past this many character ids or depths every object goes out as one
// picture: a bitmap costs the movie one id and one depth, where the shapes
// of a drawing may cost many.
inline constexpr uint32_t kPictureLimit = 40000;

// The view's answer for `object` (ViewObjectDrawing) with `ids` character
// ids and `depths` depths used: below the limit only an object painted with
// a vector-fill ink (whose look only its owner knows) goes out as pixels.
int32_t ClassifyViewObject(lm::ObjectRef object, uint32_t ids, uint32_t depths);

// The view's classifier; `filter` is the FlashFilter of the run.
int32_t FlashViewDrawProc(lm::ObjectRef object, void* filter);

}  // namespace lm::flash

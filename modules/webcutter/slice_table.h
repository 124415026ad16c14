// The HTML table of slices: the page that puts the exported images back
// together, the images of its empty places and its spacer GIF, and the
// links of the slices.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/files_types.h"
#include "slice_export.h"

namespace lm::webcutter {

inline constexpr size_t kSpacerGifSize = 43;
extern const uint8_t kSpacerGif[kSpacerGifSize];
inline constexpr size_t kHrefSize = 261;

// Writes the table of `cells` (laid out, in row order) into `html`, which
// the writer takes over: the file is written beside its target and moved
// into place only when every text was written. `left` and `top` are the
// table's corner in screen pixels of the page; `mode` is the export's
// replace mode, which the written empty-place images and the spacer follow.
// 1 written, 0 not.
int32_t WriteSliceTable(SliceCellList& cells, FileSpec html, const char* folder, const char* subfolder,
                        const SliceExportSettings& settings, int32_t left, int32_t top, int32_t tableWidth,
                        int32_t* mode);

// The image of an empty place ("auto0001" ...): 1 written with its source
// text in `source` (kLinkSourceSize bytes), else 0.
int32_t RenderGapImage(const FixedRect& area, int32_t number, const char* folder, const char* subfolder,
                       const SliceExportSettings& settings, char* source, int32_t* mode);
// The 43-byte spacer GIF; `source` is filled once the name is known, also
// when the writing then fails. 1 written, 0 not.
int32_t WriteSpacerGif(const char* folder, const char* subfolder, const char* name, char* source, int32_t* mode);

// The slice's link, URL-escaped, another page's name as its file and the
// current page's as "#"; empty when it has none.
void GetSliceLink(ObjectRef slice, char* href, size_t size);
void ResolvePageLink(char* href, size_t size);
// "#RRGGBB" of the page colour.
void FormatPageColor(char* text, size_t size);

}  // namespace lm::webcutter

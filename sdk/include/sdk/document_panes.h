// The bands a module docks into a document window, as the host asks for
// their sizes to lay out the window's view around them.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"

namespace lm {

// To the type module ('type'): the width of the side band and the height of
// the top band its panes take in the current document's window. The module
// writes the palette height always (0 when hidden) and the band width only
// when its vertical pane shows; it answers 1 when it wrote them.
inline constexpr uint32_t TM_GET_PANE_SIZES = 0x0B000002;
struct PaneSizesRecord {
  int16_t* rulerWidth;
  int16_t* paletteHeight;
};
template <>
struct MessageRecord<TM_GET_PANE_SIZES> {
  using type = PaneSizesRecord;
};

// To the type module: the document window's view area is `width` by `height`
// pixels (scroll bars left out); the module fits its pane windows to it and
// answers 1 when it moved the palette.
inline constexpr uint32_t TM_RESIZE_PANES = 0x0B00000B;
struct PaneResizeRecord {
  int32_t width;
  int32_t height;
};
template <>
struct MessageRecord<TM_RESIZE_PANES> {
  using type = PaneResizeRecord;
};

}  // namespace lm

// The host's string table and text converters.
#pragma once

#include "sdk/module_resources.h"

namespace lm::host {

class Host;

// The host's own resources: its string table and the templates of its own
// pop-ups, reached as appInstance.
extern const ModuleResources kHostResources;

// The ink picker's pop-up and its list of inks (a row's value is the entry).
inline constexpr int16_t kInkPickerDialog = 30900;
// The frame picker: the same list of the document's strokes.
inline constexpr int16_t kFramePickerDialog = 30901;
inline constexpr int16_t kInkPickerList = 10;
// The pen settings' list of stroke styles, a pop-up above the chosen
// style's own pane.
inline constexpr int16_t kStrokeStylesDialog = 30902;
inline constexpr int16_t kStrokeStylesPopup = 11;

class Strings {
 public:
  explicit Strings(Host& host);
};

}  // namespace lm::host

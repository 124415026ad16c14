// The state of the module's menu items: which Wrap commands the selection
// allows, their help texts, and the command that shows or hides the text
// flow bars.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// What the selection holds for the wrap commands. Past ten objects the scan
// stops and reports ten objects, one wrap and one text.
struct SelectionScan {
  int32_t count = 0;
  int32_t wraps = 0;
  int32_t texts = 0;
  int32_t others = 0;
  // An object the wrap commands leave alone: a locked-down one, or one
  // owned by an embedding, editing or 3-D tool.
  bool blocked = false;
};
inline constexpr int32_t kScanLimit = 10;
SelectionScan ScanSelection();

void EnableWrapMenuItem(int32_t command, MenuHandle item);
void ShowWrapMenuHelp(int32_t command);
// Command 8: the flow bars shown become hidden and the other way round.
void ToggleFlowBars();

}  // namespace lm::flowwrap

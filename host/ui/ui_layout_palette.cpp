// The Window menu's document layout palette shown at a place on the screen:
// the host asks the palette's owner to place and show it.
#include <cmath>
#include <string>

#include "host/host.h"
#include "host/tools.h"
#include "host/ui_play.h"
#include "sdk/fixed.h"
#include "sdk/procs/layout_types.h"

namespace lm::host {

std::string ShowLayoutPaletteAt(Host& host, const double* place) {
  const int16_t owner = host.tools().Find(FourCC("LayD"));
  if (owner < 0) return "no module shows the document layout palette";
  // The record is vertical first; a coordinate of kLayoutPlaceKeep or more
  // leaves the palette where it stands.
  LayoutPlacePaletteRecord record{int16_t(std::lround(place[1])), int16_t(std::lround(place[0]))};
  host.tools().Send<TM_LAYOUT_PLACE_PALETTE>(owner, record);
  return "";
}

}  // namespace lm::host

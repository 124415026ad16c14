// The selected object's colour.
#include "selection_color.h"

#include <cstring>
#include <string>

#include "color_panes.h"
#include "color_state.h"
#include "sdk/sdk.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "shell/text_inks.h"

namespace lm::colors {

void PickUpSelectionColor() {
  HostProcs& host = Host();
  if (host.CountSelectedObjects() != 1) return;
  const ObjectRef object = host.GetMemberObject(kSelectionObject, 0);
  if (object == kNoObject || object == 0) return;
  const bool pen = host.GetInkPaletteTarget(0) != 0;
  InkRef ink = 0;
  if (IsTextObject(object)) {
    InkRef fill = 0, frame = 0;
    GetTextInks(fill, frame);
    ink = pen ? frame : fill;
  } else if (host.GetObjectKind(object) != kObjectGroup) {
    ink = pen ? host.GetObjectPenInk(object) : host.GetObjectFillInk(object);
  }
  if (ink < 1 || host.GetInkType(ink) != kInkSolid) return;
  const void* data = host.GetInkData(ink);
  if (data == nullptr || host.GetInkDataSize(ink) < sizeof(ColorRecord)) return;
  ColorManagerState& state = ModuleColorState();
  ColorRecord color{};
  std::memcpy(&color, data, sizeof color);
  if (state.convert != 0) ConvertToPaneModel(state, color);
  char name[256] = {};
  host.GetInkName(ink, name, sizeof name);
  ShowColor(state, color, name[0] != '\0' ? std::string(name) : DescribeColor(color));
}

}  // namespace lm::colors

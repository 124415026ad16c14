// The host's remote move: the remote move tool leaves its presses to the
// host, which drags the pixel selection with the pointer.
#include <cmath>

#include "host/host.h"
#include "host/painting.h"
#include "host/ui.h"
#include "sdk/fourcc.h"
#include "sdk/image_records.h"

namespace lm::host {

void Painting::MoveSelectionByDrag(const std::vector<PointerSample>& samples) {
  const PaletteTool* tool = host_.ui().currentTool();
  if (tool == nullptr || tool->data.code != FourCC("movr") || samples.size() < 2 || !current_) return;
  const ImageRecord* record = Record(current_->image);
  if (record == nullptr || (record->selectionMask == nullptr && !record->floating)) return;
  const int32_t dv = int32_t(std::lround(samples.back().v - samples.front().v));
  const int32_t dh = int32_t(std::lround(samples.back().h - samples.front().h));
  if (dv == 0 && dh == 0) return;
  // The selected pixels are lifted, leaving the pen colour, and go along.
  if (!record->floating && Float(false, nullptr) != 0) return;
  MoveFloat(dv, dh);
}

}  // namespace lm::host

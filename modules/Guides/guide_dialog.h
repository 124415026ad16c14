// The Guide dialog: one ruler guide of the current page, its direction and
// its position from the ruler zero, changed as one undoable step.
#pragma once

#include <cstdint>

#include "sdk/fixed.h"
#include "sdk/procs/documents_types.h"

namespace lm::guides {

struct GuideEdit {
  int32_t orientation;   // kGuideHorizontal or kGuideVertical
  double guidePosition;  // points from the ruler zero of its direction
};

// The limits of the position field, in points from the ruler zero.
inline constexpr double kGuidePositionLimit = 30000.0;

// The ruler zero a guide of `orientation` is measured from.
Fixed RulerZero(int32_t orientation);
// Between the stored (absolute) position and the one shown.
double ShownGuidePosition(int32_t orientation, Fixed stored);
Fixed StoredGuidePosition(int32_t orientation, double shown);

int32_t ApplyGuide(PageRef page, int32_t index, const GuideEdit& edit);
// Opens the dialog for guide `index` (from 1) of the current page; nothing
// opens for a guide the page does not have. The dialog's answer, or the
// status of the change after OK.
int32_t RunGuideDialog(int32_t index);

}  // namespace lm::guides

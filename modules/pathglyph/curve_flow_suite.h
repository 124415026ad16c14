// The Curve Flow suite other modules reach curve text through: published
// with the module's suites, withdrawn as a table of null entries and put
// back on restore.
#pragma once

#include <cstdint>

#include "sdk/suites/curve_flow.h"

namespace lm::pathglyph {

// The members in slot order; those not offered are null.
CurveFlowSuite CurveFlowMembers();

int32_t PublishCurveFlowSuite();
int32_t WithdrawCurveFlowSuite();
int32_t RestoreCurveFlowSuite();

}  // namespace lm::pathglyph

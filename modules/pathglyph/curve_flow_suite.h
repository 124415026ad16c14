// The Curve Flow suite other modules reach curve text through: published
// with the module's suites, withdrawn as a table of null entries and put
// back on restore.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/suites/curve_flow.h"

namespace lm::pathglyph {

// The members in slot order; those not offered are null.
CurveFlowSuite CurveFlowMembers();

// Replaces `count` characters from `first` (-1: the edit's selection) of the
// object (0: the one edited) by the text, as one step of undo; 0 or the error.
int32_t ReplaceCurveTextRange(ObjectRef object, const char* text, int32_t first, int32_t count);

int32_t PublishCurveFlowSuite();
int32_t WithdrawCurveFlowSuite();
int32_t RestoreCurveFlowSuite();

}  // namespace lm::pathglyph

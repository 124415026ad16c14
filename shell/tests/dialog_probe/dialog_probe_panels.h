// The probe's panel messages, handled apart from its dialogs.
#pragma once

#include <cstdint>

#include "sdk/tool_params.h"

// True when the message was a panel message; its answer goes into *answer.
bool PanelMessage(lm::ToolParams& params, int32_t* answer);

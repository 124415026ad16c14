// The paint-tools module's door: every message the host sends the module.
#pragma once

#include <cstdint>

namespace lm::brushwork {

int32_t PaintToolsDispatch();

}  // namespace lm::brushwork

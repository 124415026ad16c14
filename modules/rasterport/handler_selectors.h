// The selectors the import and export drivers call a row's handler with.
#pragma once

#include <cstdint>

namespace lm::rasterport {

enum HandlerSelector : int16_t {
  kSelectAbout = 0,
  kSelectStart = 1,
  kSelectContinue = 2,
  kSelectFinish = 3,
  kSelectPrepare = 4,  // the handler says how much memory it works in
  kSelectEnd = 5,      // import handlers only
};

}  // namespace lm::rasterport

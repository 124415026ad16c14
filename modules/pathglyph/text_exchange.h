// The text exchange of the speller and the find module with curve text.
#pragma once

#include <cstdint>

#include "sdk/text_exchange.h"

namespace lm::pathglyph {

// An object's text (not edited): asked for with length 0, or put back.
int32_t ExchangeObjectText(TextExchangeRecord& record);
// The same with the running edit's selection (its whole text without one).
int32_t ExchangeEditedText(TextExchangeRecord& record);

}  // namespace lm::pathglyph

// The exporters' link requests (TM_GET_OBJECT_URL): an object's URL text and
// the areas the link covers.
#pragma once

#include "sdk/suites/url_engine.h"

namespace lm::linkmarks {

void AnswerObjectUrl(ObjectUrlRequest& request);

}  // namespace lm::linkmarks

// The attributes of the "a" element written around an exported object that
// has a link; the link itself is asked through the framework's URL request
// (exportkit/url_request.h).
#pragma once

#include "exportkit/markup.h"

namespace lm::vectorweb {

// "xlink:href" (the link URL-escaped and fit for XML, or "#" for an empty
// link) and "target" on the element added last to `node`.
int32_t WriteLinkAttributes(lm::exportkit::MarkupNode& node, const char* link);

}  // namespace lm::vectorweb

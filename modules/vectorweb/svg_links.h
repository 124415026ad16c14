// The attributes of the "a" element written around an exported object that
// has a link; the link itself is asked through the framework's URL request
// (exportkit/url_request.h).
#pragma once

#include "exportkit/markup.h"

namespace lm::vectorweb {

class SvgDocFile;

// "xlink:href" and "target" on the element added last to `node`: a link that
// names a page of the run goes to that page (`file` knows where it is
// written; "_self" for a page file), any other to its text, URL-escaped
// ("_top"); an empty link is "#".
int32_t WriteLinkAttributes(lm::exportkit::MarkupNode& node, const char* link, const SvgDocFile* file);

}  // namespace lm::vectorweb

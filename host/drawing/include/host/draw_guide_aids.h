// The page's guide store as the user sees it on screen: the grid's dots
// and the ruler guides, each drawn only while shown, in the guide layer's
// colour. Never part of what prints or exports.
#pragma once

#include "sdk/procs/documents_types.h"

namespace lm::host {

class Host;
class RasterTarget;

void DrawGuideAids(Host& host, PageRef page, RasterTarget& raster);

}  // namespace lm::host

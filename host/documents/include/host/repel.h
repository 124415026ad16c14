// Repelling objects: the document's set of objects that keep text clear of
// their areas, and the areas a text's lines flow around.
#pragma once

#include <vector>

#include "host/document_model.h"
#include "host/text_layout.h"

namespace lm::host {

// The areas of the repelling objects of the text's page that it keeps clear
// of, each grown by its stand-offs; none for a text that may not wrap or is
// on no page.
std::vector<RepelArea> RepelAreasFor(const DrawingObject& text);

void InstallRepelProcs(HostProcs& procs);

}  // namespace lm::host

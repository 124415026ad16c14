// EPSF objects in PostScript output: the object's own PostScript, wrapped
// in a prologue that keeps it from disturbing the page and a trailer that
// restores it, placed by a transformation that maps its bounding box onto
// the object's frame; on separated output only what belongs to the plate.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/epsf_record.h"
#include "sdk/geometry.h"

namespace lm::postframe {

// Whether the host is writing PostScript (composite or plates).
bool IsPostScriptOutput();
// Whether the port captures the drawing as PostScript (capture kind 2): the
// object's preview and then its own PostScript both go to the capture.
bool IsPostScriptCapture();
// Whether the host is writing one plate of separated output.
bool IsSeparatedOutput();

// The placement line: -llx -ury xscale yscale left top ex.
std::string PlacementLine(const EpsfRecord& record, const FixedRect& frame);

// The plate digit (0 black, 1 yellow, 2 magenta, 3 cyan, 4 custom) the
// record prints on for the host's plate, or -1 when it has nothing there.
int32_t SelectSeparationPlate(const EpsfRecord& record, int32_t hostPlate);

// Writes the object's PostScript through the view's pass-through; the
// record is `size` bytes. False when a referenced file could not be read
// (the object is then left out, and the user told).
bool WriteEpsfPostScript(const EpsfRecord& record, uint32_t size, const FixedRect& frame);

}  // namespace lm::postframe

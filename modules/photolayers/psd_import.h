// The file import of the merged image: one paint object on the current
// layer, its transparency (when the file marks one) matted over white.
#pragma once

#include "psd_layers.h"
#include "psd_paths.h"
#include "sdk/records.h"

namespace lm::photolayers {

// The layers of one file as objects: one paint object per usable layer with
// its mask, in a group when there are several or paths are wanted, or each
// on a layer of its own; then the file's paths. `firstOnCurrentLayer`: with
// separate layers the first object stays on the current layer. *made is the
// group or the single object (none with separate layers). `fillCanvas`: the
// file opens as a page of its canvas, so a lone layer that leaves part of
// the canvas empty is grouped too.
int16_t PlaceFileLayers(PsdLayerSet& layers, const PsdImportOptions& options, PsdPathList& paths,
                        bool firstOnCurrentLayer, ObjectRef* made, bool fillCanvas = false);
// The sentence of a failed read: the reader's reason or the status's.
const char* PsdFailureReason(int16_t status, const char* refusal);

void ImportPhotoshopFile(FileRecord& record);

}  // namespace lm::photolayers

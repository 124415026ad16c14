// Copies of layers in place of shared ones, and the " Copy" suffix their
// names take.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Appends " Copy" to the NUL-terminated name in a buffer of `size` bytes,
// unless the name holds " Copy" already in any letter case or the suffix
// does not fit; a layer name (20 bytes) at 15 characters or more gets none.
void AppendCopySuffix(char* name, int32_t size);

// Places a copy of each listed layer on the page at `position` (0: nothing
// done), in list order; copies made on the master page also go onto every
// page linked to it. `copies` receives the copies; on a failure it is
// emptied, copies never placed are freed and placed ones stay for the
// caller's undo group. 0 or the host's status.
int32_t CopyLayersToPage(PageRef page, int32_t position, const std::vector<LayerRef>& layers,
                         std::vector<LayerRef>* copies);
// Places the listed layers themselves on the page at `position`, skipping
// those it holds; nothing on the master page or at position 0.
int32_t ShareLayersToPage(PageRef page, int32_t position, const std::vector<LayerRef>& layers);
// The page holds an unshared copy of the layer, named with the " Copy"
// suffix, in its place in the stack; the layer stays on its other pages.
// No undo step of its own. 0 or the first failing host status.
int32_t ReplaceLayerWithCopy(PageRef page, LayerRef layer);

// The page keeps an unshared copy of the layer at its place in the stack;
// the layer stays on its other pages. One undo step; 0 or the host's status.
int32_t UnshareLayerOnPage(PageRef page, LayerRef layer);
// The same on every page that holds the layer, as one undo step.
void UnshareLayerEverywhere(LayerRef layer);
// The question whether every instance is un-shared.
bool AskUnshareEverywhere();
// The palette menu's Un-Share Layer: asks whether every instance goes, and
// records the step.
void UnshareLayerCommand();

}  // namespace lm::sheetdeck

// A lock given to a layer or a page reaches the frames of the linked texts
// on it: every frame of such a chain but its last takes the lock, so that
// the frames the text runs through are not moved apart from the rest.
#pragma once

#include <cstdint>

#include "sdk/procs/layout_types.h"
#include "sdk/sdk.h"

namespace lm::flowwrap {

// The layer-state notice: a page's lock {page, 0, on} reaches the chains on
// every layer of the page, a layer's lock {0, layer, on} those on the layer;
// the state of one layer on one page (both named) is no lock.
void SetLinkedTextFlags(const LayerStateNotice& notice);
// Sets (`on`) or clears the lock of every frame of the object's chain that
// has a next frame, from its first frame on.
void SetChainFlag(ObjectRef object, bool on);

}  // namespace lm::flowwrap

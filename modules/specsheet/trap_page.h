// The Trap page of the Object Specs palette: the selection's output
// settings (do not print, overprint, trapping by choke or spread), which of
// them a selection allows, and applying them to every selected object.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::specsheet {

// The object flags of overprinting (set and cleared together) and trapping.
inline constexpr uint32_t kOverprintPair = kObjectOverprintFill | kObjectOverprintPen;
inline constexpr uint32_t kTrapPair = kObjectChoke | kObjectSpread;

void InitTrapPage();
// The Trap tab came forward, or the selection changed while it is current.
void ReadTrapPage();
int32_t TrapPageHit(int32_t item);
// The bar's Apply on the Trap tab; records the trap step.
int32_t ApplyTrapSettings();

// Sets and clears object flags on every selected object and the members of
// selected groups, as one undo group; the host's error alert when the
// state cannot be kept for undo, and then no object changes.
int32_t ApplyObjectFlags(uint32_t set, uint32_t clear);
// True when a selected object is, or a selected group holds, a paint object.
bool SelectionHasPaintObject();

}  // namespace lm::specsheet

// Where the host's palettes are, for the window states modules save.
#pragma once

#include <memory>

#include "host/keyed_blocks.h"
#include "host/ui_model.h"

namespace lm::host {

class Ui;

// The window layer of saved window states: a palette's place, size, whether
// it stays open (not while it is being closed) and whether it is in front.
std::unique_ptr<WindowLayer> MakePalettePlacements(Ui& ui);

// A palette opened again takes the size saved under its owner and state id,
// as far as its frame's limits let it.
void RestorePaletteSize(DialogWindow& palette);

}  // namespace lm::host

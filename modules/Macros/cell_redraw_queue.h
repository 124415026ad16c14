// The grids' cells wait in a queue to be drawn at idle time, one a tick, so
// that playing many macro pictures never holds the palette up. The cell
// queued last is drawn first; a negative cell is a clip-art cell whose
// preview is fetched first, after which it waits at the back.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

struct QueuedCell {
  int32_t cell;
  PanelWindow grid;
};

// The block {int32 count; count QueuedCell}, or null.
MemBlock GetCellRedrawQueue();
void QueueCellRedraw(int32_t cell, PanelWindow grid);
// The pair's index in the queue, -1 when not queued.
int32_t FindQueuedCell(int32_t cell, PanelWindow grid);
// Draws the first cell of the queue (the frame's tick).
void RedrawNextQueuedCell(PanelWindow window);
// The cells of a grid that goes away leave the queue.
void ForgetQueuedCellsOf(PanelWindow grid);
void FreeCellRedrawQueue();

}  // namespace lm::macros

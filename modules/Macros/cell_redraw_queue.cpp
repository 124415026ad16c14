#include "cell_redraw_queue.h"

#include <cstring>

#include "clipart/clipart_preview.h"
#include "clipart/clipart_volume.h"
#include "macro_palette.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "platform/windows.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr uint32_t kHeaderSize = 8;

int32_t& CountOf(MemBlock queue) { return *static_cast<int32_t*>(queue); }
QueuedCell* EntriesOf(MemBlock queue) {
  return reinterpret_cast<QueuedCell*>(static_cast<uint8_t*>(queue) + kHeaderSize);
}
uint32_t SizeFor(int32_t count) { return kHeaderSize + uint32_t(count) * sizeof(QueuedCell); }

void RemoveAt(MemBlock queue, int32_t index) {
  QueuedCell* entries = EntriesOf(queue);
  const int32_t count = CountOf(queue);
  std::memmove(entries + index, entries + index + 1, size_t(count - index - 1) * sizeof(QueuedCell));
  CountOf(queue) = count - 1;
}

}  // namespace

MemBlock GetCellRedrawQueue() {
  PaletteGlobals* globals = ModuleGlobals();
  return globals != nullptr ? globals->cellRedrawQueue : nullptr;
}

int32_t FindQueuedCell(int32_t cell, PanelWindow grid) {
  MemBlock queue = GetCellRedrawQueue();
  if (queue == nullptr) return -1;
  const QueuedCell* entries = EntriesOf(queue);
  for (int32_t i = 0; i < CountOf(queue); ++i) {
    if (entries[i].cell == cell && entries[i].grid == grid) return i;
  }
  return -1;
}

void QueueCellRedraw(int32_t cell, PanelWindow grid) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || FindQueuedCell(cell, grid) >= 0) return;
  HostProcs& host = Host();
  MemBlock queue = globals->cellRedrawQueue;
  const int32_t count = queue != nullptr ? CountOf(queue) : 0;
  bool grown = false;
  if (queue == nullptr) {
    queue = host.AllocMemBlock(SizeFor(1), kZeroFilledBlock);
    grown = queue != nullptr;
  } else {
    grown = host.ResizeMemBlock(&queue, SizeFor(count + 1)) == 0;
  }
  if (!grown) {
    // Without memory for the queue the cell is drawn at once.
    RedrawGridCell(grid, cell < 0 ? -cell : cell);
    return;
  }
  globals->cellRedrawQueue = queue;
  QueuedCell* entries = EntriesOf(queue);
  std::memmove(entries + 1, entries, size_t(count) * sizeof(QueuedCell));
  entries[0] = QueuedCell{cell, grid};
  CountOf(queue) = count + 1;
}

void RedrawNextQueuedCell(PanelWindow window) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || globals->cellRedrawQueue == nullptr || Host().IsHostBusy() != 0) return;
  MemBlock queue = globals->cellRedrawQueue;
  if (CountOf(queue) == 0) {
    CloseVolumeFiles();
  } else if (globals->queuePaused == 0) {
    PaletteGlobals& record = *GetPaletteGlobals(window);
    record.drawCellsNow = 1;
    const QueuedCell first = EntriesOf(queue)[0];
    RemoveAt(queue, 0);
    if (!platform::IsWindow(first.grid)) {
      // Its grid went away while it waited: nothing to draw into.
    } else if (first.cell < 0) {
      PrefetchClipArtPreview(-first.cell);
      // Its turn comes again once the cells before it are drawn.
      queue = globals->cellRedrawQueue;
      const int32_t count = CountOf(queue);
      EntriesOf(queue)[count] = QueuedCell{-first.cell, first.grid};
      CountOf(queue) = count + 1;
    } else {
      RedrawGridCell(first.grid, first.cell);
    }
    record.drawCellsNow = 0;
  }
  if (globals->cellRedrawQueue != nullptr && CountOf(globals->cellRedrawQueue) == 0) FreeCellRedrawQueue();
}

void ForgetQueuedCellsOf(PanelWindow grid) {
  MemBlock queue = GetCellRedrawQueue();
  if (queue == nullptr) return;
  for (int32_t i = CountOf(queue); i-- > 0;) {
    if (EntriesOf(queue)[i].grid == grid) RemoveAt(queue, i);
  }
}

void FreeCellRedrawQueue() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || globals->cellRedrawQueue == nullptr) return;
  Host().FreeMemBlock(globals->cellRedrawQueue);
  globals->cellRedrawQueue = nullptr;
}

}  // namespace lm::macros

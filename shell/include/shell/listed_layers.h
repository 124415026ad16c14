// The layers an export of listed layers names (FileRecord kind 14): its data
// block word resolved through the host's record blocks.
#pragma once

#include <vector>

#include "sdk/services/record_block_suite.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm {

// Empty when the word names no live block or the block's count does not fit it.
inline std::vector<LayerRef> ListedExportLayers(HostHandle32 word) {
  if (word == 0) return {};
  HeldSuite<RecordBlockSuite> blocks(kRecordBlockSuiteName, kRecordBlockSuiteVersion);
  if (!blocks) return {};
  const MemBlock block = blocks->BlockOfWord(word);
  return block != nullptr ? LayersInBlock(block, Host().GetBlockSize(block)) : std::vector<LayerRef>{};
}

}  // namespace lm

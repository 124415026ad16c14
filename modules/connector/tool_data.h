// The connector's own data block, kept in its tool-data word.
#pragma once

#include <cstdint>

#include "sdk/procs/messages_types.h"

namespace lm::connector {

enum MoveState : int16_t {
  kNoMove = 0,
  kMoveShown = 50,
  kMoveApplied = 51,
};

struct SmartLineToolData {
  void* cursor;  // the module's target cursor
  int32_t keep;  // 1 at start; carried over from an older block
  int16_t reserved;
  int16_t moveState;  // MoveState
  void* network;
  void* previousNetwork;
  ProcHandle attachmentHandler;  // the attachment listener's handler
};

// The block in the tool-data word, or null.
SmartLineToolData* ToolData();

}  // namespace lm::connector

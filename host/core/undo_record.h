// The host's side of an undo record, shared by the two ways of making one.
#pragma once

#include <cstdint>
#include <memory>

#include "sdk/procs/undo_types.h"
#include "sdk/services/undo_service.h"

namespace lm {

struct UndoRecord {
  enum class Path { Service, Plain };
  // Made: not posted yet. Pending: in the open group. Done / Undone: in the
  // history with its change in effect / taken back.
  enum class State { Made, Pending, Done, Undone };

  Path path = Path::Service;
  State state = State::Made;
  UndoServiceProc serviceProc = nullptr;
  UndoProcHandle plainProc{};
  uint32_t owner = 0;

  // The data block: the host's own buffer, or a block the module handed over.
  std::unique_ptr<uint8_t[]> buffer;
  uint32_t size = 0;
  uint32_t capacity = 0;
  MemBlock handedOver = nullptr;
  int32_t locks = 0;

  void* data() { return handedOver != nullptr ? handedOver : (size > 0 ? buffer.get() : nullptr); }
};

}  // namespace lm

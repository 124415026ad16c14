// UndoService: undo groups and undo records with (record, code) procedures.
#pragma once

#include <cstdint>

namespace lm {

struct UndoService {};

}  // namespace lm

// The transparency tools: one button per kind in the 'ObTs' group, one
// handler for all, each giving the objects it is used on a vector
// transparency of its kind through the gradient edit session.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/procs/ui_types.h"

namespace lm::gradient {

// 'OBRd', 'OBDc', 'OBRc', 'OBEl' and 'OBSp'.
bool IsTransparencyToolCode(uint32_t code);

// The tool's data when it is a transparency tool, else null.
const PaletteToolData* TransparencyToolData(PaletteTool* tool);

// The kind of the current tool when it is a transparency tool (its place
// in the group is its kind), else 0.
int32_t CurrentTransparencyKind();

// The tool's name for a kind ("???" for a kind no tool has).
std::string TransparencyToolName(int32_t kind);

// The handler of every transparency tool; `kind` is the tool's.
int32_t TransparencyToolProc(PaletteTool* tool, uint32_t code, void* data, int32_t kind);

// The alert of a tool chosen on a selection it cannot use, unless the
// mouse button is down.
void TellToolDoesNotApply();

}  // namespace lm::gradient

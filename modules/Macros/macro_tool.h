// The Macro tool (it places what the palettes picked) and the module's
// start and end.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

int32_t StartMacros(int16_t toolId);
void QuitMacros();
int32_t MacroToolProc(PaletteTool* tool, uint32_t code, void* data);
// 1 when the sharing server program lies next to the host application.
int32_t IsSharingServerInstalled();
bool EnsureDocumentMacroBlock();
bool EnsureApplicationMacroBlock();

// The undoable object-flag messages (200 to 202).
void SetObjectFlagWithUndo(ObjectRef object, uint32_t bits);
// TM_OBJECT_HIT_TEST: inclusive bounds, through the object's transformation.
void HitTestMacroObject(ObjectHitRecord& record);

}  // namespace lm::macros

// The Macro tool (it places what the palettes picked) and the module's
// start and end.
#pragma once

#include <cstdint>

#include <functional>

#include "palette_globals.h"
#include "sdk/sdk.h"
#include "sharelink/share_types.h"

namespace lm::macros {

int32_t StartMacros(int16_t toolId);
void QuitMacros();
int32_t MacroToolProc(PaletteTool* tool, uint32_t code, void* data);
// 1 when the sharing server program lies next to the host application.
int32_t IsSharingServerInstalled();
bool EnsureDocumentMacroBlock();
bool EnsureApplicationMacroBlock();

// The Macro tool's tick, when the sharing server is there: the own listing
// asked for again, and the server's next notification taken.
void PollSharing(PaletteGlobals& globals);
// What the tick hands each notification taken (before it is freed).
using ShareNotificationHandler = std::function<void(const sharelink::Notification&)>;
void SetShareNotificationHandler(ShareNotificationHandler handler);

// The undoable object-flag messages (200 to 202).
void SetObjectFlagWithUndo(ObjectRef object, uint32_t bits);
// TM_OBJECT_HIT_TEST: inclusive bounds, through the object's transformation.
void HitTestMacroObject(ObjectHitRecord& record);

}  // namespace lm::macros

// The "Shadow..." command of the host's effects menu, its enabling and help,
// and the Shadow suite's publication.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::shadow {

// Adds the command item; a failure is not reported.
void AddShadowMenuItem();
void ShadowMenuEnable(MenuHandle item, int32_t command);
void ShadowMenuHelp(int16_t value);
// Checks the selection, confirms and runs the Shadow dialog over a copy of
// the stored settings; OK builds the shadows, records the step and makes
// the settings the defaults; Cancel changes nothing.
void ShadowCommand();

// Objects the command can shadow: none with flag 0x2000 or an owner that
// draws itself ('OLE2', 'Edit', 'QD3D').
bool CanShadowSelection();
// What the menu asks: no member refuses effects (a locked one does).
bool SelectionAcceptsShadow(ObjectRef object);

void PublishShadowSuite();
void WithdrawShadowSuite();
void RestoreShadowSuite();

}  // namespace lm::shadow

// The ENTITIES section: the export's layers walked object by object, each
// object drawn by the host through the hooked port (or written directly:
// circles, group inserts), and the one pair that redirects the port.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

int16_t WriteEntitiesSection();
// The entities of one object; nonzero when it, or what the host drew for
// it, failed.
int16_t WriteObjectEntities(ObjectRef object);

// Puts the export's procedures into the live port; false when the host
// refused the redirection. RemovePortHooks puts the port back once, also
// after a refused or early-ended walk.
bool InstallPortHooks();
void RemovePortHooks();

int16_t WriteCircle(ObjectRef oval);
int16_t WriteFilledCircle(ObjectRef oval);
// 1 when the object's fill is a solid colour other than white.
int16_t HasSolidFill(ObjectRef object);

}  // namespace lm::cadbridge

// The commands of a placed EPSF reference: its object menu, and the object
// commands it carries out (embed the file's PostScript, convert the file into
// drawing objects, show and change where the file is).
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::postframe {

// Installs the listener of TM_OBJECT_COMMAND (at TM_INIT).
void StartObjectCommands();

// TM_OBJECT_MENU: a reference's object menu gets its commands.
void AddObjectMenuItems(const ObjectMenuRecord& record);

// TM_OBJECT_COMMAND, for the owner 'EGIN': true when it ran.
bool RunObjectCommand(ObjectCommandRecord& record);

// Embeds the referenced file's PostScript (from its PostScript start to the
// end of the file) into the object; 0, or the status that stopped it.
int16_t EmbedEpsfReference(ObjectRef object);

// The "EPSF Info..." dialog of the object.
void RunEpsfInfoDialog(ObjectRef object);

}  // namespace lm::postframe

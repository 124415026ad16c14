// The module's globals: its tool id, the suite it holds, and the tool data
// block the host keeps for it (the palette window and the recording target).
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_manager_suite.h"

namespace lm::sequencer {

struct SequencesToolData {
  DialogWindow* palette;
  ItemRef target;
};

// The action manager held from start-up; null between the host's withdrawal
// and restoration of its suites. Tests may point it at a double.
ActionManagerSuite* Suite();
void SetSuite(ActionManagerSuite* suite);
// The held suite, for callers that checked it is held.
inline ActionManagerSuite& S() { return *Suite(); }
void** SuiteSlot();

int16_t ToolId();
void SetToolId(int16_t toolId);

// The host-kept block; null before start-up sized it.
SequencesToolData* ToolData();
DialogWindow* GetPalette();
void SetPalette(DialogWindow* palette);
ItemRef GetTarget();
void SetTarget(const ItemRef& target);

// Set when a played Stop step asks playback to end; the playback loop
// clears it when it starts.
bool StopRequested();
void SetStopRequested(bool requested);

}  // namespace lm::sequencer

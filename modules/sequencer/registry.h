// The sequence set files and the loaded-set registry: which file holds each
// loaded set and whether it changed since, kept in preference block
// ('ActP', 120); saving and loading sets through the host's file dialogs;
// reloading the registered files at start-up; and the offer to save changed
// sets when the host closes.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/procs/messages_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

// The registry's layout: a count, then per entry a path, an id and a flag.
inline constexpr uint32_t kRegistryPathBytes = 1000;
inline constexpr uint32_t kRegistryEntryBytes = 1008;
inline constexpr uint32_t kRegistryGrowth = 1012;

// 1 changed, 0 unchanged, 2 when the set has no entry (or no registry).
int32_t GetChangedState(Set set);
void SetRegistryEntry(Set set, int32_t changed, const char* path);
void RemoveRegistryEntry(Set set);
// Refuses (-1, with an alert) a path that does not fit an entry.
int32_t AddRegistryEntry(Set set, const char* path);
// Whether an entry has `id`, and the largest id of any entry.
void ScanRegistryIds(uint32_t id, bool* taken, uint32_t* largest);

int32_t SaveSequenceSet(DialogWindow* parent, Set set);
// The Save command: the one selected item, when it is a set.
int32_t SaveSelectedSet(DialogWindow* palette, const RecordArray<ItemRef>& selection);
// Asks for a file, reads it into a new set at the end of the list.
int32_t LoadSequenceSet(DialogWindow* palette);
int32_t LoadRegisteredSets(int16_t toolId);
// The listener of TM_APPLICATION_CLOSING.
int32_t AskSaveChangedSets(ProcRecord* listener, int32_t second, uint32_t code, void* record);

}  // namespace lm::sequencer

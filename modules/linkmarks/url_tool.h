// The URL tool's start-up and shut-down, its settings streams (3200 the URL
// table, 3210 the server aliases), the object data of URL carriers and the
// clean-up after a document was read.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/files_types.h"

namespace lm::linkmarks {

int16_t StartUrlTool(int16_t toolId);
void QuitUrlTool();
// The byte size of the tool data block, 0 when it has none.
uint32_t ToolDataBlockSize(int16_t toolId);

// TM_SETTINGS_SIZE, WRITE, READ and SWAP; the answer of the message.
int32_t SettingsSize(SettingsStreamRecord& record);
int32_t SettingsWrite(SettingsStreamRecord& record);
int32_t SettingsRead(SettingsStreamRecord& record);
int32_t SettingsSwap(SettingsStreamRecord& record);

// TM_OBJECT_WRITE and TM_OBJECT_READ of a carrier: its URL as text.
int32_t WriteCarrierData(ObjectWriteRecord& record);
int32_t ReadCarrierData(ObjectReadRecord& record);

// Drops the entries that no object's carrier holds.
void PurgeUnheldUrlEntries();

}  // namespace lm::linkmarks

// The stand-alone show as an export: its file type, the host's export of
// the document to it, and the export recorded as a step that replays.
#pragma once

#include <string>

#include "sdk/records.h"
#include "sdk/services/action_service.h"

namespace lm::presenter {

void RegisterShowFileType();
void ExportShow(FileRecord& record);
// Records a build into `path` made from the panel as the same export step,
// so that a recorded build replays.
void RecordShowBuild(const std::string& path);
// Replays a recorded export (ids 26929 and 26054); any other step's
// result is -1.
int32_t PlayShowExport(ActionPlayRecord& request);

}  // namespace lm::presenter

// The DXF writer's frame: the options (replayed, stored option text or
// dialog 2029), the file, written beside its target and moved onto it once
// complete, and the sections in their fixed order.
#pragma once

#include <cstdint>
#include <string_view>

#include "dxf_state.h"
#include "sdk/file_messages.h"
#include "sdk/procs/documents_types.h"
#include "sdk/records.h"

namespace lm::cadbridge {

// 7 when the file was written, 0 when it failed or was cancelled (stopped,
// exportStarted and lastError tell which).
uint8_t ExportDxfFile(FileRecord* record, const DxfExportOptions* replayed);
// 0 on success, else the failure code.
int32_t ExportDxfToPath(const PathExportRecord* path);

// The options of a stored option text ("OS=UNIX, lines=asLines, ...").
DxfExportOptions OptionsFromText(const char* text);
// The three numbers of a path request's option text; false leaves `out`.
bool OptionsFromPathText(std::string_view text, DxfExportOptions* out);

// The layers an export walks: by the record's kind, the current page's
// layers (12), the current layer (13) or none otherwise; a layer takes part
// unless it is restricted, special or hidden.
int32_t ExportLayerCount(const FileRecord& record);
LayerRef ExportLayerAt(const FileRecord& record, int32_t index);
bool LayerTakesPart(LayerRef layer);

}  // namespace lm::cadbridge

// The one way a module answers a file request that did not end in a file
// read or written: every importer and exporter fails through here, so the
// record always carries its failure in the layout of sdk/file_status.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "sdk/file_status.h"
#include "sdk/records.h"

namespace lm {

// Sets the record's status to `status` (not kFileDone) and its error word to
// `error`; a kFileFailed answer's text becomes `text`, cut to the field (an
// empty one leaves the reason to the host: the error code, or what the
// module showed). Not mine and cancelled leave the text as it was.
void FailFileRequest(FileRecord& record, FileStatus status, std::string_view text = {}, int16_t error = 0);

}  // namespace lm

// Plug-in records (kind 52) that belong to other modules: grids, circles
// and cubes carry their values to their owners' objects when those are
// loaded; imported illustrations are filled by the EPSF module. Those of
// missing owners are reported and dropped with the unrecognised-data
// warning. OLE objects and codes no module knows become placeholders
// (owner 'unkn') with the record's frame.
#pragma once

#include <cstdint>

#include "objects/object_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class DocumentReader;

inline constexpr uint32_t kCubeDataSize = 64;

// `object` is already a kind-52 object with the record's frame, pen and
// fill. 0, or the host's failure; *skip drops the record (with the warning).
int32_t ConvertPluginObject(DocumentReader& reader, int32_t number, const ObjectRecord& record, ObjectRef object,
                            bool* skip);

}  // namespace lm::legacydoc

// The host services the import and the export reach on almost every step.
#pragma once

#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {

inline FileSystemService& Files() { return *Services().fileSystem; }
inline PageService& Pages() { return *Services().page; }

}  // namespace lm::cadbridge

// The host's string table and text converters.
#pragma once

#include "sdk/module_resources.h"

namespace lm::host {

class Host;

// The host's own resources: its string table, reached as appInstance.
extern const ModuleResources kHostResources;

class Strings {
 public:
  explicit Strings(Host& host);
};

}  // namespace lm::host

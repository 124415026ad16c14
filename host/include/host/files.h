#pragma once

namespace lm::host {

class Host;

class Files {
 public:
  explicit Files(Host& host);
};

}  // namespace lm::host

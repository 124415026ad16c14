#pragma once

namespace lm::host {

class Host;

class Documents {
 public:
  explicit Documents(Host& host);
};

}  // namespace lm::host

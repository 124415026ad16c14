#pragma once

namespace lm::host {

class Host;

class Actions {
 public:
  explicit Actions(Host& host);
};

}  // namespace lm::host

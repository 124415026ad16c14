#pragma once

namespace lm::host {

class Host;

class Memory {
 public:
  explicit Memory(Host& host);
};

}  // namespace lm::host

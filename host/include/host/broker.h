#pragma once

namespace lm::host {

class Host;

class Broker {
 public:
  explicit Broker(Host& host);
};

}  // namespace lm::host

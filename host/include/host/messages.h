#pragma once

namespace lm::host {

class Host;

class Messages {
 public:
  explicit Messages(Host& host);
};

}  // namespace lm::host

#pragma once

namespace lm::host {

class Host;

class Undo {
 public:
  explicit Undo(Host& host);
};

}  // namespace lm::host

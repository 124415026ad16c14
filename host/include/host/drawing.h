#pragma once

namespace lm::host {

class Host;

class Drawing {
 public:
  explicit Drawing(Host& host);
};

}  // namespace lm::host

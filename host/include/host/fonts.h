#pragma once

namespace lm::host {

class Host;

class Fonts {
 public:
  explicit Fonts(Host& host);
};

}  // namespace lm::host

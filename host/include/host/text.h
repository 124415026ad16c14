#pragma once

namespace lm::host {

class Host;

class Text {
 public:
  explicit Text(Host& host);
};

}  // namespace lm::host

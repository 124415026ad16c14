#pragma once

namespace lm::host {

class Host;

class Ui {
 public:
  explicit Ui(Host& host);
};

}  // namespace lm::host

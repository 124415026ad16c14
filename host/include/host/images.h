#pragma once

namespace lm::host {

class Host;

class Images {
 public:
  explicit Images(Host& host);
};

}  // namespace lm::host

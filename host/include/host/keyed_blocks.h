#pragma once

namespace lm::host {

class Host;

class KeyedBlocks {
 public:
  explicit KeyedBlocks(Host& host);
};

}  // namespace lm::host

// A copy of what a host information record shows of a frame's text. The
// host keeps an information record valid only until the same text is read
// again, which any walk along the chain may do; the movers work from a copy
// that lives as long as they need it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/sdk.h"

namespace lm::flowwrap {

class TextSnapshot {
 public:
  explicit TextSnapshot(const TextObjectInfo& info);
  ~TextSnapshot();
  TextSnapshot(const TextSnapshot&) = delete;
  TextSnapshot& operator=(const TextSnapshot&) = delete;

  // An information record whose tables are the copies (its shape block is none).
  const TextObjectInfo& info() const { return info_; }

 private:
  std::string chars_;
  std::vector<std::byte> runs_;
  std::vector<TextStyle> styles_;
  std::vector<TextLineEntry> lineHeights_;
  std::vector<int32_t> lineStarts_;
  void* paragraphs_ = nullptr;  // a host memory block, so that the host reads its rulers
  TextObjectInfo info_{};
};

}  // namespace lm::flowwrap

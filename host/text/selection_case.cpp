#include "host/selection_case.h"

#include <algorithm>
#include <vector>

#include "host/text.h"

namespace lm::host {

uint32_t SelectionCaseFlags(Text& text) {
  constexpr uint32_t kCaseFlags = kRunSmallCaps | kRunUpperCase | kRunLowerCase;
  TextRecord* record = text.editRecord();
  TextContent content;
  TextStyle typing{};
  if (record == nullptr || !text.Load(*record, content, &typing)) return 0;
  const int32_t length = int32_t(content.chars.size());
  const int32_t first = std::clamp<int32_t>(record->selStart, 0, length);
  const int32_t last = std::clamp<int32_t>(record->selEnd, first, length);
  if (first == last) return typing.flags & kCaseFlags;
  const std::vector<TextStyle> styles = text::Expand(content);
  uint32_t common = kCaseFlags;
  for (int32_t i = first; i < last; ++i) common &= styles[size_t(i)].flags;
  return common;
}

}  // namespace lm::host

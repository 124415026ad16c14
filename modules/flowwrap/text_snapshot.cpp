#include "text_snapshot.h"

#include <algorithm>
#include <cstring>

#include "shell/module_globals.h"

namespace lm::flowwrap {

TextSnapshot::TextSnapshot(const TextObjectInfo& info) {
  info_ = info;
  info_.shapeBlock = nullptr;
  const int32_t length = std::max(info.length, 0);
  chars_.assign(info.chars != nullptr ? info.chars : "", info.chars != nullptr ? size_t(length) : 0);
  info_.chars = chars_.c_str();
  info_.length = int32_t(chars_.size());
  if (info.runs != nullptr) {
    const size_t bytes = sizeof(TextRunTable) + (size_t(info.runs->runCount) + 1) * sizeof(TextRun);
    runs_.assign(reinterpret_cast<const std::byte*>(info.runs), reinterpret_cast<const std::byte*>(info.runs) + bytes);
    info_.runs = reinterpret_cast<const TextRunTable*>(runs_.data());
    if (info.styles != nullptr) styles_.assign(info.styles, info.styles + info.runs->styleCount);
  }
  info_.styles = styles_.data();
  const size_t lines = size_t(std::max<int16_t>(info.lineCount, 0));
  if (info.lineStarts != nullptr) lineStarts_.assign(info.lineStarts, info.lineStarts + lines + 1);
  if (info.lineHeights != nullptr) {
    const auto* heights = static_cast<const TextLineEntry*>(info.lineHeights);
    lineHeights_.assign(heights, heights + lines);
  }
  info_.lineStarts = lineStarts_.empty() ? nullptr : lineStarts_.data();
  info_.lineHeights = lineHeights_.empty() ? nullptr : lineHeights_.data();
  info_.lineCount = info_.lineStarts != nullptr ? int16_t(lines) : int16_t(0);
  info_.paragraphs = nullptr;
  if (info.paragraphs != nullptr) {
    // The formats and the rulers behind them.
    size_t size = sizeof(TextStyleBlock) + size_t(std::max(info.paragraphs->formatCount, 0)) * sizeof(ParagraphFormat);
    for (int32_t i = 1; i <= info.paragraphs->rulerCount; ++i) {
      const RulerEntryHeader* entry = Host().GetRulerEntry(info.paragraphs, i);
      if (entry == nullptr) break;
      size = size_t(reinterpret_cast<const std::byte*>(entry) - reinterpret_cast<const std::byte*>(info.paragraphs)) +
             sizeof(RulerEntryHeader) + entry->length;
    }
    paragraphs_ = Host().AllocMemBlock(uint32_t(size), kMemFlagPlain);
    if (paragraphs_ != nullptr) {
      std::memcpy(paragraphs_, info.paragraphs, size);
      info_.paragraphs = static_cast<const TextStyleBlock*>(paragraphs_);
    }
  }
}

TextSnapshot::~TextSnapshot() {
  if (paragraphs_ != nullptr) Host().FreeMemBlock(paragraphs_);
}

}  // namespace lm::flowwrap

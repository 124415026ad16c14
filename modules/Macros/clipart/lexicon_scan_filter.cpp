#include "clipart/lexicon_scan_filter.h"

#include <cstring>

namespace lm::macros {
namespace {

constexpr uint8_t kMarkInWords = 0xEE;
constexpr uint8_t kTrimmedAtEnds = 0x1F;
constexpr uint8_t kCodeStart = 0, kAfterZero = 1, kAfterTwoZeros = 2, kEscapeFirst = 3, kEnded = 19;

}  // namespace

bool LexiconScanFilter::Prepare(const uint8_t* letters, const uint8_t* collation, const uint8_t* query,
                                int32_t length) {
  if (length < 1 || length > 63) return false;
  for (int32_t i = 0; i < length; ++i)
    if (query[i] == kMarkInWords || query[i] == kTrimmedAtEnds) return false;
  // The decoder, as a word is decoded: a nibble 1-15 is one of the first 15
  // letters; 0 then 1-15 one of the next 15; 0 0 x y the byte (x - 1) * 15 +
  // y + 30. A character 0 ends the word.
  for (int state = 0; state < kStates; ++state) {
    for (int byte = 0; byte < 256; ++byte) {
      Step step{uint8_t(state), 0, {0, 0}};
      for (const uint8_t n : {uint8_t(byte >> 4), uint8_t(byte & 15)}) {
        if (step.state == kEnded) break;
        int c = -1;
        if (step.state == kCodeStart) {
          if (n != 0) {
            c = letters[n - 1];
          } else {
            step.state = kAfterZero;
          }
        } else if (step.state == kAfterZero) {
          if (n != 0) {
            c = letters[n + 14];
            step.state = kCodeStart;
          } else {
            step.state = kAfterTwoZeros;
          }
        } else if (step.state == kAfterTwoZeros) {
          step.state = uint8_t(kEscapeFirst + n);
        } else {
          c = uint8_t((step.state - kEscapeFirst - 1) * 15 + n + 30);
          step.state = kCodeStart;
        }
        if (c == 0) {
          step.state = kEnded;
        } else if (c > 0 && c != kMarkInWords && c != kTrimmedAtEnds) {
          step.chars[step.count++] = uint8_t(c);
        }
      }
      steps_[state][byte] = step;
    }
  }
  // Bit i of a character's mask: it weighs as the query's byte i. A
  // capitalised word is kept in lower case and raised by 32 when trimmed,
  // so its first letter also counts where its raised form weighs as the
  // query's first byte.
  std::memset(masks_, 0, sizeof masks_);
  for (int32_t i = 0; i < length; ++i)
    for (int c = 0; c < 256; ++c)
      if (collation[c] == collation[query[i]]) masks_[c] |= uint64_t(1) << i;
  for (int c = 0; c < 256; ++c)
    if (collation[uint8_t(c - 32)] == collation[query[0]]) masks_[c] |= 1;
  last_ = uint64_t(1) << (length - 1);
  return true;
}

int32_t LexiconScanFilter::FeedToEnd(const uint8_t* bytes, int32_t count, uint8_t* previous, bool* ended) {
  // Held in locals: the bytes read could otherwise alias them.
  uint8_t state = state_, before = *previous;
  uint64_t matched = matched_, found = 0;
  const uint64_t last = last_;
  int32_t taken = 0;
  bool end = false;
  while (taken < count) {
    const uint8_t byte = bytes[taken++];
    const Step& step = steps_[state][byte];
    state = step.state;
    for (uint8_t k = 0; k < step.count; ++k) {
      matched = ((matched << 1) | 1) & masks_[step.chars[k]];
      found |= matched & last;
    }
    // An entry ends at 0x0C after a byte whose low nibble is not 0, or at
    // 0xCF after one whose low nibble is 0 and high one is not.
    end = (byte == 0x0C && (before & 0x0F) != 0) || (byte == 0xCF && (before & 0x0F) == 0 && (before & 0xF0) != 0);
    before = byte;
    if (end) break;
  }
  state_ = state;
  matched_ = matched;
  found_ = found_ || found != 0;
  *previous = before;
  *ended = end;
  return taken;
}

}  // namespace lm::macros

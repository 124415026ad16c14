#include "coders/jpeg_symbol_words.h"

#include <array>
#include <bit>
#include <utility>

#include "coders/jpeg_block.h"
#include "coders/jpeg_huffman.h"

namespace lm::rasterport::jpeg {
namespace {

// An AC value's part of its word: its size in the index and as the count of
// extra bits, and the bits; the run's part (the AC flag and run x 11 in the
// index) is added to it.
constexpr int32_t kLargest = 1023;
constexpr std::array<uint32_t, 2 * kLargest + 1> MakeValueWords() {
  std::array<uint32_t, 2 * kLargest + 1> words{};
  for (int32_t v = -kLargest; v <= kLargest; ++v) {
    const int size = Magnitude(v);
    words[size_t(v + kLargest)] = JpegSymbolLog::Word(false, uint32_t(size), ExtraBits(v, size), size);
  }
  return words;
}
constexpr std::array<uint32_t, 2 * kLargest + 1> kValueWords = MakeValueWords();

constexpr std::array<uint32_t, 16> MakeRunWords() {
  std::array<uint32_t, 16> words{};
  for (uint32_t run = 0; run < 16; ++run) words[run] = JpegSymbolLog::Word(true, AcIndex(run, 0), 0, 0);
  return words;
}
constexpr std::array<uint32_t, 16> kRunWords = MakeRunWords();

constexpr uint32_t kSixteenZeros = JpegSymbolLog::Word(true, AcIndex(15, 0), 0, 0);
constexpr uint32_t kEndOfBand = JpegSymbolLog::Word(true, AcIndex(0, 0), 0, 0);

}  // namespace

uint32_t* LogBlockWords(const int16_t natural[64], uint64_t zigzagMask, int32_t& predictor, uint32_t* counts,
                        uint32_t* out) {
  // Symbols alternate between the two halves of the counts, so that a run
  // of one symbol does not wait for its own count's last increment.
  uint32_t* half[2] = {counts, counts + kWordCountSlots};
  auto put = [&half, &out](uint32_t word) {
    ++half[0][word >> 23];
    std::swap(half[0], half[1]);
    *out++ = word;
  };
  const int32_t diff = natural[0] - predictor;
  predictor = natural[0];
  const int category = Magnitude(diff);
  put(JpegSymbolLog::Word(false, uint32_t(category), ExtraBits(diff, category), category));
  uint64_t mask = zigzagMask & ~uint64_t(1);
  int previous = 0;
  while (mask) {
    const int k = std::countr_zero(mask);
    mask &= mask - 1;
    int run = k - previous - 1;
    for (; run > 15; run -= 16) put(kSixteenZeros);
    put(kRunWords[size_t(run)] + kValueWords[size_t(natural[kZigzagToNatural[size_t(k)]] + kLargest)]);
    previous = k;
  }
  if (previous < 63) put(kEndOfBand);
  return out;
}

}  // namespace lm::rasterport::jpeg

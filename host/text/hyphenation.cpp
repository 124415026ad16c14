#include "hyphenation.h"

#include <hyphen.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

namespace lm::host {
namespace {

// The patterns the system's hyphenation package installs.
constexpr const char* kPatternFile = "/usr/share/hyphen/hyph_en_US.dic";

struct DictionaryDeleter {
  void operator()(HyphenDict* dict) const { hnj_hyphen_free(dict); }
};

// Loaded once, on the first paragraph that asks; read-only afterwards.
HyphenDict* Dictionary() {
  static const std::unique_ptr<HyphenDict, DictionaryDeleter> dict(hnj_hyphen_load(kPatternFile));
  return dict.get();
}

}  // namespace

std::vector<int32_t> HyphenationPoints(std::string_view word, int minHead, int minTail) {
  std::vector<int32_t> points;
  const int32_t length = int32_t(word.size());
  if (length < minHead + minTail || length > 100) return points;
  std::string lower(word);
  for (char& c : lower) {
    if (!std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) return points;
    c = char(std::tolower(static_cast<unsigned char>(c)));
  }
  HyphenDict* dict = Dictionary();
  if (dict == nullptr) return points;
  std::string hyphens(size_t(length) + 5, '\0');
  char** rep = nullptr;
  int* pos = nullptr;
  int* cut = nullptr;
  const int failed = hnj_hyphen_hyphenate3(dict, lower.data(), length, hyphens.data(), nullptr, &rep, &pos, &cut,
                                           std::max(minHead, 1), std::max(minTail, 1), 1, 1);
  for (int32_t i = 0; failed == 0 && i + 1 < length; ++i) {
    const int32_t head = i + 1;
    // A break that changes the spelling there is not taken: the host draws
    // the word's own letters.
    const bool respelled = rep != nullptr && rep[i] != nullptr;
    if ((hyphens[size_t(i)] & 1) != 0 && !respelled && head >= minHead && length - head >= minTail) {
      points.push_back(head);
    }
  }
  if (rep != nullptr) {
    for (int32_t i = 0; i < length; ++i) std::free(rep[i]);
    std::free(rep);
    std::free(pos);
    std::free(cut);
  }
  return points;
}

}  // namespace lm::host

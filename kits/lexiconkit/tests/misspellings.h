// A fixed list of misspellings made from correct words: a transposition, a
// deletion, a doubling or a changed letter in turn, from a seeded generator.
#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace lm::lexiconkit {

// `words` must hold words of at least two letters; `originals`, when given,
// receives the word each misspelling was made from.
inline std::vector<std::string> Misspellings(const std::vector<std::string>& words, int count, unsigned seed,
                                             std::vector<std::string>* originals = nullptr) {
  std::mt19937 random(seed);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    std::string word = words[random() % words.size()];
    if (originals != nullptr) originals->push_back(word);
    const size_t at = random() % (word.size() - 1);
    switch (i % 4) {
      case 0: std::swap(word[at], word[at + 1]); break;
      case 1: word.erase(at, 1); break;
      case 2: word.insert(at, 1, word[at]); break;
      default: word[at] = char('a' + random() % 26); break;
    }
    out.push_back(std::move(word));
  }
  return out;
}

}  // namespace lm::lexiconkit

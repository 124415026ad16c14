// Suggestions for 1,000 misspellings: the speller's engine on a dictionary
// made from Debian's word list, beside hunspell's library given the same
// words as a word file and an affix file that names the letters to try
// (without them hunspell tries no letters in and suggests far less), both
// loaded before the timing and asked one word at a time, as hunspell -a
// asks (a check, then suggestions for a word it does not know). Before timing,
// each side's share of misspellings whose suggestions hold the word they
// were made from is printed, in all and for each kind of misspelling; the
// times compare like work only when the two are within 5 points, as the
// bench then says.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <hunspell/hunspell.hxx>

#include "bench_ratio.h"
#include "lexiconkit/dictionary_engine.h"
#include "misspellings.h"

namespace {

const char* const kWordList = "/usr/share/dict/american-english";

struct Setup {
  std::filesystem::path folder;
  std::vector<std::string> misspellings;
  std::vector<std::string> originals;
  lm::lexiconkit::SpellDictionaries engine;
  std::unique_ptr<Hunspell> hunspell;
};
Setup* gSetup = nullptr;

bool Prepare(Setup& setup) {
  setup.folder = std::filesystem::temp_directory_path() / ("speller-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(setup.folder);
  const std::string builder = std::string(LUMARO_PYTHON) + " " + LUMARO_SOURCE_DIR +
                              "/kits/lexiconkit/tests/data/make_dictionary.py --words " + kWordList + " --main " +
                              (setup.folder / "main.dic").string();
  if (std::system(builder.c_str()) != 0) return false;
  // The other checker's files: the ASCII words, one a line, after a count.
  std::ifstream list(kWordList);
  std::vector<std::string> words;
  std::vector<std::string> plain;
  for (std::string line; std::getline(list, line);) {
    bool ascii = !line.empty();
    bool letters = line.size() >= 4;
    for (char c : line) {
      ascii = ascii && uint8_t(c) < 0x80;
      letters = letters && c >= 'a' && c <= 'z';
    }
    if (ascii) words.push_back(line);
    if (letters) plain.push_back(line);
  }
  std::ofstream dic(setup.folder / "words.dic");
  dic << words.size() << "\n";
  for (const std::string& word : words) dic << word << "\n";
  std::ofstream(setup.folder / "words.aff") << "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzxjq'ESIANRTOLCDUGMPHBYFVKWZXJQ\n";
  setup.misspellings = lm::lexiconkit::Misspellings(plain, 1000, 1000, &setup.originals);
  dic.close();
  setup.hunspell =
      std::make_unique<Hunspell>((setup.folder / "words.aff").c_str(), (setup.folder / "words.dic").c_str());
  if (setup.engine.OpenMain((setup.folder / "main.dic").c_str(), false) != 0) return false;
  setup.engine.PreloadWordData();
  setup.engine.UseEmptyUserList();
  return true;
}

void OurSuggestions(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& word : gSetup->misspellings) bytes += gSetup->engine.SuggestSpellings(word.c_str()).size();
  }
  state.counters["bytes"] = double(bytes);
}

// What hunspell -a answers for a word: nothing for a word it knows, its
// suggestions for one it does not.
std::vector<std::string> HunspellAnswer(Hunspell& hunspell, const std::string& word) {
  if (hunspell.spell(word)) return {};
  return hunspell.suggest(word);
}

void HunspellSuggestions(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& word : gSetup->misspellings) {
      for (const std::string& suggestion : HunspellAnswer(*gSetup->hunspell, word)) bytes += suggestion.size() + 1;
    }
  }
  state.counters["bytes"] = double(bytes);
}

// Which misspellings' suggestions hold their word, of ours and of hunspell.
struct Found {
  std::vector<bool> ours, theirs;
};
Found FoundWords(const Setup& setup) {
  Found found;
  for (size_t i = 0; i < setup.misspellings.size(); ++i) {
    const std::string list = "\r" + gSetup->engine.SuggestSpellings(setup.misspellings[i].c_str());
    found.ours.push_back(list.find("\r" + setup.originals[i] + "\r") != std::string::npos);
    const std::vector<std::string> theirs = HunspellAnswer(*setup.hunspell, setup.misspellings[i]);
    found.theirs.push_back(std::find(theirs.begin(), theirs.end(), setup.originals[i]) != theirs.end());
  }
  return found;
}

// The share (percent) of the misspellings from `first` on, every `step`-th,
// whose suggestions hold their word.
double Share(const std::vector<bool>& found, size_t first, size_t step) {
  size_t held = 0, all = 0;
  for (size_t i = first; i < found.size(); i += step, ++all) held += found[i];
  return all == 0 ? 0 : 100.0 * double(held) / double(all);
}

BENCHMARK(OurSuggestions)->Unit(benchmark::kMillisecond);
BENCHMARK(HunspellSuggestions)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Setup setup;
  gSetup = &setup;
  if (!std::filesystem::exists(kWordList) || !Prepare(setup)) {
    std::fprintf(stderr, "the word list (package wamerican) or the dictionary builder is missing\n");
    return 1;
  }
  const Found found = FoundWords(setup);
  const double ours = Share(found.ours, 0, 1);
  const double theirs = Share(found.theirs, 0, 1);
  std::printf("misspellings whose suggestions hold their word: ours %.1f%%, hunspell %.1f%%\n", ours, theirs);
  // The misspellings take the four kinds in turn.
  const char* const kinds[] = {"two letters swapped", "a letter left out", "a letter doubled", "a letter changed"};
  for (size_t kind = 0; kind < 4; ++kind) {
    std::printf("  %s: ours %.1f%%, hunspell %.1f%%\n", kinds[kind], Share(found.ours, kind, 4),
                Share(found.theirs, kind, 4));
  }
  // Unlike shares mean unlike work: the time ratio then stands beside them.
  char shares[96];
  std::snprintf(shares, sizeof shares, "ours %.1f %%, hunspell %.1f %%, within 5 points", ours, theirs);
  lm::bench::PrintCheck("misspellings whose suggestions hold their word", std::abs(ours - theirs) <= 5, shares);
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "OurSuggestions", "HunspellSuggestions", "Suggestions for 1,000 words, hunspell", 1.0);
  std::filesystem::remove_all(setup.folder);
  return 0;
}

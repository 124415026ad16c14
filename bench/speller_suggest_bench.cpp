// Suggestions for 1,000 misspellings: the speller's engine on a dictionary
// made from Debian's word list, beside hunspell -a given the same words as
// a plain word file with no affixes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "lexiconkit/dictionary_engine.h"
#include "misspellings.h"

namespace {

const char* const kWordList = "/usr/share/dict/american-english";

struct Setup {
  std::filesystem::path folder;
  std::vector<std::string> misspellings;
  lm::lexiconkit::SpellDictionaries engine;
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
  std::ofstream(setup.folder / "words.aff").flush();
  setup.misspellings = lm::lexiconkit::Misspellings(plain, 1000, 1000);
  std::ofstream given(setup.folder / "given.txt");
  for (const std::string& word : setup.misspellings) given << word << "\n";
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

void HunspellSuggestions(benchmark::State& state) {
  const std::string command = "hunspell -a -d '" + (gSetup->folder / "words").string() + "' < '" +
                              (gSetup->folder / "given.txt").string() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("hunspell -a failed");
  }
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
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "OurSuggestions", "HunspellSuggestions", "Suggestions for 1,000 words, hunspell", 1.0);
  std::filesystem::remove_all(setup.folder);
  return 0;
}

// The speller's word check against hunspell on the same text and the same
// word list: every word of Debian's american-english list (package
// wamerican), with a misspelt copy of every 50th word, checked against a
// dictionary made from the list, by our builder for ours and as a plain
// .dic/.aff pair for `hunspell -l` (package hunspell). Each side opens its
// dictionary, reads the text and checks every word; both must find the same
// words unknown (the misspelt ones) before the times count. The two sides'
// runs alternate and the medians of five are compared.
#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "lexiconkit/dictionary_engine.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWordList = "/usr/share/dict/american-english";

struct Setup {
  fs::path folder;
  std::string dictionary;
  fs::path text;
  fs::path hunspellDictionary;
  size_t misspelt = 0;
};
const Setup* gSetup = nullptr;

// The whole text in Mac Roman through one converter, as a program reading a
// text would convert it; empty when the conversion fails.
std::string ToMacRoman(const std::string& utf8) {
  const iconv_t convert = iconv_open("MACINTOSH", "UTF-8");
  if (convert == iconv_t(-1)) return {};
  std::string in = utf8;
  std::string out(in.size() + 4, '\0');  // never longer than its UTF-8 form
  char* from = in.data();
  char* to = out.data();
  size_t left = in.size();
  size_t room = out.size();
  const size_t done = iconv(convert, &from, &left, &to, &room);
  iconv_close(convert);
  if (done == size_t(-1)) return {};
  out.resize(out.size() - room);
  return out;
}

// Our whole job: open the dictionary, read the text and check every word of
// it. The number of words found unknown, or -1 when the dictionary did not
// open; `words` gets how many were checked.
long OurCheck(const Setup& setup, size_t* words) {
  lm::lexiconkit::SpellDictionaries engine;
  if (engine.OpenMain(setup.dictionary.c_str(), false) != 0) return -1;
  engine.UseEmptyUserList();
  engine.PreloadWordData();
  std::ifstream file(setup.text, std::ios::binary);
  const std::string text = ToMacRoman(std::string(std::istreambuf_iterator<char>(file), {}));
  long wrong = 0;
  *words = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) {
      ++*words;
      wrong += engine.CheckWord(text.c_str() + at, int16_t(end - at)) <= 0;
    }
    at = end + 1;
  }
  return wrong;
}

std::string HunspellCommand(const Setup& setup, const std::string& output) {
  return "hunspell -l -d " + setup.hunspellDictionary.string() + " < " + setup.text.string() + " > " + output;
}

void OurWordCheck(benchmark::State& state) {
  size_t words = 0;
  for (auto _ : state) {
    if (OurCheck(*gSetup, &words) < 0) state.SkipWithError("the dictionary did not open");
  }
  state.counters["words"] = double(words);
}

void HunspellWordCheck(benchmark::State& state) {
  const std::string command = HunspellCommand(*gSetup, "/dev/null");
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("hunspell -l failed");
  }
}

BENCHMARK(OurWordCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(HunspellWordCheck)->Unit(benchmark::kMillisecond);

bool Prepare(Setup& setup) {
  setup.folder = fs::temp_directory_path() / ("speller-bench-" + std::to_string(::getpid()));
  fs::create_directories(setup.folder);
  setup.dictionary = (setup.folder / "american.dic").string();
  const std::string build = "/usr/bin/python3 " LUMARO_SOURCE_DIR
                            "/kits/lexiconkit/tests/data/make_dictionary.py --words " +
                            std::string(kWordList) + " --main " + setup.dictionary;
  if (std::system(build.c_str()) != 0) {
    std::fprintf(stderr, "the dictionary builder failed\n");
    return false;
  }
  // The text both check: the list, and every 50th word misspelt after it.
  setup.text = setup.folder / "text.txt";
  setup.hunspellDictionary = setup.folder / "american_hunspell";
  std::ifstream list(kWordList);
  std::vector<std::string> lines;
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) lines.push_back(line);
  std::ofstream out(setup.text), dic(setup.hunspellDictionary.string() + ".dic"),
      aff(setup.hunspellDictionary.string() + ".aff");
  aff << "SET UTF-8\nWORDCHARS '\n";  // O'Brien is one word
  dic << lines.size() << "\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    out << lines[i] << "\n";
    dic << lines[i] << "\n";
  }
  for (size_t i = 0; i < lines.size(); i += 50, ++setup.misspelt) out << lines[i] << "qzx\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!fs::exists(kWordList)) {
    std::fprintf(stderr, "%s is missing (package wamerican)\n", kWordList);
    return 1;
  }
  Setup setup;
  gSetup = &setup;
  if (!Prepare(setup)) return 1;
  size_t words = 0;
  const long wrong = OurCheck(setup, &words);
  const bool theirsRan = std::system("command -v hunspell >/dev/null 2>&1") == 0 &&
                         std::system(HunspellCommand(setup, (setup.folder / "unknown.txt").string()).c_str()) == 0;
  size_t unknownToThem = 0;
  if (theirsRan) {
    std::ifstream unknown(setup.folder / "unknown.txt");
    for (std::string line; std::getline(unknown, line);) unknownToThem += !line.empty();
  }
  if (wrong < 0) {
    std::fprintf(stderr, "the dictionary did not open\n");
    fs::remove_all(setup.folder);
    return 1;
  }
  std::printf(
      "speller, opening its dictionary, reading the text and checking it: %zu words, %ld not found (%zu misspelt)\n",
      words, wrong, setup.misspelt);
  if (!theirsRan) {
    std::printf("hunspell -l did not run (package hunspell)\n");
    lm::bench::PrintNotMeasured("word check of the list, hunspell -l", "hunspell -l did not run");
    fs::remove_all(setup.folder);
    return 1;
  }
  std::printf("hunspell -l, the same from the same list: %zu not found\n", unknownToThem);
  const std::string counts = "ours " + std::to_string(wrong) + ", hunspell " + std::to_string(unknownToThem) + " of " +
                             std::to_string(setup.misspelt) + " misspelt";
  if (!lm::bench::PrintCheck("words found unknown", size_t(wrong) == setup.misspelt && unknownToThem == setup.misspelt,
                             counts)) {
    lm::bench::PrintNotMeasured("word check of the list, hunspell -l", "the two did not do the same work");
    fs::remove_all(setup.folder);
    return 1;
  }
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  fs::remove_all(setup.folder);
  lm::bench::PrintRatio(times, "OurWordCheck", "HunspellWordCheck", "word check of the list, hunspell -l", 1.0);
  return 0;
}

// The speller's word check against hunspell on the same text and the same
// word list: every word of Debian's american-english list (package
// wamerican), with a misspelt copy of every 50th word, checked against a
// dictionary made from the list, by our builder for ours and as a plain
// .dic/.aff pair for `hunspell -l` (package hunspell). Each side opens its
// dictionary, reads the text and checks every word; both must find the same
// words unknown (the misspelt ones) before the times count. One run; words
// per second of each and the ratio.
#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "lexiconkit/dictionary_engine.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWordList = "/usr/share/dict/american-english";

// One converter for the whole text, as a program reading a text would use.
std::string ToMacRoman(iconv_t convert, const std::string& utf8) {
  if (convert == iconv_t(-1)) return {};
  iconv(convert, nullptr, nullptr, nullptr, nullptr);
  std::string in = utf8;
  std::string out(in.size() * 2 + 4, '\0');
  char* from = in.data();
  char* to = out.data();
  size_t left = in.size();
  size_t room = out.size();
  const size_t done = iconv(convert, &from, &left, &to, &room);
  if (done == size_t(-1)) return {};
  out.resize(out.size() - room);
  return out;
}

}  // namespace

int main() {
  if (!fs::exists(kWordList)) {
    std::fprintf(stderr, "%s is missing (package wamerican)\n", kWordList);
    return 1;
  }
  const fs::path folder = fs::temp_directory_path() / ("speller-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string dictionary = (folder / "american.dic").string();
  const std::string build = "/usr/bin/python3 " LUMARO_SOURCE_DIR
                            "/kits/lexiconkit/tests/data/make_dictionary.py --words " +
                            std::string(kWordList) + " --main " + dictionary;
  if (std::system(build.c_str()) != 0) {
    std::fprintf(stderr, "the dictionary builder failed\n");
    return 1;
  }
  // The text both check: the list, and every 50th word misspelt after it.
  const fs::path text = folder / "text.txt", hunspellDictionary = folder / "american_hunspell";
  size_t misspelt = 0;
  {
    std::ifstream list(kWordList);
    std::vector<std::string> lines;
    for (std::string line; std::getline(list, line);)
      if (!line.empty()) lines.push_back(line);
    std::ofstream out(text), dic(hunspellDictionary.string() + ".dic"), aff(hunspellDictionary.string() + ".aff");
    aff << "SET UTF-8\nWORDCHARS '\n";  // O'Brien is one word
    dic << lines.size() << "\n";
    for (size_t i = 0; i < lines.size(); ++i) {
      out << lines[i] << "\n";
      dic << lines[i] << "\n";
    }
    for (size_t i = 0; i < lines.size(); i += 50, ++misspelt) out << lines[i] << "qzx\n";
  }
  // Both sides do the whole job: open the dictionary, read the text and
  // check every word of it.
  std::vector<std::string> words;
  size_t wrong = 0;
  bool opened = false;
  const double ours = lm::bench::Seconds([&] {
    lm::lexiconkit::SpellDictionaries engine;
    if (engine.OpenMain(dictionary.c_str(), false) != 0) return;
    opened = true;
    engine.UseEmptyUserList();
    engine.PreloadWordData();
    std::ifstream list(text);
    const iconv_t convert = iconv_open("MACINTOSH", "UTF-8");
    for (std::string line; std::getline(list, line);) {
      if (!line.empty()) words.push_back(ToMacRoman(convert, line));
    }
    if (convert != iconv_t(-1)) iconv_close(convert);
    for (const std::string& word : words) wrong += engine.CheckWord(word.c_str(), int16_t(word.size())) <= 0;
  });
  if (!opened) {
    std::fprintf(stderr, "the dictionary did not open\n");
    return 1;
  }

  double theirs = -1;
  if (std::system("command -v hunspell >/dev/null 2>&1") == 0) {
    const std::string run = "hunspell -l -d " + hunspellDictionary.string() + " < " + text.string() + " > " +
                            (folder / "unknown.txt").string();
    int status = 0;
    theirs = lm::bench::Seconds([&] { status = std::system(run.c_str()); });
    if (status != 0) theirs = -1;
  }
  size_t unknownToThem = 0;
  if (theirs > 0) {
    std::ifstream unknown(folder / "unknown.txt");
    for (std::string line; std::getline(unknown, line);) unknownToThem += !line.empty();
  }
  fs::remove_all(folder);

  std::printf(
      "speller, opening its dictionary, reading the text and checking it: %zu words in %.3f s, "
      "%.0f words/s, %zu not found (%zu misspelt)\n",
      words.size(), ours, double(words.size()) / ours, wrong, misspelt);
  if (theirs <= 0) {
    std::printf("hunspell -l did not run (package hunspell)\n");
    return 1;
  }
  std::printf("hunspell -l, the same from the same list: %zu words in %.3f s, %.0f words/s, %zu not found\n",
              words.size(), theirs, double(words.size()) / theirs, unknownToThem);
  const std::string counts = "ours " + std::to_string(wrong) + ", hunspell " + std::to_string(unknownToThem) + " of " +
                             std::to_string(misspelt) + " misspelt";
  if (!lm::bench::PrintCheck("words found unknown", wrong == misspelt && unknownToThem == misspelt, counts)) {
    lm::bench::PrintNotMeasured("word check of the list, hunspell -l", "the two did not do the same work");
    return 1;
  }
  lm::bench::PrintRow("word check of the list, hunspell -l", ours / theirs, 1.0);
  return 0;
}

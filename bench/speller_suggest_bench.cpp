// Suggestions for 1,000 misspellings: the speller's engine on a dictionary
// made from Debian's word list, beside hunspell's library given the same
// words as a word file and an affix file that has it search the edits our
// engine searches, both loaded before the timing and asked one word at a
// time, as hunspell -a asks (a check, then suggestions for a word it does
// not know); the sides' runs alternate and the medians of five count.
//
// The affix file turns off what our engine never does: the n-gram search
// (MAXNGRAMSUGS 0: words by likeness, not by one edit, and most of a full
// search's time), substitution by any letter (no TRY: it would also drive
// the letters tried in, which come through REP below), the keyboard rows of
// its own (an empty KEY) and compound suggestions (MAXCPDSUGS 0; the
// dictionary has none). Its REP table then lists our candidate edits for
// words of small letters, made from the engine's own tables with the
// likely-successor rank tests applied: our common misspellings, a letter
// doubled, a key replaced by one next to it and a letter put in. Split
// suggestions stay on, as ours offers them too.
//
// What the options cannot say stays unlike, and the shares of each kind
// differ by it: hunspell always tries every swap and every deletion (ours
// only those the ranks allow: swapped letters), a few edits of its own
// (swaps two or three apart, a letter moved, a pair of letters doubled), and
// it runs every pass where ours cuts them short: the rules, swaps and
// deletions stop at their first hit (a few doubled letters), the keyboard
// pass runs only while fewer than 2 were found and ends at its first hit
// (changed letters), the insertion pass only when nothing was found (left-out
// letters); and when nothing at all is found ours offers the four dictionary
// words around the word's place, which hold the word for some changed
// letters near a word's end that no edit of either side undoes. The time
// hunspell takes for our edits is mostly its scan of the REP table's
// patterns, so its own one-edit search (every letter tried, our keys as its
// keyboard), which tries more candidates, is timed beside it as information.
//
// The like-for-like check therefore compares the share of misspellings whose
// suggestions hold their word on those both engines are asked to solve by an
// edit both try whatever else they find: doubled letters (a deletion, which
// the ranks always allow for a doubling) and swapped letters whose swap back
// the ranks allow. The shares of every kind are printed beside it, with those
// of hunspell's other two searches as information.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <hunspell/hunspell.hxx>

#include "bench_ratio.h"
#include "lexiconkit/dictionary_engine.h"
#include "misspelling_rules.h"
#include "misspellings.h"
#include "suggestion_letters.h"

namespace {

const char* const kWordList = "/usr/share/dict/american-english";
const char* const kLabel =
    "Suggestions for 1,000 words, hunspell searching our edits (checked on doublings and allowed swaps)";
const char* const kOneEditLabel =
    "Suggestions for 1,000 words, hunspell's own one-edit search (more candidates than ours)";

// The misspellings take the four kinds in turn.
enum Kind { kSwapped, kLeftOut, kDoubled, kChanged, kKinds };
const char* const kKindNames[kKinds] = {"two letters swapped", "a letter left out", "a letter doubled",
                                        "a letter changed"};

// hunspell's three searches: our edits, its own search of one edit (every
// letter tried in and in place of each, our keys as its keyboard, no n-gram)
// and its full search (with its n-grams and keyboard rows).
enum Search { kOurEdits, kOneEdit, kFull, kSearches };

struct Setup {
  std::filesystem::path folder;
  std::vector<std::string> misspellings;
  std::vector<std::string> originals;
  lm::lexiconkit::SpellDictionaries engine;
  std::unique_ptr<Hunspell> hunspell[kSearches];
  size_t replacements = 0;
};
Setup* gSetup = nullptr;

// hunspell's REP lines: each replacement is tried wherever its pattern
// stands, ^ and $ tying the pattern to the word's start or end.
class Replacements {
 public:
  void Add(const std::string& pattern, const std::string& replacement) { lines_.emplace(pattern, replacement); }
  size_t size() const { return lines_.size(); }
  std::string Text() const {
    std::string text = "REP " + std::to_string(lines_.size()) + "\n";
    for (const auto& [pattern, replacement] : lines_) text += "REP " + pattern + " " + replacement + "\n";
    return text;
  }

 private:
  std::set<std::pair<std::string, std::string>> lines_;
};

int Rank(char a, char b) { return lm::lexiconkit::SuccessorRank(uint8_t(a), uint8_t(b)); }

// Our common misspellings that can apply to a word of letters (the others
// rewrite punctuation or the Mac Roman bytes), blanks written as hunspell
// writes them.
void AddMisspellingRules(Replacements& rep) {
  for (size_t i = 0; i < lm::lexiconkit::kMisspellingRuleCount; ++i) {
    const lm::lexiconkit::MisspellingRule& rule = lm::lexiconkit::kMisspellingRules[i];
    std::string pattern = rule.pattern;
    std::string replacement = rule.replacement;
    const auto plain = [](const std::string& text) {
      return std::all_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x80; });
    };
    if (pattern.empty() || !plain(pattern) || !plain(replacement)) continue;
    if (std::none_of(pattern.begin(), pattern.end(), [](char c) { return c >= 'a' && c <= 'z'; })) continue;
    std::replace(replacement.begin(), replacement.end(), ' ', '_');
    rep.Add(pattern, replacement);
  }
}

// A letter written twice.
void AddDoublings(Replacements& rep) {
  for (char c = 'a'; c <= 'z'; ++c) rep.Add(std::string(1, c), std::string(2, c));
}

// A letter c replaced by a key next to it, K: at either end of the word
// always, inside it when K after the letter before, or before the letter
// after, ranks at most one worse than c does there.
void AddNeighbourKeys(Replacements& rep) {
  for (char c = 'a'; c <= 'z'; ++c) {
    for (int k = 0; const char key = char(lm::lexiconkit::KeyNeighbour(uint8_t(c), k)); ++k) {
      rep.Add("^" + std::string(1, c), std::string(1, key));
      rep.Add(std::string(1, c) + "$", std::string(1, key));
      for (char other = 'a'; other <= 'z'; ++other) {
        if (Rank(other, key) <= Rank(other, c) + 1) rep.Add({other, c}, {other, key});
        if (Rank(key, other) <= Rank(c, other) + 1) rep.Add({c, other}, {key, other});
      }
    }
  }
}

// A letter put in: at the start any letter; after a letter a, one of its
// likely successors K, at the end always, before a letter b when K ranks
// after a, or b after K, no worse than b after a.
void AddInsertions(Replacements& rep) {
  for (char a = 'a'; a <= 'z'; ++a) {
    for (char letter = 'a'; letter <= 'z'; ++letter) rep.Add("^" + std::string(1, a), {letter, a});
    for (int k = 0; const char letter = char(lm::lexiconkit::Successor(uint8_t(a), k)); ++k) {
      rep.Add(std::string(1, a) + "$", {a, letter});
      for (char b = 'a'; b <= 'z'; ++b) {
        if (Rank(a, letter) <= Rank(a, b) || Rank(letter, b) <= Rank(a, b)) rep.Add({a, b}, {a, letter, b});
      }
    }
  }
}

// The affix file that has hunspell search our edits (see the top).
std::string OurEditsAffixes(size_t* replacements) {
  Replacements rep;
  AddMisspellingRules(rep);
  AddDoublings(rep);
  AddNeighbourKeys(rep);
  AddInsertions(rep);
  *replacements = rep.size();
  return "SET UTF-8\nKEY |\nMAXNGRAMSUGS 0\nMAXCPDSUGS 0\n" + rep.Text();
}

// hunspell's own search of one edit: our keys as pairs of its keyboard (it
// tries them both ways, without rank tests), every letter tried in and in
// place of each.
std::string OneEditAffixes() {
  std::string keys;
  for (char c = 'a'; c <= 'z'; ++c) {
    for (int k = 0; const char key = char(lm::lexiconkit::KeyNeighbour(uint8_t(c), k)); ++k) {
      keys += (keys.empty() ? "" : "|") + std::string{c, key};
    }
  }
  return "SET UTF-8\nKEY " + keys + "\nTRY abcdefghijklmnopqrstuvwxyz\nMAXNGRAMSUGS 0\nMAXCPDSUGS 0\n";
}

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
  dic.close();
  // The full search as hunspell makes it, given the letters to try (without
  // them it tries none in and suggests far less).
  const std::string full = "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzxjq'ESIANRTOLCDUGMPHBYFVKWZXJQ\n";
  const std::string affixes[kSearches] = {OurEditsAffixes(&setup.replacements), OneEditAffixes(), full};
  const std::string dictionary = (setup.folder / "words.dic").string();
  for (size_t search = 0; search < kSearches; ++search) {
    const std::filesystem::path aff = setup.folder / ("search" + std::to_string(search) + ".aff");
    std::ofstream(aff) << affixes[search];
    setup.hunspell[search] = std::make_unique<Hunspell>(aff.c_str(), dictionary.c_str());
  }
  setup.misspellings = lm::lexiconkit::Misspellings(plain, 1000, 1000, &setup.originals);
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

// What hunspell -a answers for a word: that it is right for a word it
// knows (our engine then offers the word itself), its suggestions for one it
// does not.
std::vector<std::string> HunspellAnswer(Hunspell& hunspell, const std::string& word) {
  if (hunspell.spell(word)) return {word};
  return hunspell.suggest(word);
}

void HunspellSuggestions(benchmark::State& state, Search search) {
  Hunspell& hunspell = *gSetup->hunspell[search];
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& word : gSetup->misspellings) {
      for (const std::string& suggestion : HunspellAnswer(hunspell, word)) bytes += suggestion.size() + 1;
    }
  }
  state.counters["bytes"] = double(bytes);
}

// Which misspellings' suggestions hold their word: ours and each of
// hunspell's searches'.
struct Found {
  std::vector<bool> ours, theirs[kSearches];
};
bool Holds(Hunspell& hunspell, const std::string& misspelling, const std::string& original) {
  const std::vector<std::string> answer = HunspellAnswer(hunspell, misspelling);
  return std::find(answer.begin(), answer.end(), original) != answer.end();
}
Found FoundWords(Setup& setup) {
  Found found;
  for (size_t i = 0; i < setup.misspellings.size(); ++i) {
    const std::string list = "\r" + setup.engine.SuggestSpellings(setup.misspellings[i].c_str());
    found.ours.push_back(list.find("\r" + setup.originals[i] + "\r") != std::string::npos);
    for (size_t search = 0; search < kSearches; ++search) {
      found.theirs[search].push_back(Holds(*setup.hunspell[search], setup.misspellings[i], setup.originals[i]));
    }
  }
  return found;
}

// Whether both engines try the edit that undoes misspelling i whatever else
// they find: a doubling's deletion always, a swap's when the ranks let the
// typed pair be swapped back.
bool BothTryUndoing(const Setup& setup, size_t i) {
  const std::string& typed = setup.misspellings[i];
  const std::string& word = setup.originals[i];
  if (i % kKinds == kDoubled) return true;
  if (i % kKinds != kSwapped) return false;
  const size_t at = size_t(std::mismatch(typed.begin(), typed.end(), word.begin()).first - typed.begin());
  return at + 1 < typed.size() && Rank(typed[at], typed[at + 1]) >= Rank(typed[at + 1], typed[at]);
}

// The share (percent) of the misspellings `chosen` picks whose suggestions
// hold their word, and how many it picks.
template <typename Chosen>
std::pair<double, size_t> Share(const std::vector<bool>& found, Chosen chosen) {
  size_t held = 0, all = 0;
  for (size_t i = 0; i < found.size(); ++i) {
    if (!chosen(i)) continue;
    ++all;
    held += found[i];
  }
  return {all == 0 ? 0 : 100.0 * double(held) / double(all), all};
}

BENCHMARK(OurSuggestions)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HunspellSuggestions, our_edits, kOurEdits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HunspellSuggestions, one_edit, kOneEdit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Setup setup;
  gSetup = &setup;
  if (!std::filesystem::exists(kWordList) || !Prepare(setup)) {
    std::fprintf(stderr, "the word list (package wamerican) or the dictionary builder is missing\n");
    return 1;
  }
  const Found found = FoundWords(setup);
  const auto print = [&found](const char* what, auto chosen) {
    const auto [ours, count] = Share(found.ours, chosen);
    std::printf(
        "  %s (%zu): ours %.1f%%, hunspell on our edits %.1f%%, its one-edit search %.1f%%, its full search %.1f%%\n",
        what, count, ours, Share(found.theirs[kOurEdits], chosen).first, Share(found.theirs[kOneEdit], chosen).first,
        Share(found.theirs[kFull], chosen).first);
  };
  std::printf("misspellings whose suggestions hold their word (hunspell given %zu REP edits):\n", setup.replacements);
  print("all", [](size_t) { return true; });
  for (size_t kind = 0; kind < kKinds; ++kind) print(kKindNames[kind], [kind](size_t i) { return i % kKinds == kind; });
  const auto both = [&setup](size_t i) { return BothTryUndoing(setup, i); };
  print("doubled, or swapped where our ranks allow the swap back", both);
  const double ours = Share(found.ours, both).first;
  const double theirs = Share(found.theirs[kOurEdits], both).first;
  char shares[128];
  std::snprintf(shares, sizeof shares, "ours %.1f %%, hunspell %.1f %%, within 5 points", ours, theirs);
  lm::bench::PrintCheck("doubled letters and allowed swaps whose suggestions hold their word",
                        std::abs(ours - theirs) <= 5, shares);
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  lm::bench::PrintRatio(times, "OurSuggestions", "HunspellSuggestions/our_edits", kLabel, 1.0);
  lm::bench::PrintRatio(times, "OurSuggestions", "HunspellSuggestions/one_edit", kOneEditLabel, 0,
                        "information: hunspell tries every letter where ours tries a few, without our rank tests");
  std::filesystem::remove_all(setup.folder);
  return 0;
}

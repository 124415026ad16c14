// Dictionaries for the engine's tests, made by the Python builder beside
// them (written from the file layout alone, sharing no code with the reader).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "lexiconkit/dictionary_engine.h"

namespace lm::lexiconkit {

inline std::string DictionaryBuilder() {
  return std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/make_dictionary.py";
}

// Builds a main dictionary (and optionally a user dictionary) from words.
inline void Build(const std::filesystem::path& list, const std::filesystem::path& main, const std::string& extra = "") {
  int status = -1;
  const std::string output = testing::RunCommand(
      DictionaryBuilder() + " --words '" + list.string() + "' --main '" + main.string() + "' " + extra, &status);
  ASSERT_EQ(status, 0) << output;
}

inline std::filesystem::path WordsFile(const std::filesystem::path& folder, const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += word + "\n";
  const auto path = folder / "words.txt";
  EXPECT_TRUE(testing::WriteFile(path, text));
  return path;
}

inline int32_t Check(SpellDictionaries& engine, const std::string& word) {
  return engine.CheckWord(word.c_str(), int16_t(word.size()));
}

}  // namespace lm::lexiconkit

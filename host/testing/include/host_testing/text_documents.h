// Documents of text objects for module tests: a text object from its
// characters, runs and styles, and a sample document's settings with one page
// per list of objects.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "host_testing/test_files.h"

namespace lm::testing {

inline nlohmann::json TextObject(const std::string& chars, nlohmann::json runs, nlohmann::json styles,
                                 nlohmann::json flags = nlohmann::json::array()) {
  return {{"kind", 2},
          {"bounds", {72.0, 72.0, 200.0, 540.0}},
          {"frame", {72.0, 72.0, 200.0, 540.0}},
          {"flags", flags},
          {"content", {{"chars", chars}, {"runs", runs}, {"styles", styles}}}};
}

// One run in 12-point DejaVu Sans.
inline nlohmann::json PlainTextObject(const std::string& chars, nlohmann::json flags = nlohmann::json::array()) {
  return TextObject(chars, {{{"first", 0}, {"style", 0}}}, {{{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 0}}},
                    flags);
}

// The settings of the document at `sample`, its first page's first layer
// repeated on one page per list of objects.
inline nlohmann::json DocumentOfPages(const std::filesystem::path& sample, const std::vector<nlohmann::json>& pages) {
  nlohmann::json document = nlohmann::json::parse(ReadText(sample));
  nlohmann::json layer = document["pages"][0]["layers"][0];
  nlohmann::json page = document["pages"][0];
  document["pages"] = nlohmann::json::array();
  for (const nlohmann::json& objects : pages) {
    layer["objects"] = objects;
    page["layers"] = {layer};
    document["pages"].push_back(page);
  }
  return document;
}

}  // namespace lm::testing

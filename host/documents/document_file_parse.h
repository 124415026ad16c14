// Parsing the document file's text into the JSON value its reader walks.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace lm::host::docfile {

// The value of `text`, read by simdjson, which parses a large file several
// times faster than nlohmann's parser, and handed over as nlohmann's value.
// A text simdjson refuses goes to nlohmann's parser, so that its reading
// and its messages (json::parse_error) hold for every text that is not
// plain valid JSON. Room of kParsePadding bytes past the text's end (its
// capacity) saves a padded copy.
nlohmann::json ParseDocumentJson(const std::string& text);
inline constexpr size_t kParsePadding = 64;

}  // namespace lm::host::docfile

// Parsing the document file's text into the JSON value its reader walks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace lm::host::docfile {

// The most a document file may ever hold, and how deeply its values may
// nest (some 1,500 groups in groups): a larger or deeper file is refused
// before it costs more than its size. Reading a file takes about this many
// times its size (the text and the values parsed from it), so a file may
// hold no more than that share of the working-memory bound either.
inline constexpr size_t kMaxDocumentBytes = size_t(1) << 30;
inline constexpr size_t kMaxNesting = 3000;
inline constexpr uint64_t kParsedTimesText = 3;

// The most a document file may hold under the working-memory bound.
size_t MostDocumentBytes();
// Refuses a text longer than MostDocumentBytes, with the caps in the message.
void CheckDocumentSize(size_t size);

// The file's text, with room for the parser's padding. Opened without
// waiting, so that a FIFO or a device is refused by name at once instead of
// blocking until something writes to it; no larger than a document may be.
std::string ReadDocumentFileText(const std::filesystem::path& path);

// The value of `text`, read by simdjson, which parses a large file several
// times faster than nlohmann's parser, and handed over as nlohmann's value.
// A text simdjson refuses is read again by nlohmann's parser into a value
// built within the same bounds, which names the problem, its line and
// column and its JSON path (or reads the numbers simdjson does not hold,
// such as integers beyond 64 bits, as nlohmann always did). A member given
// twice in one object is refused with its path. Throws DocumentFileError.
// Room of kParsePadding bytes past the text's end (its capacity) saves a
// padded copy.
nlohmann::json ParseDocumentJson(const std::string& text);
inline constexpr size_t kParsePadding = 64;

}  // namespace lm::host::docfile

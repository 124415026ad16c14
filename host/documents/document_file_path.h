// A JSON pointer made step by step as the document file is walked. Each
// step holds its own segment and the step it hangs below, so a path costs
// nothing until a problem is reported with it: the reader and the writer
// stay linear in the document however deeply its groups nest.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace lm::host::docfile {

class JsonPath {
 public:
  JsonPath() = default;  // the root
  // A path given whole ("/inks/3"); the root when empty.
  JsonPath(const char* text) : segment_(text) {}             // NOLINT(google-explicit-constructor)
  JsonPath(std::string text) : segment_(std::move(text)) {}  // NOLINT(google-explicit-constructor)

  // The pointer's text, "" for the root.
  std::string Text() const;

  // A step below `parent`, which must outlive it; a step still being made
  // (a temporary) takes further text into its own segment.
  friend JsonPath operator+(const JsonPath& parent, std::string_view segment) {
    JsonPath step;
    step.parent_ = &parent;
    step.segment_ = segment;
    return step;
  }
  friend JsonPath operator+(JsonPath&& step, std::string_view segment) {
    step.segment_ += segment;
    return std::move(step);
  }

 private:
  const JsonPath* parent_ = nullptr;
  std::string segment_;
};

// Throws DocumentFileError for the value at `path` ("/" for the root).
[[noreturn]] void Fail(const JsonPath& path, std::string problem);

}  // namespace lm::host::docfile

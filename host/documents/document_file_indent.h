// The document file's layout: compact JSON text laid out as the JSON dump
// lays it out with an indent step (each member and item on a line of its
// own, "key": value, {} and [] when empty), made piece by piece as the
// compact text comes. Lines deeper than kMaxIndentLevels are not indented,
// so that the text of a deeply nested document grows with its size and not
// with the square of its depth (a document of groups 1,000 deep kept its
// lines at the deepest indent is mostly spaces); a document less deep, as
// the ordinary ones are, is laid out as the dump lays it, byte for byte.
#pragma once

#include <cstddef>
#include <memory>

#include "host/document_file_format.h"

namespace lm::host::docfile {

inline constexpr int kMaxIndentLevels = 32;

// The compact text goes on in runs: what lies between two marks outside
// strings (a number, a string's text) is copied whole, and only the marks
// are looked at one by one.
class JsonIndenter {
 public:
  JsonIndenter(int step, const TextSink& sink);
  JsonIndenter(const JsonIndenter&) = delete;
  JsonIndenter& operator=(const JsonIndenter&) = delete;

  // The next piece of compact JSON text (no white space outside strings).
  void Put(const char* text, size_t size);
  // Hands what is held to the sink.
  void Flush();

 private:
  static constexpr size_t kRoom = 1 << 16;
  void NewLine();
  void Emit(const char* text, size_t size);
  void EmitMark(char c) {
    if (used_ + 1 > room_) Flush();
    out_[used_++] = c;
  }

  int step_;
  const TextSink& sink_;
  // Room for kRoom and the longest line break after it.
  size_t room_;
  std::unique_ptr<char[]> out_;
  size_t used_ = 0;
  int depth_ = 0;
  bool inString_ = false, escaped_ = false;
  bool opened_ = false;  // a bracket just opened: its line break waits for what follows
};

}  // namespace lm::host::docfile

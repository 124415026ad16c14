// The document file's layout: compact JSON text laid out as the JSON dump
// lays it out with an indent step (each member and item on a line of its
// own, "key": value, {} and [] when empty), made piece by piece as the
// compact text comes. The indent stops growing kMaxIndentLevels deep, so
// that the text of a deeply nested document grows with its size and not
// with the square of its depth; a document less deep is laid out as the
// dump lays it, byte for byte.
#pragma once

#include <cstddef>
#include <string>

#include "host/document_file_format.h"

namespace lm::host::docfile {

inline constexpr int kMaxIndentLevels = 64;

class JsonIndenter {
 public:
  JsonIndenter(int step, const TextSink& sink) : step_(step), sink_(sink) { out_.reserve(kRoom); }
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

  int step_;
  const TextSink& sink_;
  std::string out_;
  int depth_ = 0;
  bool inString_ = false, escaped_ = false;
  bool opened_ = false;  // a bracket just opened: its line break waits for what follows
};

}  // namespace lm::host::docfile

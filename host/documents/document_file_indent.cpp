#include "document_file_indent.h"

#include <algorithm>

namespace lm::host::docfile {

void JsonIndenter::Emit(const char* text, size_t size) {
  out_.append(text, size);
  if (out_.size() >= kRoom) Flush();
}

void JsonIndenter::NewLine() {
  out_ += '\n';
  out_.append(size_t(std::min(depth_, kMaxIndentLevels) * step_), ' ');
  if (out_.size() >= kRoom) Flush();
}

void JsonIndenter::Flush() {
  if (!out_.empty()) sink_(out_.data(), out_.size());
  out_.clear();
}

void JsonIndenter::Put(const char* text, size_t size) {
  const char* end = text + size;
  for (const char* at = text; at < end;) {
    if (inString_) {
      // A string's text goes as it is, up to its closing quote.
      const char* stop = at;
      while (stop < end && (escaped_ || (*stop != '"' && *stop != '\\'))) {
        escaped_ = false;
        ++stop;
      }
      if (stop < end) {
        if (*stop == '\\') {
          escaped_ = true;
        } else {
          inString_ = false;
        }
        ++stop;
      }
      Emit(at, size_t(stop - at));
      at = stop;
      continue;
    }
    const char c = *at++;
    if (opened_) {
      opened_ = false;
      if (c == '}' || c == ']') {
        --depth_;
        Emit(&c, 1);
        continue;
      }
      NewLine();
    }
    switch (c) {
      case '{':
      case '[':
        Emit(&c, 1);
        ++depth_;
        opened_ = true;
        break;
      case '}':
      case ']':
        --depth_;
        NewLine();
        Emit(&c, 1);
        break;
      case ',':
        Emit(",", 1);
        NewLine();
        break;
      case ':': Emit(": ", 2); break;
      case '"':
        inString_ = true;
        Emit(&c, 1);
        break;
      default: {
        // A number or a literal: up to the next mark.
        const char* stop = at;
        while (stop < end && *stop != ',' && *stop != '}' && *stop != ']' && *stop != ':') ++stop;
        Emit(at - 1, size_t(stop - at + 1));
        at = stop;
      }
    }
  }
}

}  // namespace lm::host::docfile

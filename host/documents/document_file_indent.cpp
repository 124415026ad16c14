#include "document_file_indent.h"

#include <algorithm>
#include <cstring>

namespace lm::host::docfile {
namespace {

// The first of `c` in [at, end), or end.
const char* Find(const char* at, const char* end, char c) {
  const auto* found = static_cast<const char*>(std::memchr(at, c, size_t(end - at)));
  return found != nullptr ? found : end;
}

}  // namespace

JsonIndenter::JsonIndenter(int step, const TextSink& sink)
    : step_(step),
      sink_(sink),
      room_(kRoom + 1 + size_t(kMaxIndentLevels) * size_t(std::max(step, 0))),
      out_(new char[room_]) {}

void JsonIndenter::Emit(const char* text, size_t size) {
  if (used_ + size > room_) {
    Flush();
    if (size > room_) {
      sink_(text, size);
      return;
    }
  }
  std::memcpy(out_.get() + used_, text, size);
  used_ += size;
}

void JsonIndenter::NewLine() {
  const size_t width = depth_ <= kMaxIndentLevels ? size_t(depth_ * step_) : 0;
  if (used_ + 1 + width > room_) Flush();
  out_[used_++] = '\n';
  std::memset(out_.get() + used_, ' ', width);
  used_ += width;
}

void JsonIndenter::Flush() {
  if (used_ != 0) sink_(out_.get(), used_);
  used_ = 0;
}

void JsonIndenter::Put(const char* text, size_t size) {
  const char* end = text + size;
  // The first quote at or after the last search's start: found once for a
  // run of escapes before it, not once an escape.
  const char* quote = nullptr;
  for (const char* at = text; at < end;) {
    if (inString_) {
      // A string's text goes as it is, up to its closing quote; the mark
      // after a backslash is the string's, whatever it is.
      const char* stop = at;
      if (escaped_) {
        escaped_ = false;
        ++stop;
      }
      if (stop < end) {
        if (quote == nullptr || quote < stop) quote = Find(stop, end, '"');
        stop = Find(stop, quote, '\\');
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
        EmitMark(c);
        continue;
      }
      NewLine();
    }
    switch (c) {
      case '{':
      case '[':
        EmitMark(c);
        ++depth_;
        opened_ = true;
        break;
      case '}':
      case ']':
        --depth_;
        NewLine();
        EmitMark(c);
        break;
      case ',':
        EmitMark(',');
        NewLine();
        break;
      case ':': Emit(": ", 2); break;
      case '"':
        inString_ = true;
        EmitMark(c);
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

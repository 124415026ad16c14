#include <cstdio>
#include <cstring>

#include "pdf/pdf_object.h"

namespace lm::docpress {
namespace {

// Escapes the bytes a literal string cannot hold as they are.
bool WriteChunk(PdfOutput& out, const unsigned char* data, size_t count) {
  std::string chunk;
  chunk.reserve(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char byte = data[i];
    if (byte < 32 || byte >= 127 || byte == '(' || byte == ')' || byte == '\\') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      chunk += escape;
    } else {
      chunk += static_cast<char>(byte);
    }
  }
  return out.Write(chunk.data(), chunk.size(), false);
}

// A backslash before the line end: readers drop both.
bool WriteContinuation(PdfOutput& out) { return out.WriteText("\\", true); }

}  // namespace

void PdfString::SetText(const char* text) {
  text_ = text != nullptr ? text : "";
  wideText_.clear();
  wide_ = false;
}

void PdfString::AppendText(const char* text) {
  if (wide_) {
    SetText(text);
    return;
  }
  if (text != nullptr) text_ += text;
}

void PdfString::AppendBytes(std::string_view bytes) {
  if (wide_) {
    SetBytes(std::string(bytes));
    return;
  }
  text_ += bytes;
}

void PdfString::SetWideText(const std::u16string& text) {
  text_.clear();
  wideText_ = text;
  wide_ = true;
}

bool PdfString::WriteBody(PdfOutput& out) {
  PdfProgressTick();
  const size_t length = ByteLength();
  const size_t c = out.Column() + 1;
  if (c > 40 && c + length > 60 && !out.EndLine()) return false;
  if (!out.WriteText("(")) return false;
  if (!(wide_ ? WriteWide(out) : WriteNarrow(out))) return false;
  return out.WriteText(")");
}

bool PdfString::WriteNarrow(PdfOutput& out) {
  const auto* data = reinterpret_cast<const unsigned char*>(text_.data());
  const size_t length = text_.size();
  size_t column = out.Column();
  if (column + length < 60) return WriteChunk(out, data, length);
  if (column > 40) {
    if (!WriteContinuation(out)) return false;
    column = 0;
  }
  size_t p = 0;
  size_t q = 40 - column;
  while (q < length) {
    if (length - q < 20) {
      if (!WriteChunk(out, data + p, length - p)) return false;
      p = length;
      break;
    }
    for (int step = 0; step < 20 && q < length; ++step)
      if (data[q++] == ' ') break;
    if (!WriteChunk(out, data + p, q - p) || !WriteContinuation(out)) return false;
    p = q;
    q = p + 40;
  }
  return p >= length || WriteChunk(out, data + p, length - p);
}

bool PdfString::WriteWide(PdfOutput& out) {
  if (!out.Write("\xFE\xFF", 2, false)) return false;
  std::string bytes;
  bytes.reserve(wideText_.size() * 2);
  for (char16_t unit : wideText_) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  auto writePiece = [&out](const char* data, size_t count) {
    std::string piece;
    for (size_t i = 0; i < count; ++i) {
      const auto byte = static_cast<unsigned char>(data[i]);
      if (byte == 0x28 || byte == 0x29 || byte == 0x5C || byte == 0x0D) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\%03o", byte);
        piece += escape;
      } else {
        piece += static_cast<char>(byte);
      }
    }
    return out.Write(piece.data(), piece.size(), false);
  };
  const size_t n = bytes.size();
  size_t room = 80 - out.Column();
  if (room % 2 != 0) ++room;
  if (room > n) return writePiece(bytes.data(), n);
  size_t at = 0;
  while (true) {
    if (n - at < room) return writePiece(bytes.data() + at, n - at);
    if (!writePiece(bytes.data() + at, room) || !WriteContinuation(out)) return false;
    at += room;
  }
}

}  // namespace lm::docpress

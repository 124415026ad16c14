// The reader's token kinds and the string object a string's bytes make.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pdf/pdf_object.h"
#include "pdf/pdf_reader.h"

namespace lm::docpress {

enum class PdfTokenKind {
  kRegular,  // a keyword, number or any other run of regular characters
  kSlash,
  kArrayOpen,
  kArrayClose,
  kStringOpen,
  kStringClose,
  kDictOpen,
  kDictClose,
  kHexOpen,
  kOther,  // "{", "}" or a lone ">"
};

struct PdfReader::Token {
  PdfTokenKind kind = PdfTokenKind::kOther;
  std::string_view text;
};

// Bytes starting FE FF (and of even length) are UTF-16 text, others 8-bit.
inline std::unique_ptr<PdfString> PdfStringFromBytes(std::string bytes) {
  auto string = std::make_unique<PdfString>();
  if (bytes.size() >= 2 && bytes.size() % 2 == 0 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
      static_cast<unsigned char>(bytes[1]) == 0xFF) {
    std::u16string wide;
    for (size_t i = 2; i < bytes.size(); i += 2)
      wide +=
          static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) << 8 | static_cast<unsigned char>(bytes[i + 1]));
    string->SetWideText(wide);
  } else {
    string->SetBytes(std::move(bytes));
  }
  return string;
}

}  // namespace lm::docpress

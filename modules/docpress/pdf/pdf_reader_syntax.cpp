// The reader's tokens and direct objects, by PDF's lexical rules: white
// space and comments between tokens, names with #xx escapes, literal strings
// with balanced parentheses and escapes, hexadecimal strings, signed numbers,
// "n g R" references, arrays and dictionaries nested to a bound.
#include <charconv>
#include <cstring>

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_reader.h"
#include "pdf/pdf_reader_token.h"

namespace lm::docpress {
namespace {

constexpr size_t kNameLimit = 127;  // PDF's own limit for a name's bytes

bool IsBlank(unsigned char c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool IsDelimiter(unsigned char c) { return std::strchr("()<>[]{}/%", c) != nullptr && c != 0; }
bool IsRegular(unsigned char c) { return !IsBlank(c) && !IsDelimiter(c); }
int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool PdfReader::Seek(uint64_t offset) {
  if (offset > bytes_.size()) return false;
  position_ = offset;
  return true;
}

void PdfReader::SkipBlanks() {
  const size_t size = bytes_.size();
  while (position_ < size) {
    const auto c = static_cast<unsigned char>(bytes_[position_]);
    if (IsBlank(c)) {
      ++position_;
    } else if (c == '%') {
      while (position_ < size && bytes_[position_] != '\r' && bytes_[position_] != '\n') ++position_;
    } else {
      break;
    }
  }
}

bool PdfReader::NextToken(Token* token) {
  SkipBlanks();
  const size_t size = bytes_.size();
  if (position_ >= size) return false;
  const size_t start = position_;
  const auto c = static_cast<unsigned char>(bytes_[start]);
  token->kind = PdfTokenKind::kRegular;
  if (c == '<' && start + 1 < size && bytes_[start + 1] == '<') {
    token->kind = PdfTokenKind::kDictOpen;
    position_ += 2;
  } else if (c == '>' && start + 1 < size && bytes_[start + 1] == '>') {
    token->kind = PdfTokenKind::kDictClose;
    position_ += 2;
  } else if (IsDelimiter(c)) {
    static constexpr struct {
      char c;
      PdfTokenKind kind;
    } kSingles[] = {{'/', PdfTokenKind::kSlash},       {'[', PdfTokenKind::kArrayOpen},
                    {']', PdfTokenKind::kArrayClose},  {'(', PdfTokenKind::kStringOpen},
                    {')', PdfTokenKind::kStringClose}, {'<', PdfTokenKind::kHexOpen}};
    token->kind = PdfTokenKind::kOther;
    for (const auto& single : kSingles)
      if (single.c == static_cast<char>(c)) token->kind = single.kind;
    ++position_;
  } else {
    while (position_ < size && IsRegular(static_cast<unsigned char>(bytes_[position_]))) ++position_;
  }
  token->text = std::string_view(bytes_).substr(start, position_ - start);
  return true;
}

bool PdfReader::PeekKeyword(std::string_view keyword) {
  const uint64_t saved = position_;
  Token token;
  const bool found = NextToken(&token) && token.kind == PdfTokenKind::kRegular && token.text == keyword;
  position_ = saved;
  return found;
}

bool PdfReader::ReadUnsigned(uint64_t* value, size_t maxDigits) {
  const uint64_t saved = position_;
  Token token;
  if (!NextToken(&token) || token.kind != PdfTokenKind::kRegular || token.text.empty() ||
      token.text.size() > maxDigits || token.text.find_first_not_of("0123456789") != std::string_view::npos) {
    position_ = saved;
    return false;
  }
  uint64_t v = 0;
  for (char d : token.text) v = v * 10 + static_cast<uint64_t>(d - '0');
  *value = v;
  return true;
}

bool PdfReader::ReadLine(std::string_view* line) {
  const size_t size = bytes_.size();
  if (position_ >= size) return false;
  const size_t start = position_;
  while (position_ < size && bytes_[position_] != '\r' && bytes_[position_] != '\n') ++position_;
  size_t end = position_;
  if (position_ < size && bytes_[position_] == '\r') ++position_;
  if (position_ < size && bytes_[position_] == '\n') ++position_;
  while (end > start && (bytes_[end - 1] == ' ' || bytes_[end - 1] == '\t' || bytes_[end - 1] == 0)) --end;
  *line = std::string_view(bytes_).substr(start, end - start);
  return true;
}

std::unique_ptr<PdfObject> PdfReader::ParseObject() {
  Token token;
  if (!NextToken(&token)) {
    Fail(kPdfErrNoObjectData, "the file ends where an object should be");
    return nullptr;
  }
  return ParseValue(token, 0);
}

std::unique_ptr<PdfObject> PdfReader::ParseValue(const Token& token, uint32_t depth) {
  const bool container = token.kind == PdfTokenKind::kArrayOpen || token.kind == PdfTokenKind::kDictOpen;
  if (container && depth + 1 > limits_.maxNesting) {
    Fail(kPdfErrUnexpectedData, "arrays and dictionaries nested deeper than " + std::to_string(limits_.maxNesting));
    return nullptr;
  }
  switch (token.kind) {
    case PdfTokenKind::kSlash: return ParseName();
    case PdfTokenKind::kStringOpen: return ParseLiteralString();
    case PdfTokenKind::kHexOpen: return ParseHexString();
    case PdfTokenKind::kArrayOpen: return ParseArray(depth + 1);
    case PdfTokenKind::kDictOpen: return ParseDictionary(depth + 1);
    case PdfTokenKind::kRegular: break;
    default: Fail(kPdfErrUnknownToken, std::string(token.text)); return nullptr;
  }
  const std::string_view text = token.text;
  if (text == "true" || text == "false") return std::make_unique<PdfBoolean>(text == "true");
  if (text == "null") return std::make_unique<PdfNull>();
  const auto first = static_cast<unsigned char>(text[0]);
  if (!(first >= '0' && first <= '9') && first != '+' && first != '-' && first != '.') {
    Fail(kPdfErrUnknownToken, std::string(text.substr(0, 64)));
    return nullptr;
  }
  if (first >= '0' && first <= '9' && text.find_first_not_of("0123456789") == std::string_view::npos) {
    // "n g R" is a reference; anything else leaves the position after n.
    const uint64_t saved = position_;
    uint64_t generation = 0;
    if (ReadUnsigned(&generation, 5) && PeekKeyword("R")) {
      Token r;
      NextToken(&r);
      uint64_t number = 0;
      if (text.size() > 7 || (number = std::stoull(std::string(text))) > kPdfMaxObjectNumber || generation > 65535) {
        Fail(kPdfErrBadReference, std::string(text) + " " + std::to_string(generation) + " R");
        return nullptr;
      }
      return std::make_unique<PdfReference>(static_cast<uint32_t>(number), static_cast<uint16_t>(generation));
    }
    position_ = saved;
  }
  return ParseNumber(text);
}

std::unique_ptr<PdfObject> PdfReader::ParseNumber(std::string_view text) {
  const bool real = text.find('.') != std::string_view::npos;
  std::string_view digits = text;
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  const char* begin = digits.data();
  const char* end = digits.data() + digits.size();
  if (real) {
    // "-.5" and "5." are numbers; from_chars wants a digit before the point.
    std::string spelled(digits);
    const bool negative = !spelled.empty() && spelled[0] == '-';
    if (negative) spelled.erase(0, 1);
    if (!spelled.empty() && spelled[0] == '.') spelled.insert(0, "0");
    double value = 0;
    const auto [ptr, ec] =
        std::from_chars(spelled.data(), spelled.data() + spelled.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != spelled.data() + spelled.size() || spelled.empty()) {
      Fail(kPdfErrNumberFormat, std::string(text.substr(0, 64)));
      return nullptr;
    }
    return PdfNumber::Real(static_cast<float>(negative ? -value : value));
  }
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || begin == end) {
    Fail(kPdfErrNumberFormat, std::string(text.substr(0, 64)));
    return nullptr;
  }
  return PdfNumber::Integer(value);
}

std::unique_ptr<PdfObject> PdfReader::ParseName() {
  const size_t size = bytes_.size();
  std::string text;
  while (position_ < size && IsRegular(static_cast<unsigned char>(bytes_[position_]))) {
    char c = bytes_[position_++];
    if (c == '#' && position_ + 1 < size && HexValue(static_cast<unsigned char>(bytes_[position_])) >= 0 &&
        HexValue(static_cast<unsigned char>(bytes_[position_ + 1])) >= 0) {
      c = static_cast<char>(HexValue(static_cast<unsigned char>(bytes_[position_])) * 16 +
                            HexValue(static_cast<unsigned char>(bytes_[position_ + 1])));
      position_ += 2;
    }
    if (text.size() == kNameLimit || c == 0) {
      Fail(kPdfErrNameFormat, c == 0 ? "a name holds a NUL byte" : "a name longer than 127 bytes");
      return nullptr;
    }
    text += c;
  }
  if (text.empty()) {
    Fail(kPdfErrNameFormat, "a name without text");
    return nullptr;
  }
  return std::make_unique<PdfName>(PdfNameToId(text.c_str()));
}

std::unique_ptr<PdfObject> PdfReader::ParseLiteralString() {
  const size_t size = bytes_.size();
  std::string text;
  int open = 1;
  while (position_ < size) {
    char c = bytes_[position_++];
    if (c == '(') {
      ++open;
    } else if (c == ')') {
      if (--open == 0) return PdfStringFromBytes(std::move(text));
    } else if (c == '\r') {
      // Any line end inside a string reads as one LF.
      if (position_ < size && bytes_[position_] == '\n') ++position_;
      c = '\n';
    } else if (c == '\\' && position_ < size) {
      c = bytes_[position_++];
      switch (c) {
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        case 'b': c = '\b'; break;
        case 'f': c = '\f'; break;
        case '\r':
          if (position_ < size && bytes_[position_] == '\n') ++position_;
          continue;
        case '\n': continue;
        default:
          if (c >= '0' && c <= '7') {
            int value = c - '0';
            for (int k = 0; k < 2 && position_ < size && bytes_[position_] >= '0' && bytes_[position_] <= '7'; ++k)
              value = value * 8 + (bytes_[position_++] - '0');
            c = static_cast<char>(value & 0xFF);
          }
          break;  // "\(", "\)", "\\" and an unknown escape: the character itself
      }
    }
    text += c;
  }
  Fail(kPdfErrStringFormat, "a string runs to the end of the file");
  return nullptr;
}

std::unique_ptr<PdfObject> PdfReader::ParseHexString() {
  const size_t size = bytes_.size();
  std::string text;
  int high = -1;
  while (position_ < size) {
    const auto c = static_cast<unsigned char>(bytes_[position_++]);
    if (c == '>') {
      if (high >= 0) text += static_cast<char>(high << 4);
      return PdfStringFromBytes(std::move(text));
    }
    if (IsBlank(c)) continue;
    const int value = HexValue(c);
    if (value < 0) {
      Fail(kPdfErrStringFormat, "a hexadecimal string holds a byte that is not a digit");
      return nullptr;
    }
    if (high < 0) {
      high = value;
    } else {
      text += static_cast<char>(high << 4 | value);
      high = -1;
    }
  }
  Fail(kPdfErrStringFormat, "a hexadecimal string runs to the end of the file");
  return nullptr;
}

std::unique_ptr<PdfObject> PdfReader::ParseArray(uint32_t depth) {
  auto array = std::make_unique<PdfArray>();
  Token token;
  while (NextToken(&token)) {
    if (token.kind == PdfTokenKind::kArrayClose) return array;
    std::unique_ptr<PdfObject> item = ParseValue(token, depth);
    if (item == nullptr) return nullptr;
    array->Add(std::move(item));
  }
  Fail(kPdfErrArrayRead, "an array runs to the end of the file");
  return nullptr;
}

std::unique_ptr<PdfObject> PdfReader::ParseDictionary(uint32_t depth) {
  auto dictionary = std::make_unique<PdfDictionary>();
  Token token;
  while (NextToken(&token)) {
    if (token.kind == PdfTokenKind::kDictClose) return dictionary;
    if (token.kind != PdfTokenKind::kSlash) {
      Fail(kPdfErrDictionaryRead, "a dictionary key is not a name: " + std::string(token.text.substr(0, 64)));
      return nullptr;
    }
    std::unique_ptr<PdfObject> key = ParseName();
    if (key == nullptr) return nullptr;
    Token valueToken;
    if (!NextToken(&valueToken)) break;
    std::unique_ptr<PdfObject> value = ParseValue(valueToken, depth);
    if (value == nullptr) return nullptr;
    dictionary->Append(static_cast<PdfName*>(key.get())->id(), std::move(value));
  }
  Fail(kPdfErrDictionaryRead, "a dictionary runs to the end of the file");
  return nullptr;
}

}  // namespace lm::docpress

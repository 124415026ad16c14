// Decoding a segmented Type 1 font file: ASCII segments are copied, binary
// segments hex-decoded when written as hex digits and decrypted inside the
// eexec part; keys are found piece by piece through a 32-byte window, so a
// key split between two pieces is still found; the key index goes at the end.
#include "type1/type1_decode.h"

#include <algorithm>
#include <cstring>

namespace lm::docpress {
namespace {

constexpr size_t kPiece = 128, kWindow = 32;

constexpr const char* kKeyTexts[kType1IndexEntries] = {
    "(clear part length)",
    "(encrypted part length)",
    "/FontInfo",
    "/version",
    "/Notice",
    "/FullName",
    "/FamilyName",
    "/Weight",
    "/ItalicAngle",
    "/isFixedPitch",
    "/UnderlinePosition",
    "/UnderlineThickness",
    "/FontName",
    "/Encoding",
    "/PaintType",
    "/FontType",
    "/FontMatrix",
    "/FontBBox",
    "/UniqueID",
    "/Metrics",
    "/StrokeWidth",
    "/Private",
    "/StdHW",
    "/StdVW",
    "/lenIV",
    "/OtherSubrs",
    "/Subrs",
    "/CharStrings",
    "/Blend",
    "/$Blend",
    "/BlendDesignMap",
    "/BlendAxisTypes",
    "/BlendDesignPositions",
    "/WeightVector",
    "/ConvertDesignVector",
    "/NormalizeDesignVector",
    "/FontDirectory",
    "/hires",
    "/FontBBoxMM",
};

bool T1IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool T1IsHexDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
uint8_t T1DigitValue(uint8_t c) { return uint8_t((c > '9' ? c + 9 : c) & 0x0F); }

uint32_t T1LoadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The walk over the font file's segments.
class SegmentDecoder {
 public:
  SegmentDecoder(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  Type1Decoded Run();

 private:
  bool CopyClearSegment(size_t length);
  bool DecryptBinarySegment(size_t* length);
  bool SkipEexecLeadBytes(size_t* length);
  // Appends `piece` to the output and records the keys of window + piece.
  void Emit(const uint8_t* piece, size_t n);
  void RecordKeys(const uint8_t* buffer, size_t n, int64_t bufferPosition);
  bool PieceHolds(const char* text) const { return FindBytes(last_.data(), last_.size(), text) != nullptr; }

  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  Type1Decoded out_;
  uint16_t r_ = kEexecKey;
  bool encrypting_ = false, hex_ = false;
  uint8_t window_[kWindow] = {};
  std::vector<uint8_t> last_;  // the piece just written
};

void SegmentDecoder::RecordKeys(const uint8_t* buffer, size_t n, int64_t bufferPosition) {
  for (int key = kT1FontInfo; key < kType1IndexEntries; ++key) {
    if (out_.index.position[key] != 0) continue;
    if (const uint8_t* found = FindBytes(buffer, n, kKeyTexts[key])) {
      const int64_t position = bufferPosition + (found - buffer);
      if (position > 0) out_.index.position[key] = uint32_t(position);
    }
  }
}

void SegmentDecoder::Emit(const uint8_t* piece, size_t n) {
  const auto before = int64_t(out_.bytes.size());
  out_.bytes.insert(out_.bytes.end(), piece, piece + n);
  std::vector<uint8_t> search(window_, window_ + kWindow);
  search.insert(search.end(), piece, piece + n);
  RecordKeys(search.data(), search.size(), before - int64_t(kWindow));
  // The window keeps the last 32 bytes seen, this piece's or, for a short
  // piece, the window's tail before them.
  std::copy(search.end() - kWindow, search.end(), window_);
  last_.assign(piece, piece + n);
}

bool SegmentDecoder::CopyClearSegment(size_t length) {
  std::memset(window_, ' ', kWindow);
  for (size_t piece : Type1PieceSizes(length)) {
    Emit(data_ + at_, piece);
    at_ += piece;
  }
  encrypting_ = length > 0 && PieceHolds("currentfile eexec");
  return true;
}

bool SegmentDecoder::SkipEexecLeadBytes(size_t* length) {
  const size_t end = at_ + *length;
  while (at_ < end && T1IsBlank(data_[at_])) ++at_;
  if (end - at_ < 4) return false;
  const uint8_t* lead = data_ + at_;
  hex_ = std::all_of(lead, lead + 4, T1IsHexDigit) && end - at_ >= 8 && std::all_of(lead + 4, lead + 8, T1IsHexDigit);
  uint8_t bytes[4];
  if (!hex_) {
    std::copy(lead, lead + 4, bytes);
    at_ += 4;
  } else {
    // Four decoded bytes; blank codes before the first are dropped.
    size_t got = 0;
    while (got < 4) {
      if (end - at_ < 2 || !T1IsHexDigit(data_[at_]) || !T1IsHexDigit(data_[at_ + 1])) return false;
      const auto b = uint8_t(T1DigitValue(data_[at_]) << 4 | T1DigitValue(data_[at_ + 1]));
      at_ += 2;
      if (got == 0 && (b == 32 || b == 9 || b == 10 || b == 13)) continue;
      bytes[got++] = b;
    }
  }
  for (uint8_t b : bytes) Type1Decrypt(b, r_);
  *length = end - at_;
  return true;
}

bool SegmentDecoder::DecryptBinarySegment(size_t* length) {
  std::memset(window_, ' ', kWindow);
  if (encrypting_ && r_ == kEexecKey && !SkipEexecLeadBytes(length)) return false;
  size_t written = 0;
  int carry = -1;  // a hex digit waiting for its pair across pieces
  std::vector<uint8_t> piece;
  for (size_t n : Type1PieceSizes(*length)) {
    piece.clear();
    if (hex_) {
      // Blanks between the digits (line ends of hex text) are passed over.
      for (size_t i = 0; i < n; ++i) {
        const uint8_t c = data_[at_ + i];
        if (T1IsBlank(c)) continue;
        if (carry < 0) {
          carry = T1DigitValue(c);
        } else {
          piece.push_back(uint8_t(carry << 4 | T1DigitValue(c)));
          carry = -1;
        }
      }
    } else {
      piece.assign(data_ + at_, data_ + at_ + n);
    }
    at_ += n;
    if (encrypting_)
      for (uint8_t& b : piece) b = Type1Decrypt(b, r_);
    Emit(piece.data(), piece.size());
    written += piece.size();
  }
  if (encrypting_) {
    if (PieceHolds("currentfile closefile")) encrypting_ = false;
  } else if (PieceHolds("currentfile eexec")) {
    encrypting_ = true;
  }
  *length = written;
  return true;
}

Type1Decoded SegmentDecoder::Run() {
  bool clearDone = false, done = false, failed = false;
  uint32_t& clearLength = out_.index.position[kT1ClearLength];
  uint32_t& encryptedLength = out_.index.position[kT1EncryptedLength];
  while (!failed) {
    if (size_ - at_ == 0) {
      done = true;
      break;
    }
    if (size_ - at_ < 2 || data_[at_] != 0x80 || data_[at_ + 1] < 1 || data_[at_ + 1] > 3) break;
    const uint8_t type = data_[at_ + 1];
    at_ += 2;
    if (type == 3) {
      done = true;
      break;
    }
    if (size_ - at_ < 4) break;
    size_t length = T1LoadLE32(data_ + at_);
    at_ += 4;
    // A segment that runs past the end of the file is a broken file.
    if (length > size_ - at_) {
      failed = true;
      break;
    }
    if (type == 1) {
      failed = !CopyClearSegment(length);
      if (!clearDone)
        clearLength += uint32_t(length);
      else
        done = true;
    } else {
      failed = !DecryptBinarySegment(&length);
      if (!clearDone && clearLength > 0) clearDone = true;
      if (clearDone && !done) encryptedLength += uint32_t(length);
      if (!encrypting_) r_ = kEexecKey;
    }
  }
  if (failed) return {};
  out_.hasIndex = clearDone && done;
  if (!out_.hasIndex) {
    out_.index = Type1KeyIndex{};
    return std::move(out_);
  }
  uint8_t block[kType1IndexBlockSize] = {};
  for (int i = 0; i < kType1IndexEntries; ++i) {
    const uint32_t words[2] = {uint32_t(i + 1), out_.index.position[i]};
    for (int w = 0; w < 2; ++w)
      for (int b = 0; b < 4; ++b) block[8 * i + 4 * w + b] = uint8_t(words[w] >> (8 * b));
  }
  out_.bytes.insert(out_.bytes.end(), block, block + kType1IndexBlockSize);
  return std::move(out_);
}

// The value buffer of a key: the 256 bytes after the key's text, NUL in the
// last, blanks skipped; null when the key or its bytes are missing.
const char* ValueAfterKey(const Type1Decoded& font, int key, char (&buffer)[256]) {
  const uint32_t position = font.hasIndex ? font.index.Find(key) : 0;
  if (position == 0 || key < kT1FontInfo) return nullptr;
  const size_t start = size_t(position) + std::strlen(kKeyTexts[key]);
  if (start + sizeof buffer > font.bytes.size()) return nullptr;
  std::memcpy(buffer, font.bytes.data() + start, sizeof buffer);
  buffer[sizeof buffer - 1] = 0;
  const char* p = buffer;
  while (*p != 0 && T1IsBlank(uint8_t(*p))) ++p;
  return p;
}

const char* SkipOpeners(const char* p) {
  while (*p == '[' || *p == '(' || *p == '{' || T1IsBlank(uint8_t(*p))) ++p;
  return p;
}

bool ReadType1Reals(const char* p, double* out, int count) {
  for (int i = 0; i < count; ++i) {
    while (T1IsBlank(uint8_t(*p))) ++p;
    char* end = nullptr;
    out[i] = std::strtod(p, &end);
    if (end == p) return false;
    p = end;
  }
  return true;
}

}  // namespace

const char* Type1KeyText(int key) { return key >= 0 && key < kType1IndexEntries ? kKeyTexts[key] : ""; }

std::vector<size_t> Type1PieceSizes(size_t length) {
  std::vector<size_t> sizes;
  while (length > 2 * kPiece) {
    sizes.push_back(kPiece);
    length -= kPiece;
  }
  if (length > 0) sizes.push_back(length);
  return sizes;
}

Type1Decoded DecodeType1Bytes(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0 || data[0] != 0x80) return {};
  return SegmentDecoder(data, size).Run();
}

bool ReadKeyIndex(const std::vector<uint8_t>& decoded, Type1KeyIndex* index) {
  *index = Type1KeyIndex{};
  if (decoded.size() < kType1IndexBlockSize) return false;
  const size_t dataLength = decoded.size() - kType1IndexBlockSize;
  const uint8_t* block = decoded.data() + dataLength;
  Type1KeyIndex read;
  for (int i = 0; i < kType1IndexEntries && T1LoadLE32(block + 8 * i) != 0; ++i) {
    const uint32_t position = T1LoadLE32(block + 8 * i + 4);
    // A position from the file is checked before anything seeks to it.
    if (position > dataLength) return false;
    read.position[i] = position;
  }
  if (uint64_t(read.position[kT1ClearLength]) + read.position[kT1EncryptedLength] > dataLength) return false;
  *index = read;
  return true;
}

const uint8_t* FindBytes(const uint8_t* data, size_t length, const char* text) {
  const size_t n = std::strlen(text);
  if (data == nullptr || n == 0 || length < n) return nullptr;
  const uint8_t* end = data + length;
  const uint8_t* found = std::search(data, end, text, text + n);
  return found == end ? nullptr : found;
}

bool ReadStringValue(const Type1Decoded& font, int key, char* out, size_t capacity) {
  char buffer[256];
  const char* p = ValueAfterKey(font, key, buffer);
  if (p == nullptr) return false;
  if (*p == '/') ++p;
  const char* end = nullptr;
  if (*p == '(') {
    ++p;
    end = std::strchr(p, ')');
  } else {
    end = p;
    while (*end != 0 && !T1IsBlank(uint8_t(*end))) ++end;
  }
  if (end == nullptr) return false;
  const auto n = size_t(end - p);
  if (n + 1 > capacity) return false;
  std::memcpy(out, p, n);
  out[n] = 0;
  return true;
}

bool ReadBoolValue(const Type1Decoded& font, int key, bool* out) {
  char text[20];
  if (!ReadStringValue(font, key, text, sizeof text)) return false;
  *out = std::strcmp(text, "true") == 0;
  return true;
}

// A number after the key and any openers, parsed by `parse` (strtol's or
// strtod's shape); false when none is there.
template <typename Parse>
bool ReadNumberAfterKey(const Type1Decoded& font, int key, Parse parse) {
  char buffer[256];
  const char* p = ValueAfterKey(font, key, buffer);
  if (p == nullptr) return false;
  p = SkipOpeners(p);
  char* end = nullptr;
  parse(p, &end);
  return end != p;
}

bool ReadIntValue(const Type1Decoded& font, int key, int32_t* out) {
  return ReadNumberAfterKey(font, key, [out](const char* p, char** end) {
    const long value = std::strtol(p, end, 10);
    if (*end != p) *out = int32_t(std::clamp<long>(value, INT32_MIN, INT32_MAX));
  });
}

bool ReadFloatValue(const Type1Decoded& font, int key, double* out) {
  return ReadNumberAfterKey(font, key, [out](const char* p, char** end) {
    const double value = std::strtod(p, end);
    if (*end != p) *out = value;
  });
}

bool ReadMatrixValue(const Type1Decoded& font, int key, double out[6]) {
  char buffer[256];
  const char* p = ValueAfterKey(font, key, buffer);
  if (p == nullptr) return false;
  if (*p == '[') ++p;
  double m[6];
  if (!ReadType1Reals(p, m, 6)) return false;
  std::copy(m, m + 6, out);
  return true;
}

bool ReadBBoxValue(const Type1Decoded& font, int key, int32_t out[4]) {
  char buffer[256];
  const char* p = ValueAfterKey(font, key, buffer);
  if (p == nullptr) return false;
  if (*p == '{' || *p == '[') ++p;
  double box[4];
  if (!ReadType1Reals(p, box, 4)) return false;
  // Rounded outwards.
  for (int i = 0; i < 4; ++i)
    out[i] = int32_t(std::clamp(box[i] <= 0 ? std::floor(box[i]) : std::ceil(box[i]), -1e9, 1e9));
  return true;
}

int32_t ReadLenIV(const Type1Decoded& font) {
  int32_t value = 4;
  return ReadIntValue(font, kT1LenIV, &value) ? value : 4;
}

int32_t ReadCountAfterKey(const Type1Decoded& font, int key, uint32_t position) {
  const char* text = Type1KeyText(key);
  const size_t n = std::strlen(text);
  if (position == 0 || size_t(position) + 32 > font.bytes.size()) return -1;
  char buffer[33] = {};
  std::memcpy(buffer, font.bytes.data() + position, 32);
  if (std::strncmp(buffer, text, n) != 0 || buffer[n] != ' ') return -1;
  char* end = nullptr;
  const long value = std::strtol(buffer + n + 1, &end, 10);
  if (end == buffer + n + 1 || value < INT32_MIN || value > INT32_MAX) return -1;
  return int32_t(value);
}

}  // namespace lm::docpress

// A Type 1 font file in its segmented binary form turned into a decoded
// file: the clear part, the decrypted eexec part and the trailer, followed
// by a 320-byte key index of where 37 font-dictionary keys first occur and
// how long the clear and the encrypted parts are. Every later question about
// the font is a look-up at a position from that index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lm::docpress {

inline constexpr int kType1IndexEntries = 39;
inline constexpr size_t kType1IndexBlockSize = 320;  // 40 entries of 8 bytes

// Entries of the key index: the two lengths, then the keys in this order.
enum Type1KeyId : int {
  kT1ClearLength = 0,
  kT1EncryptedLength,
  kT1FontInfo,
  kT1Version,
  kT1Notice,
  kT1FullName,
  kT1FamilyName,
  kT1Weight,
  kT1ItalicAngle,
  kT1IsFixedPitch,
  kT1UnderlinePosition,
  kT1UnderlineThickness,
  kT1FontName,
  kT1Encoding,
  kT1PaintType,
  kT1FontType,
  kT1FontMatrix,
  kT1FontBBox,
  kT1UniqueID,
  kT1Metrics,
  kT1StrokeWidth,
  kT1Private,
  kT1StdHW,
  kT1StdVW,
  kT1LenIV,
  kT1OtherSubrs,
  kT1Subrs,
  kT1CharStrings,
  kT1Blend,
  kT1DollarBlend,
  kT1BlendDesignMap,
  kT1BlendAxisTypes,
  kT1BlendDesignPositions,
  kT1WeightVector,
  kT1ConvertDesignVector,
  kT1NormalizeDesignVector,
  kT1FontDirectory,
  kT1Hires,
  kT1FontBBoxMM,
};

// The key's text ("/FontName"); the two length entries have labels only.
const char* Type1KeyText(int key);

struct Type1KeyIndex {
  uint32_t position[kType1IndexEntries] = {};
  uint32_t Find(int key) const { return key >= 0 && key < kType1IndexEntries ? position[key] : 0; }
};

// A decoded font file in memory.
struct Type1Decoded {
  std::vector<uint8_t> bytes;  // clear part, decrypted part, trailer, then the index block
  Type1KeyIndex index;
  bool hasIndex = false;  // false: the file had no usable segment structure
};

// The eexec cipher (key 55665) and the charstring cipher (key 4330).
inline constexpr uint16_t kEexecKey = 55665;
inline constexpr uint16_t kCharStringKey = 4330;
inline uint8_t Type1Decrypt(uint8_t c, uint16_t& r) {
  const auto plain = uint8_t(c ^ (r >> 8));
  r = uint16_t((c + r) * 52845u + 22719u);
  return plain;
}
inline uint8_t Type1Encrypt(uint8_t p, uint16_t& r) {
  const auto c = uint8_t(p ^ (r >> 8));
  r = uint16_t((c + r) * 52845u + 22719u);
  return c;
}

// The sizes of the pieces a segment of `length` bytes is read in: 128 while
// more than 256 remain, then the rest.
std::vector<size_t> Type1PieceSizes(size_t length);

// Decodes a segmented font file. Never reads past `size`; a file that is
// not segmented gives no bytes and no index.
Type1Decoded DecodeType1Bytes(const uint8_t* data, size_t size);

// Reloads the index from the last 320 bytes of a decoded file; false when
// they are not an index block or hold a position past the file's data.
bool ReadKeyIndex(const std::vector<uint8_t>& decoded, Type1KeyIndex* index);

// Readers of the value after a key (see the .cpp for each rule); each
// answers false, storing nothing, when the key or its value is missing.
bool ReadStringValue(const Type1Decoded& font, int key, char* out, size_t capacity);
bool ReadBoolValue(const Type1Decoded& font, int key, bool* out);
bool ReadIntValue(const Type1Decoded& font, int key, int32_t* out);
bool ReadFloatValue(const Type1Decoded& font, int key, double* out);
bool ReadMatrixValue(const Type1Decoded& font, int key, double out[6]);
bool ReadBBoxValue(const Type1Decoded& font, int key, int32_t out[4]);
int32_t ReadLenIV(const Type1Decoded& font);
// The integer after the key's text and one blank at `position`, or -1.
int32_t ReadCountAfterKey(const Type1Decoded& font, int key, uint32_t position);
// The first occurrence of `text` wholly inside data[0, length), or null.
const uint8_t* FindBytes(const uint8_t* data, size_t length, const char* text);

// Host files: a whole file read through the host's file service, and bytes
// written to a new file in the host's temporary folder (its path out).
bool ReadHostFile(const std::string& path, std::vector<uint8_t>* out);
bool WriteTempHostFile(const std::vector<uint8_t>& bytes, std::string* path);
void DeleteHostFile(const std::string& path);

// Decodes the font file at `fontPath` into a new temporary decoded file
// whose path goes to `decodedPath`; the decoded font (with its index) out.
bool DecodeType1FontFile(const std::string& fontPath, std::string* decodedPath, Type1Decoded* font);

}  // namespace lm::docpress

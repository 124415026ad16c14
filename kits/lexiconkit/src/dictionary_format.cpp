#include "lexiconkit/dictionary_format.h"

#include <cstring>

#include "sdk/byte_order.h"

namespace lm::lexiconkit {

DictionaryHeader ParseDictionaryHeader(const uint8_t* bytes) {
  DictionaryHeader header;
  header.wordDataLength = LoadBE32(bytes + 0);
  header.indexLength = LoadBE32(bytes + 4);
  header.userWordsLength = LoadBE32(bytes + 8);
  for (size_t i = 0; i < header.slots.size(); ++i) header.slots[i] = int16_t(LoadBE16(bytes + 12 + 2 * i));
  header.codeRadix = LoadBE32(bytes + 44);
  std::memcpy(header.codeAlphabet.data(), bytes + 48, 16);
  header.codeLength = int16_t(LoadBE16(bytes + 64));
  header.softMarks = int16_t(LoadBE16(bytes + 66));
  std::memcpy(header.collation.data(), bytes + 226, 256);
  std::memcpy(header.nibbleChars1.data(), bytes + 482, 15);
  std::memcpy(header.nibbleChars2.data(), bytes + 497, 15);
  std::memcpy(header.charCode1.data(), bytes + 512, 256);
  std::memcpy(header.charCode2.data(), bytes + 768, 256);
  return header;
}

int16_t EncodeWord(const DictionaryHeader& header, const uint8_t* chars, int16_t count, uint8_t* out,
                   uint8_t* dropped) {
  int16_t nibbles = 0;
  auto put = [&](uint8_t nibble) {
    uint8_t& byte = out[nibbles / 2];
    byte = uint8_t((nibbles % 2) == 0 ? (nibble << 4) : (byte | nibble));
    ++nibbles;
  };
  for (int16_t i = 0; i < count; ++i) {
    const uint8_t c = chars[i];
    if (c < 31) {
      if (dropped != nullptr && *dropped == 0) *dropped = c == 0 ? 1 : c;
      continue;
    }
    if (header.charCode1[c] != 0) {
      put(header.charCode1[c] & 0x0F);
    } else if (header.charCode2[c] != 0) {
      put(0);
      put(header.charCode2[c] & 0x0F);
    } else {
      put(0);
      put(0);
      put(uint8_t((c - 31) / 15 + 1));
      put(uint8_t((c - 31) % 15 + 1));
    }
  }
  put(0);
  put(kEscapedNul);
  const int16_t result = nibbles;
  if (nibbles % 2 != 0) put(15);
  return result;
}

int16_t CompareWords(const DictionaryHeader& header, const uint8_t* a, int16_t lengthA, const uint8_t* b,
                     int16_t lengthB, int16_t* caseDifference) {
  int16_t difference = 0;
  const int16_t common = lengthA < lengthB ? lengthA : lengthB;
  int16_t result = 0;
  for (int16_t i = 0; i < common; ++i) {
    const int keyA = header.collation[a[i]];
    const int keyB = header.collation[b[i]];
    if (keyA != keyB) {
      result = int16_t(keyA - keyB);
      break;
    }
    if (a[i] != b[i]) difference = int16_t(i + 1);
  }
  if (result == 0) result = int16_t(lengthA - lengthB);
  if (caseDifference != nullptr) *caseDifference = difference;
  return result;
}

}  // namespace lm::lexiconkit

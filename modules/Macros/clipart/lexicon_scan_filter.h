// A quick first look at the entries of a lexicon scan (a query with a
// leading star): the entry's bytes are decoded through a table, a byte at a
// time, and its characters run through a bit-parallel matcher of the query
// under the collation. An entry it passes over cannot match; one it keeps
// is then read and tested as every entry used to be, so the answer of a
// scan is the same, found without decoding most entries into words.
#pragma once

#include <cstdint>

namespace lm::macros {

class LexiconScanFilter {
 public:
  // Made for the header's 30 letters and its collation (256 weights) and a
  // query of 1 to 63 bytes. false when the query holds a byte the trimming
  // of a word may remove from its middle (a word mark or 0x1F): the filter
  // then cannot speak for the words, and every entry is read.
  bool Prepare(const uint8_t* letters, const uint8_t* collation, const uint8_t* query, int32_t length);

  void StartEntry() {
    state_ = 0;
    matched_ = 0;
    found_ = false;
  }
  // Takes the entry's next bytes, up to `count` of them, up to and with the
  // first end byte (an end byte by the byte before it, `previous`, which is
  // left as the last byte taken): the number taken. `ended` tells whether
  // the end byte was among them.
  int32_t FeedToEnd(const uint8_t* bytes, int32_t count, uint8_t* previous, bool* ended);
  // The entry may hold the query: it must be read.
  bool found() const { return found_; }

 private:
  // A byte's two nibbles from a decoding state: the state after them and the
  // characters they complete (those a word's trimming removes left out).
  struct Step {
    uint8_t state;
    uint8_t count;
    uint8_t chars[2];
  };
  static constexpr int kStates = 20;  // code start, after 0, after 0 0, after 0 0 x (16), ended
  Step steps_[kStates][256];
  uint64_t masks_[256];
  uint64_t last_ = 0;
  uint64_t matched_ = 0;
  uint8_t state_ = 0;
  bool found_ = false;
};

}  // namespace lm::macros

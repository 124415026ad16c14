// Full-width (double-byte) words: they are checked in their single-byte
// form, and a replacement for one is written full-width too.
#pragma once

#include <string>

namespace lm::speller {

// Whether the text is a full-width word: its first byte begins a double-byte
// character and the last convertible character has a one-byte form. Only
// while the host's text may hold double-byte characters.
bool IsFullWidth(const std::string& text);
// Digits, letters, full stop and space in their two-byte forms; double-byte
// characters kept, other bytes kept as they are.
std::string ToFullWidth(const std::string& text);
// The single-byte form of a full-width word: two-byte digits, letters and
// spaces become one byte; any other character ends the word.
std::string FromFullWidth(const std::string& text);
// A byte that begins a double-byte character.
bool IsDoubleByteLead(unsigned char b);

}  // namespace lm::speller

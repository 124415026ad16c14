// Checking the word the caret leaves while the user types, the misspelled
// mark, and the replacement of the selected word as one undo step.
#pragma once

#include <cstdint>
#include <string>

namespace lm::speller {

// The longest word the typing rules look at: the word buffers hold 255
// bytes and a NUL, and a longer word is left alone.
inline constexpr size_t kCaretWordBuffer = 256;

// A word around the caret of the text being edited, typed characters
// included: its bytes and its range. `complete` is false when the word ran
// past the buffer (it is then not checked).
struct CaretWord {
  std::string text;
  int32_t start = 0;
  int32_t end = 0;
  bool complete = true;
};
// The word stops `slack` bytes short of the buffer's size.
CaretWord WordAroundCaret(int32_t position, size_t size, bool keepQuotes, bool forward, size_t slack = 5);

// Called with the character just typed, before the host inserts it.
void CheckWordAtCaret(uint8_t character);

// Replaces the selected characters of the text being edited, as one undo
// step "Replace Misspelled Word"; with learn the pair goes into the
// auto-correct list. The new text carries no misspelled mark.
void ReplaceSelectedWord(const std::string& replacement, bool learn);

// Whether a text is in edit (an object and the active text record).
bool EditingText();

}  // namespace lm::speller

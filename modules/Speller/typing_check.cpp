// Checking while typing: the word the caret leaves is checked and, when
// misspelled, marked with the host's misspelled mark; the mark is taken off
// what a replacement inserts, so that the next characters are unmarked.
#include "typing_check.h"

#include <algorithm>

#include "full_width.h"
#include "sdk/sdk.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"
#include "speller_state.h"

namespace lm::speller {
namespace {

constexpr uint32_t kStyleOr = 0x12000000;
constexpr uint32_t kStyleAnd = 0x14000000;
constexpr uint8_t kDiscretionaryMark = 31;
constexpr uint8_t kArrowLeft = 28;
constexpr uint8_t kArrowRight = 29;
constexpr uint8_t kArrowDown = 31;

HostContext& EditContext() { return *ModuleHostGlobals->hostContext; }
TextRecord** ActiveText() { return &EditContext().activeText; }

void MarkMisspelledRange(int32_t start, int32_t end) {
  TextRecord** record = ActiveText();
  HostGlobals& globals = *ModuleHostGlobals;
  const int16_t buildFlag = globals.objectBuildFlag;
  globals.objectBuildFlag = 1;
  TextStyle style{};
  Host().GetCharStyle((*record)->selStart, &style);
  style.flags |= kRunMisspelled;
  const int32_t selStart = (*record)->selStart;
  const int32_t selEnd = (*record)->selEnd;
  (*record)->selStart = start;
  (*record)->selEnd = end;
  Host().ApplyTextStyleAttributes(kStyleOr, &style, 0, record);
  globals.objectBuildFlag = buildFlag;
  (*record)->selStart = selStart;
  (*record)->selEnd = selEnd;
  Host().SetTextSelectionRange(record, -1, -1, nullptr, 2);
  // What is typed next is not marked.
  style.flags = ~uint32_t(kRunMisspelled);
  Host().ApplyTextStyleAttributes(kStyleAnd, &style, 0, record);
}

}  // namespace

bool EditingText() { return EditContext().activeText != nullptr && EditContext().editObject != -1; }

CaretWord WordAroundCaret(int32_t position, size_t size, bool keepQuotes, bool forward, size_t slack) {
  CaretWord word;
  if (!EditingText()) return word;
  const TextRecord& record = *EditContext().activeText;
  const HostGlobals& globals = *ModuleHostGlobals;
  const int32_t typed = globals.typingBuffer != nullptr ? std::max<int16_t>(globals.typingCount, 0) : 0;
  word.start = word.end = position + typed;
  const int32_t length = record.chars != nullptr ? record.length : 0;
  position = std::clamp(position, 0, length);
  std::string backward;
  size_t collected = 0;
  const auto take = [&](uint8_t c, std::string& into) {
    const uint8_t mapped = WordCharacter(c, keepQuotes);
    if (mapped == 0) return false;
    if (collected + slack >= size) {
      word.complete = false;
      return false;
    }
    into += char(mapped);
    ++collected;
    return true;
  };
  bool going = true;
  for (int32_t i = typed - 1; i >= 0 && going; --i) going = take(uint8_t(globals.typingBuffer[i]), backward);
  for (int32_t i = position - 1; i >= 0 && going; --i) going = take(uint8_t(record.chars[i]), backward);
  std::reverse(backward.begin(), backward.end());
  word.start = std::max(0, word.start - int32_t(backward.size()));
  word.text = backward;
  if (forward) {
    std::string ahead;
    for (int32_t i = position; i < length && take(uint8_t(record.chars[i]), ahead);) ++i;
    word.text += ahead;
    word.end += int32_t(ahead.size());
  }
  return word;
}

void CheckWordAtCaret(uint8_t c) {
  if (c == 27 || !EditingText()) return;
  TextRecord** record = ActiveText();
  const int32_t caret = (*record)->selStart;
  const int32_t length = (*record)->length;
  if (c == kArrowRight && caret < length && WordCharacter(uint8_t((*record)->chars[caret])) != 0) return;
  if (c == kArrowLeft && caret > 0 && WordCharacter(uint8_t((*record)->chars[caret - 1])) != 0) return;
  const bool forward = WordCharacter(c) != 0 || (c >= kArrowLeft && c <= kArrowDown);
  CaretWord word = WordAroundCaret(caret, kCaretWordBuffer, false, forward);
  if (!word.complete) return;
  const size_t mark = word.text.find(char(kDiscretionaryMark));
  if (mark != std::string::npos) word.text.erase(mark, 1);
  if (word.text.empty()) return;
  if (Engine().CheckWord(word.text.c_str(), int16_t(word.text.size())) >= 0) return;
  if (ModuleHostGlobals->typingCount != 0) Host().FlushTypedText(record);
  Host().PrepareTextRecord(*record);
  MarkMisspelledRange(word.start, word.end);
}

void ReplaceSelectedWord(const std::string& given, bool learn) {
  if (!EditingText()) return;
  TextRecord** record = ActiveText();
  const int32_t start = (*record)->selStart;
  const int32_t end = (*record)->selEnd;
  const std::string old = (*record)->chars != nullptr
                              ? std::string((*record)->chars + start, size_t(std::max(0, end - start)))
                              : std::string();
  // A full-width word is replaced by a full-width word.
  const std::string replacement = IsFullWidth(old) ? ToFullWidth(given) : given;
  if (learn) AddAutoCorrectPair(old.c_str(), replacement.c_str());
  TextStyle before{};
  TextStyle first{};
  Host().GetCharStyle(start, &before);
  Host().GetCharStyle(start + 1, &first);
  Host().BeginUndoStep();
  Services().undo->SetUndoText("Undo Replace Misspelled Word", "Redo Replace Misspelled Word");
  if (end > start) {
    Host().NewTextDeleteUndoRecord(8);
    Host().DeleteTextSelection(record);
  }
  if (start > 0 && Host().TextStylesEqual(&first, &before) == 0) Host().SetTextStyle(15, &first, 0, record);
  Host().InsertText(replacement.c_str(), int32_t(replacement.size()), record);
  const int32_t after = (*record)->selStart;
  (*record)->selStart = after - int32_t(replacement.size());
  Host().NewTextRangeUndoRecord(8, 1, nullptr);
  (*record)->selStart = (*record)->selEnd;
  Host().EndUndoStep();
  // The new text carries no mark.
  (*record)->selStart = (*record)->selEnd - int32_t(replacement.size());
  before.flags = ~uint32_t(kRunMisspelled);
  Host().ApplyTextStyleAttributes(kStyleAnd, &before, 1, record);
  (*record)->selStart = (*record)->selEnd;
}

}  // namespace lm::speller

// What a page is read into: its branches, each branch's items, and the
// answers a run collects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lm::guidedsteps {

// A choice of a radio group: its label and place within the group.
struct RadioChoice {
  int16_t x = 0;
  int16_t width = 0;
  int16_t line = 0;  // 1 = the group's first line
  std::string label;
};

struct WizardItem {
  std::string name;
  std::string type;
  std::string text;  // a label, or a static's text
  int16_t x = 0;
  int16_t row = 0;  // the line of its section, from 0
  int16_t width = 0;
  int32_t control = 0;  // the first dialog item id it was built as, 0 when none
  int16_t controlCount = 0;
  int16_t fractional = 0;
  double minimum = 0;
  double maximum = 0;
  double preset = 0;                      // a number field's default
  std::vector<std::string> popupChoices;  // an empty text is a separator
  std::vector<RadioChoice> radioChoices;
};

struct WizardBranch {
  std::string text;
  std::string nextScript;
  std::string bitmap;
  std::vector<WizardItem> items;
};

struct WizardHistoryEntry {
  bool backAllowed = false;
  std::string script;
  int16_t branch = 0;
};

enum class AnswerKind : uint8_t { kText = 1, kInteger = 2, kByte = 3 };

// A named answer; its value is 512 bytes as stored: the text, the integer
// in the first four bytes, or the byte in the first.
struct WizardAnswer {
  std::string name;
  AnswerKind kind = AnswerKind::kText;
  std::string text;
  int32_t integer = 0;
  uint8_t byte = 0;
};

using AnswerList = std::vector<WizardAnswer>;

// An empty name stores nothing; the same name and kind is overwritten.
void UpsertAnswer(AnswerList& answers, const WizardAnswer& answer);

struct WizardPage {
  std::string script;
  std::string title;
  std::string instruction;
  std::vector<WizardBranch> branches;
  std::vector<WizardHistoryEntry> history;
  bool backAllowed = false;
  AnswerList* answers = nullptr;
  std::string folder;  // the wizard's folder name
  int16_t selectedBranch = 0;
  int32_t nextItemId = 0;  // ids used by the page's items so far
};

}  // namespace lm::guidedsteps

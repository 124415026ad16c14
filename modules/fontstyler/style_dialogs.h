// The dialogs of type styles: Create Type Style (with the replace question
// and the invalid-name message) and Delete Type Style.
#pragma once

#include <cstdint>
#include <string>

namespace lm::fontstyler {

struct CreateStyleOptions {
  uint8_t createCharacter = 0;
  uint8_t createParagraph = 1;
  int32_t basedOnIndex = 1;  // entry of the Based on popup, from 1
  int32_t charBasedOnId = 0;
  int32_t paraBasedOnId = 0;
  uint8_t includeInk = 0;
  uint8_t includeFill = 0;
  uint8_t includeStroke = 0;
  uint8_t includeFontAttributes = 0;
  uint8_t includeTabs = 0;
  std::string name;
  std::string basedOnEntry;  // the Based on entry to preselect
};

// False when the user cancelled.
bool RunCreateStyleDialog(CreateStyleOptions& options);
// True for Replace.
bool ConfirmReplaceStyle();
void ReportInvalidStyleName();

struct DeleteStyleChoice {
  int32_t entryIndex = 0;
  int32_t charStyleId = 0;
  int32_t paraStyleId = 0;
  std::string entry;  // the entry to preselect, prefix included
};
// False when the user cancelled.
bool RunDeleteStyleDialog(DeleteStyleChoice& choice);

}  // namespace lm::fontstyler

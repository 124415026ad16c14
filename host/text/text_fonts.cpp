// Font numbers <-> names for text that leaves the document: the host's font
// list, so stored names and the numbers the fonts theme hands out agree.
#include <string>

#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"

namespace lm::host {

std::string FontNameOfNumber(int16_t font) {
  const Fonts& fonts = CurrentHost().fonts();
  // A font a document brought is named by its own family: the document
  // file keeps its program ("faces"), which draws the text again.
  const FontEntry* entry = fonts.Find(font);
  return entry != nullptr ? entry->name : std::string();
}

int16_t FontNumberOfName(std::string_view name) {
  const FontEntry* entry = CurrentHost().fonts().FindByName(name);
  return entry != nullptr ? entry->number : 0;
}

}  // namespace lm::host

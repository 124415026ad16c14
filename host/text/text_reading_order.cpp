#include "host/text_reading_order.h"

#include <algorithm>
#include <string>

#include "host/documents.h"
#include "host/fonts.h"
#include "host/host.h"
#include "platform/text_direction.h"

namespace lm::host {

void TurnSeenRunsToReadingOrder(Host& host, DrawingObject& object) {
  TextContent& text = object.editExtras().text;
  std::string& chars = text.chars;
  for (size_t r = 0; r < text.runs.size(); ++r) {
    const size_t style = size_t(text.runs[r].style);
    const FontEntry* font = style < text.styles.size() ? host.fonts().Find(text.styles[style].font) : nullptr;
    if (font == nullptr || (font->codePage != 1255 && font->codePage != 1256)) continue;
    const size_t first = std::min(size_t(text.runs[r].first), chars.size());
    const size_t end = r + 1 < text.runs.size() ? std::min(size_t(text.runs[r + 1].first), chars.size()) : chars.size();
    // A line at a time: a paragraph's return ends what is seen together.
    for (size_t at = first; at < end;) {
      const size_t stop = std::min(chars.find('\r', at), end);
      chars.replace(at, stop - at, platform::TurnRightToLeft(font->codePage, chars.substr(at, stop - at)));
      at = stop + 1;
    }
  }
}

}  // namespace lm::host

// URL Search from the URL palette's Find button: the objects and runs of
// text whose URL holds a text, on the current page or in the whole document, listed in URL Search
// Results, whose Go To selects the chosen one on its page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::linkmarks {

struct UrlSearchHit {
  PageRef page;
  ObjectRef group;  // -1 at layer level
  ObjectRef object;
  int16_t kind;
  std::string url;
  // A linked run of a text: its first character, length and characters
  // (0, 0 and empty for an object's own URL).
  int32_t first = 0;
  int32_t length = 0;
  std::string runText;
};

// 1 when `url` holds `pattern` ignoring case (the whole of it with
// `wholeWord`); an empty pattern is in every URL.
bool UrlMatches(const std::string& url, const std::string& pattern, bool wholeWord);
// The objects of the pages searched whose URL matches, groups entered, and
// each linked run of a text whose URL matches.
std::vector<UrlSearchHit> SearchUrls(const std::string& pattern, bool wholeWord, bool wholeDocument);

// Opens URL Search with the palette's field as the text; nothing when the
// document has no URL.
void OpenUrlSearch(DialogWindow* palette);

}  // namespace lm::linkmarks

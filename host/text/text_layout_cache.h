// The layouts last made, kept for the next request of the same text: drawing,
// measuring, hit-testing and exporting a text each lay it out, and an export
// asks for the same layout several times over.
#pragma once

#include <memory>
#include <string>

#include "host/text_layout.h"

namespace lm::host::layout {

// Everything a layout is made from, as bytes: the fonts' state, the text
// and the request (whether it carries callbacks, not what they answer).
std::string LayoutKey(const Fonts& fonts, const TextContent& content, const LayoutRequest& request);

// A kept layout of `key`; null when none is kept.
std::shared_ptr<const TextLayout> KeptLayout(const std::string& key);
// Keeps a layout that asked no callback anything (what a callback answers
// may change between two layouts of the same text). Once the kept ones pass
// a few tens of megabytes they are all let go and keeping starts again.
void KeepLayout(std::string key, std::shared_ptr<const TextLayout> layout);

}  // namespace lm::host::layout

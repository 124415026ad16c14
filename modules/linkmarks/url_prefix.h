// The protocol prefixes of the URL palette's pop-up: one put in front of
// the field's text, replacing the one it has, or taken away when it is the
// one the text already has.
#pragma once

#include <cstdint>
#include <string>

namespace lm::linkmarks {

// The field's text after pop-up entry `entry` (1 "http://www.", 2 "http://",
// 3 "ftp://", 4 "mailto:") was chosen for it; the text unchanged for any
// other entry.
std::string WithUrlPrefix(const char* field, int32_t entry);

}  // namespace lm::linkmarks

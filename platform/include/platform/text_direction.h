// Right-to-left text in runs of one look. A document keeps characters in
// reading order; a run shows them from left to right, so the stretch of a
// run from its first right-to-left letter to its last is turned back for
// showing, the words of letters and digits of the other direction in it kept
// in their own order. Turning the shown order back gives the reading order
// again: the PDF import turns runs that a file sets as they are seen into
// reading order with it, the host turns them back when it draws them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Hebrew, Arabic, Syriac, Thaana, N'Ko and their presentation forms.
bool WrittenRightToLeft(char32_t c);

// The characters' places in the other order: the k-th of it is
// characters[order[k]].
std::vector<size_t> TurnedRightToLeft(const std::u32string& characters);

// Text of a single-byte code page in the other order; the same bytes when
// the code page has no right-to-left letters or the text holds none.
std::string TurnRightToLeft(uint32_t codePage, const std::string& bytes);

}  // namespace platform

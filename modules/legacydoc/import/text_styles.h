// The text styles a version 3 document keeps in its style record ('styL'),
// made character style entries of the host document.
#pragma once

#include <cstdint>

namespace lm::legacydoc {

class DocumentReader;

inline constexpr uint32_t kStoredStyleEntrySize = 136;

// One host style entry a stored entry, until the host makes no more. A
// record whose entries do not fit its data is read as far as whole entries
// go, with the unrecognised-data warning.
void ConvertTextStyles(DocumentReader& reader);

}  // namespace lm::legacydoc

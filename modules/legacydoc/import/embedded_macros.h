// The macros a version 3 document embeds: the members of the group the
// document record names at +144 (0xFFFF: none), each stored as a macro of the
// host document, and the document's macro objects pointed at the macros
// stored for their positions.
#pragma once

#include <cstdint>

namespace lm::legacydoc {

class DocumentReader;

// The document record's field that names the group of its macros (the top
// group, which no layer lists).
inline constexpr uint32_t kMacroGroupAt = 144;

// Converts the embedded macros. When one cannot be converted or stored, or
// unreadable data is met among them, the user is asked whether the load
// goes on; false (stopped by the user) when not. Macro objects whose macro
// was not stored are dropped as unreadable.
bool LoadEmbeddedMacros(DocumentReader& reader);

}  // namespace lm::legacydoc

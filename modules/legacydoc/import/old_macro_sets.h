// Old macro sets: the record and data streams of a version 3.5 macro set,
// parsed into a reader of their own and converted as a document's objects
// are, each object of the set's top level stored as one macro of the current
// document.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/macros_types.h"

namespace lm {
struct OldMacroSetRequest;
}

namespace lm::legacydoc {

class DocumentReader;

// The macro names the set's header keeps: 32 of 20 bytes each.
inline constexpr int32_t kNamedMacroPositions = 32;
inline constexpr uint32_t kMacroNameBytes = 20;

// The stream parsed into `reader` (records from 1, their data, dashes,
// arrowheads, colours and colour pairs); the record numbers of the top level
// in order. 0, or -1 for a stream that is cut short, nests too deep or names
// more records than a table holds.
int16_t ParseMacroStream(DocumentReader& reader, const uint8_t* records, uint32_t recordBytes, const uint8_t* data,
                         uint32_t dataBytes, std::vector<int32_t>* topLevel);

// `object` stored as the macro at `position` (from 1) of a set: named from
// the set's `header` table (or "Macro"), created `position` hours and
// seconds after `now`; false when it could not be flattened or stored.
// The stored macro's entry goes to `stored` when given.
bool StoreMacro(ObjectRef object, int32_t position, std::time_t now, const uint8_t* header, uint32_t headerBytes,
                MacroEntry* stored);

// The whole load; the status also goes to `request.result`.
int16_t LoadOldMacroSet(OldMacroSetRequest& request);

}  // namespace lm::legacydoc

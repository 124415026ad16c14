// Pens, fills, strokes and dashes of converted records: patterns reduced to
// one colour where they are uniform, the colour pairs and the named library
// colours that the colour manager looks up.
#pragma once

#include <cstdint>

#include "objects/object_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class DocumentReader;

// Each answers 0, or the host's failure.
int32_t ApplyPen(DocumentReader& reader, const ObjectRecord& record, ObjectRef object);
int32_t ApplyFill(DocumentReader& reader, const ObjectRecord& record, ObjectRef object);
// The pen and fill; a fill link to a gradient or hatch record gives that fill.
int32_t ApplyPenAndFill(DocumentReader& reader, const ObjectRecord& record, ObjectRef object);
// The stroke of kinds 3..10 and 99 with its arrowheads and, when the record
// is dashed, its dash. `lineData` is the record's data (a line's or an
// arc's) when it has some.
int32_t ApplyStroke(DocumentReader& reader, const ObjectRecord& record, ObjectRef object, const uint8_t* lineData,
                    uint32_t lineBytes);

// Whether the record's pen takes its dash from the dash table (a line's own
// dash in its data aside).
bool HasDashedPen(const ObjectRecord& record);

// The named colour a stored colour entry (46 bytes) carries: its name, with
// the process colours of Windows files spelled out.
void ColorEntryName(const uint8_t* entry, bool windows, char* name, size_t size);
// The colour of a stored colour entry (native order): its process colour,
// or its library colour when it is named and the colour manager knows it.
void ColorOfEntry(DocumentReader& reader, const uint8_t* entry, ColorRecord* color, char* name, size_t size);
// Asks the colour manager; true and *color when the library has the colour.
bool FindLibraryColor(const char* name, ColorRecord* color);

}  // namespace lm::legacydoc

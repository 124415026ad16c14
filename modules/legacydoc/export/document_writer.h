// Saving the current document as a version 3 file (Windows form, version
// 105, not compressed). The file is written beside an existing one and takes
// its place only once complete, so a failed save leaves the previous file.
#pragma once

#include <cstdint>

#include "sdk/records.h"

namespace lm::legacydoc {

class DocumentReader;
class COutputPipe;

// 0 written; -2 writing, closing or finishing failed; -3 the file was not
// made or the document not converted. *error holds the code.
int32_t WriteDocument(const FileRecord& record, int32_t mode, int16_t* error, int32_t option);
// The list size a layer record is written with: two bytes per entry and 20
// more (the list is padded with zeros to it).
uint32_t WrittenListSize(const uint8_t* layerRecord);
// The sections in file order; 0, or -1 with the pipe's status in *error.
int32_t WriteSections(DocumentReader& reader, COutputPipe& pipe, int16_t* error);

}  // namespace lm::legacydoc

// Records shared by the host and the modules whose layout is fixed: they are
// stored and exchanged byte for byte, so their sizes are checked here.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

#define LM_EXPORT __attribute__((visibility("default")))

namespace lm {

// A handle that must live inside a stored record: a 32-bit id that the host
// resolves (file specifications, memory blocks, documents). 0 is none.
using HostHandle32 = uint32_t;

// The host's colour record.
struct ColorRecord {
  uint32_t flags;          // 0x1000: named spot colour; 0x100: transparent stop
  uint8_t libraryData[6];  // colour-library private bytes
  uint16_t tint;           // 65535 is full strength
  uint16_t components[4];  // by model: C M Y K, R G B, H S V, grey first
  uint32_t model;          // 'cmyk', 'rgb ', 'hsvc', 'hsl ', 'gray', ...
};
static_assert(sizeof(ColorRecord) == 24);

// Kinds of an import or export (FileRecord::kind).
enum FileRecordKind : uint32_t {
  kFileExportOrdinary = 12,  // ordinary export; the current page's objects
  kFileExportSelection = 13,
  kFileExportObjectList = 14,  // objects in the data block
  kFileExportCurrentPage = 16,
};
// Import: the high 16 bits of the kind say where the file goes.
inline constexpr uint32_t kFileImportNewDocument = 1;
inline constexpr uint32_t kFileImportAddToDocument = 2;
inline constexpr uint32_t kFileImportNewDocumentAlt = 3;

// The record that describes one file to import or export; how a module
// answers it is in sdk/file_status.h.
struct FileRecord {
  uint32_t word0;
  uint32_t word4;
  HostHandle32 fileSpec;
  int32_t status;          // a FileStatus (sdk/file_status.h); -1 while a run goes on
  uint32_t formatRow;      // row of the module's format table
  uint32_t kind;           // FileRecordKind; import: where-to in the high half
  HostHandle32 dataBlock;  // kind 14: object count, then the objects
  uint8_t flag28;
  uint8_t flag29;
  int16_t errorWord;  // a failure's file error code (sdk/file_status.h)
  char text[256];     // a failure's sentence; bytes 32 and 34 double as "status reported" flags
  uint32_t word288;
  uint8_t flag292;
  uint8_t pad293[3];
  uint32_t keepContents;
};
static_assert(sizeof(FileRecord) == 300);

// Ten words that no module reads; every module exports their assignment.
struct EPSExportOptions {
  uint32_t words[10];
  LM_EXPORT EPSExportOptions& operator=(const EPSExportOptions& other);
};
static_assert(sizeof(EPSExportOptions) == 40);

}  // namespace lm

// What a file module's import shares with the host beyond the FileRecord:
// the check the tool 'chck' makes after an import. The file-type flags it
// once held are in sdk/procs/files_types.h.
#pragma once

#include <cstdint>

namespace lm {

// 0x29000009: sent to the tool 'chck' after an import, with the address of
// a zeroed 32-bit slot whose first byte it sets nonzero to stop the import.
inline constexpr uint32_t TM_CHECK_IMPORT = 0x29000009;

// 0x2900000A: sent to the tool 'chck' after an import that met plug-in
// object kinds or inks the host lacks: their codes, in the order met.
inline constexpr uint32_t TM_REPORT_MISSING_KINDS = 0x2900000A;
struct MissingKindsReport {
  const uint32_t* codes;
  int32_t count;
};

// The tool that checks imports.
inline constexpr uint32_t kImportCheckTool = 0x6368636b;  // 'chck'

}  // namespace lm

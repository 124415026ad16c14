// What a file module's import shares with the host beyond the FileRecord:
// the check the tool 'chck' makes after an import, and the flag of an export
// type that its tool opens as well.
#pragma once

#include <cstdint>

namespace lm {

// 0x29000009: sent to the tool 'chck' after an import, with the address of
// a zeroed 32-bit slot whose first byte it sets nonzero to stop the import.
inline constexpr uint32_t TM_CHECK_IMPORT = 0x29000009;

// FileTypeRecord::flags of an export type whose tool also imports the type
// (it answers TM_FILE_IMPORT for it): the host offers it for opening too.
inline constexpr uint32_t kFileTypeAlsoOpens = 0x400;

}  // namespace lm

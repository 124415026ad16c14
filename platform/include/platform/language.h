// The system's language as the Windows-shaped calls report it: a language
// id whose low 10 bits are the primary language (17 Japanese, 9 English …)
// and whose upper bits the sublanguage, taken from the process's locale.
#pragma once

#include <cstdint>

namespace platform {

using LANGID = uint16_t;

inline constexpr uint16_t PrimaryLangId(LANGID id) { return uint16_t(id & 0x3FF); }

// From LC_ALL, else LANG ("ja_JP.UTF-8" gives Japanese, 0x0411); a locale
// that names no known language ("C", "POSIX", none) gives US English.
LANGID GetSystemDefaultLangID();

}  // namespace platform

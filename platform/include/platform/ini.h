// Profile strings: INI files read and written whole, section and key names
// without regard to letter case. A file named without a folder lives in the
// state folder (see SetStateFolder); GetProfile*/WriteProfile* use "win.ini"
// there. Lists (section names, key names, a section's lines) are NUL-separated
// with a second NUL at the end; a list cut short by the buffer answers
// size - 2, a single value cut short answers size - 1, both NUL-terminated.
#pragma once

#include "platform/system_types.h"

namespace platform {

// `section` null lists the section names; `key` null lists the section's keys.
// A missing key copies `fallback` (trailing blanks removed; null is "").
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, DWORD size, LPCSTR file);
// `value` null deletes the key; `key` null deletes the whole section.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// The value's leading decimal number; `fallback` when the key is missing, 0
// when the number is negative or missing.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int fallback, LPCSTR file);
// The section's "key=value" lines.
DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file);
DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR file);

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, DWORD size);
BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);
UINT GetProfileIntA(LPCSTR section, LPCSTR key, int fallback);

}  // namespace platform

// Libraries by name. Nothing is loaded from disk: a kit that a module loads
// with LoadLibraryA is an in-process fake registered beforehand under its file
// name. The folder part of the name a module asks for is ignored and letter
// case does not count, so "C:\Filters\ISGDI32.DLL" finds "isgdi32.dll".
#pragma once

#include <string>
#include <vector>

#include "platform/system_types.h"

namespace platform {

struct FakeSymbol {
  const char* name;
  FARPROC procedure;
};

// Registers (or replaces) the fake library `name` ("isgdi32.dll"; ".dll" is
// added when there is no extension). `resources` is what the library's
// HMODULE stands for (its string table and blobs); null gives it empty ones.
// `fileName` is what GetModuleFileNameA answers for it (default: the name).
void RegisterFakeLibrary(const std::string& name, std::vector<FakeSymbol> symbols, HMODULE resources = nullptr,
                         const std::string& fileName = {});
void UnregisterFakeLibrary(const std::string& name);
// How many LoadLibraryA calls on the library are not yet matched by FreeLibrary.
int FakeLibraryLoadCount(const std::string& name);

// Null with ERROR_MOD_NOT_FOUND when no library has the name.
HMODULE LoadLibraryA(LPCSTR name);
// A symbol by name, or by ordinal when `name` is below 0x10000 (the ordinal is
// the symbol's position in the table, from 1).
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// The file names GetModuleFileNameA answers for module instances the host
// loaded; a null module is the application (default: this process's
// executable).
void SetModuleFileName(HMODULE module, const std::string& path);
// Copies at most size - 1 characters and a NUL; a name cut short answers size
// with ERROR_INSUFFICIENT_BUFFER. 0 for an unknown module.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

}  // namespace platform

// Libraries by name. No code is loaded from disk: a kit that a module loads
// with LoadLibraryA is an in-process fake registered beforehand under its file
// name. Letter case does not count, so "C:\Filters\ISGDI32.DLL" finds
// "isgdi32.dll". For most fakes the folder part of the name is ignored; a fake
// registered on disk is found only through the path of its file (see
// RegisterFakeLibraryOnDisk), so that leaving the file out makes it missing.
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
// Registers `name` as a library of real code: the shared object at `path`,
// loaded now. Its HMODULE is its exported module resources (null when it has
// none), GetProcAddress finds its C symbols by name, and by ordinal through
// the table of ordinal exports below. False when the file cannot be loaded.
bool RegisterLibraryFile(const std::string& name, const std::string& path);
// The C symbol that stands for export `ordinal` of library `name` ("iconsmith"
// or "iconsmith.dll"); null when the library exports no such ordinal.
const char* OrdinalExportName(const std::string& name, WORD ordinal);

// Registers (or replaces) a fake library that stands for a file on disk:
// LoadLibraryA finds it only through a path with a folder ("\", "/" or ":")
// naming an existing file that begins with FakeLibraryStamp(name). A bare name
// or a missing file fails with ERROR_MOD_NOT_FOUND, a file without the stamp
// (truncated or foreign) with ERROR_BAD_EXE_FORMAT. GetModuleFileNameA
// answers the path it was loaded from last.
void RegisterFakeLibraryOnDisk(const std::string& name, std::vector<FakeSymbol> symbols, HMODULE resources = nullptr);
// The first line of the file that stands for an on-disk fake library.
std::string FakeLibraryStamp(const std::string& name);
// Writes that file at `path` (a Windows-shaped or host path); false when it
// cannot be written.
bool WriteFakeLibraryFile(const std::string& path, const std::string& name);
void UnregisterFakeLibrary(const std::string& name);
// How many LoadLibraryA calls on the library are not yet matched by FreeLibrary.
int FakeLibraryLoadCount(const std::string& name);

// Null with ERROR_MOD_NOT_FOUND when no library has the name (or, for an
// on-disk fake, ERROR_BAD_EXE_FORMAT when its file is not the library's).
HMODULE LoadLibraryA(LPCSTR name);
// A symbol by name, or by ordinal when `name` is below 0x10000 (the ordinal is
// the symbol's position in the table, from 1).
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// A procedure's address as FARPROC, and back as its real type.
template <typename Procedure>
FARPROC AsFarProc(Procedure procedure) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(procedure));
}
template <typename Procedure>
Procedure ProcedureAs(FARPROC procedure) {
  return reinterpret_cast<Procedure>(reinterpret_cast<void (*)()>(procedure));
}

// The file names GetModuleFileNameA answers for module instances the host
// loaded; a null module is the application (default: this process's
// executable).
void SetModuleFileName(HMODULE module, const std::string& path);
// Copies at most size - 1 characters and a NUL; a name cut short answers size
// with ERROR_INSUFFICIENT_BUFFER. 0 for an unknown module.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// The folder, with its final '/', of the shared object whose code holds
// `address` (a library finds the libraries it loads beside itself); empty
// when the dynamic linker cannot tell.
std::string FolderOfLoadedCode(const void* address);

}  // namespace platform

// The fake-library registry and module file names.
#include "platform/library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "platform/files.h"
#include "platform/staged_file.h"
#include "platform/system.h"

namespace platform {
namespace {

struct LibraryLibrary {
  std::vector<FakeSymbol> symbols;
  std::unique_ptr<lm::ModuleResources> ownResources;
  HMODULE module;
  std::string fileName;
  bool onDisk = false;
  int loads = 0;
  void* code = nullptr;  // a library of real code (RegisterLibraryFile)
};

struct LibraryState {
  std::mutex mutex;
  std::map<std::string, LibraryLibrary> libraries;  // by lower-case file name
  std::map<HMODULE, std::string> fileNames;
};

LibraryState& SharedLibraryState() {
  static LibraryState state;
  return state;
}

// "C:\Kits\ISGDI32.DLL" -> "isgdi32.dll".
std::string Key(const std::string& name) {
  const size_t folder = name.find_last_of("\\/:");
  std::string key = name.substr(folder == std::string::npos ? 0 : folder + 1);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  if (!key.empty() && key.find('.') == std::string::npos) key += ".dll";
  if (!key.empty() && key.back() == '.') key.pop_back();
  return key;
}

LibraryLibrary* FindByModule(LibraryState& state, HMODULE module) {
  for (auto& [key, library] : state.libraries)
    if (library.module == module) return &library;
  return nullptr;
}

// Whether the file at `path` stands for the on-disk fake `key`: ERROR_SUCCESS,
// ERROR_MOD_NOT_FOUND (no folder in the path, no file) or ERROR_BAD_EXE_FORMAT.
DWORD CheckLibraryFile(const char* path, const std::string& key) {
  if (std::strpbrk(path, "\\/:") == nullptr) return ERROR_MOD_NOT_FOUND;  // never searched for
  const std::string host = HostPathFor(path);
  std::ifstream file(host, std::ios::binary);
  if (host.empty() || !file) return ERROR_MOD_NOT_FOUND;
  const std::string stamp = FakeLibraryStamp(key);
  std::string head(stamp.size(), '\0');
  file.read(head.data(), std::streamsize(head.size()));
  return file.gcount() == std::streamsize(stamp.size()) && head == stamp ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
}

std::string ApplicationFileName() {
  char buffer[4096];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, size_t(length)) : std::string();
}

// The exports that libraries of real code offer only by ordinal: on Linux
// each is a C symbol.
struct OrdinalExport {
  const char* library;  // the file name, lower case
  WORD ordinal;
  const char* symbol;
};

constexpr OrdinalExport kOrdinalExports[] = {
    // The button editor's one entry: (HBITMAP, HWND) -> HBITMAP.
    {"iconsmith.dll", 100, "iconsmith_edit_bitmap"},
};

}  // namespace

const char* OrdinalExportName(const std::string& name, WORD ordinal) {
  const std::string key = Key(name);
  for (const OrdinalExport& entry : kOrdinalExports) {
    if (entry.ordinal == ordinal && key == entry.library) return entry.symbol;
  }
  return nullptr;
}

void RegisterFakeLibrary(const std::string& name, std::vector<FakeSymbol> symbols, HMODULE resources,
                         const std::string& fileName) {
  LibraryState& state = SharedLibraryState();
  std::lock_guard lock(state.mutex);
  const std::string key = Key(name);
  LibraryLibrary& library = state.libraries[key];
  library.symbols = std::move(symbols);
  if (resources == nullptr) {
    library.ownResources = std::make_unique<lm::ModuleResources>();
    library.module = library.ownResources.get();
  } else {
    library.ownResources.reset();
    library.module = resources;
  }
  library.fileName = fileName.empty() ? name : fileName;
}

bool RegisterLibraryFile(const std::string& name, const std::string& path) {
  void* code = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (code == nullptr) return false;
  auto* resources = static_cast<HMODULE>(::dlsym(code, lm::kModuleResourcesSymbol));
  RegisterFakeLibrary(name, {}, resources);
  LibraryState& state = SharedLibraryState();
  std::lock_guard lock(state.mutex);
  LibraryLibrary& library = state.libraries[Key(name)];
  library.code = code;
  library.fileName = Key(name);
  state.fileNames[library.module] = path;
  return true;
}

void RegisterFakeLibraryOnDisk(const std::string& name, std::vector<FakeSymbol> symbols, HMODULE resources) {
  RegisterFakeLibrary(name, std::move(symbols), resources);
  LibraryState& state = SharedLibraryState();
  std::lock_guard lock(state.mutex);
  state.libraries[Key(name)].onDisk = true;
}

std::string FakeLibraryStamp(const std::string& name) { return "LUMARO FAKE LIBRARY " + Key(name) + "\n"; }

bool WriteFakeLibraryFile(const std::string& path, const std::string& name) {
  return WriteWholeFile(HostPathFor(path.c_str()), FakeLibraryStamp(name)) == 0;
}

void UnregisterFakeLibrary(const std::string& name) {
  LibraryState& state = SharedLibraryState();
  std::lock_guard lock(state.mutex);
  state.libraries.erase(Key(name));
}

int FakeLibraryLoadCount(const std::string& name) {
  LibraryState& state = SharedLibraryState();
  std::lock_guard lock(state.mutex);
  const auto found = state.libraries.find(Key(name));
  return found == state.libraries.end() ? 0 : found->second.loads;
}

HMODULE LoadLibraryA(LPCSTR name) {
  LibraryState& state = SharedLibraryState();
  std::lock_guard lock(state.mutex);
  const auto found = name != nullptr ? state.libraries.find(Key(name)) : state.libraries.end();
  if (found == state.libraries.end()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  LibraryLibrary& library = found->second;
  if (library.onDisk) {
    if (const DWORD error = CheckLibraryFile(name, found->first); error != ERROR_SUCCESS) {
      SetLastError(error);
      return nullptr;
    }
    library.fileName = name;
  }
  ++library.loads;
  return library.module;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  LibraryState& state = SharedLibraryState();
  std::lock_guard lock(state.mutex);
  LibraryLibrary* library = FindByModule(state, module);
  if (library == nullptr || library->loads == 0) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const uintptr_t ordinal = reinterpret_cast<uintptr_t>(name);
  if (library->code != nullptr) {
    const char* symbol = ordinal < 0x10000 ? OrdinalExportName(library->fileName, WORD(ordinal)) : name;
    if (void* found = symbol != nullptr ? ::dlsym(library->code, symbol) : nullptr)
      return reinterpret_cast<FARPROC>(reinterpret_cast<uintptr_t>(found));
  } else if (ordinal < 0x10000) {
    if (ordinal >= 1 && ordinal <= library->symbols.size()) return library->symbols[ordinal - 1].procedure;
  } else {
    for (const FakeSymbol& symbol : library->symbols)
      if (symbol.name != nullptr && std::strcmp(symbol.name, name) == 0) return symbol.procedure;
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  LibraryState& state = SharedLibraryState();
  std::lock_guard lock(state.mutex);
  LibraryLibrary* library = FindByModule(state, module);
  if (library == nullptr || library->loads == 0) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  --library->loads;
  return 1;
}

void SetModuleFileName(HMODULE module, const std::string& path) {
  LibraryState& state = SharedLibraryState();
  std::lock_guard lock(state.mutex);
  state.fileNames[module] = path;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  std::string name;
  {
    LibraryState& state = SharedLibraryState();
    std::lock_guard lock(state.mutex);
    if (const auto found = state.fileNames.find(module); found != state.fileNames.end()) {
      name = found->second;
    } else if (LibraryLibrary* library = FindByModule(state, module)) {
      name = library->fileName;
    } else if (module == nullptr) {
      name = ApplicationFileName();
    }
  }
  if (name.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (buffer == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (name.size() + 1 > size) {
    std::memcpy(buffer, name.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return DWORD(name.size());
}

std::string FolderOfLoadedCode(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string path = info.dli_fname;
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace platform

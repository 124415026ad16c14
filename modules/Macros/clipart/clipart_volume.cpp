#include "clipart/clipart_volume.h"

#include <cstdio>
#include <cstring>

#include "choose_file.h"
#include "clipart/clipart_preview.h"
#include "clipart/clipart_search.h"
#include "clipart/volume_file.h"
#include "macro_paths.h"
#include "macros_ids.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "sdk/byte_order.h"
#include "sdk/services/file_system_service.h"
#include "sharing/share_ids.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr const char* kNdxName = "clipart.ndx";
constexpr const char* kOffsetsName = "offsets.dat";
constexpr uint32_t kJdxHeaderSize = 12;
constexpr uint32_t kRecordHeadSize = 9;  // length byte, expanded size, data size

class QuietErrors {
 public:
  QuietErrors() : old_(platform::SetErrorMode(0)) { platform::SetErrorMode(old_ | kQuietErrorModes); }
  ~QuietErrors() { platform::SetErrorMode(old_); }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  platform::UINT old_;
};

PaletteGlobals* VolumeGlobals() { return GetPaletteGlobals(nullptr); }

void FreeBlock(MemBlock* block) {
  if (*block != nullptr) Host().FreeMemBlock(*block);
  *block = nullptr;
}

// The index path at the root of a drive, by the kind of index expected.
void DriveIndexPath(char letter, int32_t jdx, char* path, size_t size) {
  std::snprintf(path, size, "%c:\\%s", letter, jdx != 0 ? "clipart.jdx" : kNdxName);
}

bool IsDriveLetter(char letter) { return letter >= 'A' && letter <= 'Z'; }

uint32_t ReadBig32(const uint8_t* p) { return LoadBE32(p); }

// A whole file read into a new block of its size; false when it cannot be.
bool ReadWholeFile(void* file, MemBlock* block) {
  const int64_t size = VolumeFileSize(file);
  if (size < 0 || size > int64_t(UINT32_MAX)) return false;
  MemBlock data = nullptr;
  if (Host().NewMemBlock(&data, uint32_t(size)) != 0) return false;
  if (size > 0 && VolumeReadAt(file, 0, uint32_t(size), data) != int32_t(size)) {
    Host().FreeMemBlock(data);
    return false;
  }
  *block = data;
  return true;
}

}  // namespace

int32_t IsCdRomDrive(int32_t drive) {
  char root[4] = {char('A' + drive), ':', '\\', '\0'};
  return platform::GetDriveTypeA(root) == platform::DRIVE_CDROM ? 1 : 0;
}

int32_t VolumeHasIndex(char letter) {
  QuietErrors quiet;
  char path[16];
  DriveIndexPath(letter, 0, path, sizeof path);
  platform::WIN32_FIND_DATAA found{};
  platform::HANDLE search = platform::FindFirstFileA(path, &found);
  if (search == platform::INVALID_HANDLE_VALUE) return 0;
  platform::FindClose(search);
  return 1;
}

char FindClipArtDrive() {
  char result = char(0x80);
  QuietErrors quiet;
  const platform::DWORD bits = platform::GetLogicalDrives();
  int32_t highest = -1;
  for (int32_t d = 0; d < 26; ++d)
    if ((bits >> d) & 1u) highest = d;
  // Floppy drives A: and B: are never asked: they would spin up or prompt.
  for (int32_t d = 2; d <= highest; ++d) {
    if (((bits >> d) & 1u) == 0 || IsCdRomDrive(d) == 0) continue;
    result = 0;
    if (VolumeHasIndex(char('A' + d)) != 0) return char('A' + d);
  }
  return result;
}

bool IsJdxPath(const char* path) { return std::strstr(path, "jdx") != nullptr || std::strstr(path, "JDX") != nullptr; }

int32_t ChooseIndexFile(char* path, int32_t size) {
  PaletteGlobals* globals = VolumeGlobals();
  const bool jdx = (globals != nullptr && globals->jdxIndex != 0) || ModuleHostGlobals->hostModeValue == 1;
  if (ChooseFileToOpen(jdx ? ".jdx" : ".ndx", kStrIndexFileType, FourCC("QZX1"), path, size) != 0) return 0;
  // The volume's files are looked up beside the index by backslash paths.
  for (char* c = path; *c != '\0'; ++c)
    if (*c == '/') *c = '\\';
  return 1;
}

int16_t OpenVolumeFiles(const char* path) {
  PaletteGlobals* globals = VolumeGlobals();
  if (globals == nullptr) return -108;
  char folder[kIndexPathSize];
  CopyFixedName(folder, sizeof folder, path);
  TruncateToFolder(folder);
  char beside[kIndexPathSize + 16];
  void* index = OpenVolumeFile(path);
  if (index == nullptr) return -43;
  std::snprintf(beside, sizeof beside, "%sclipart.dat", folder);
  void* records = OpenVolumeFile(beside);
  std::snprintf(beside, sizeof beside, "%sclipart.ptr", folder);
  void* pointers = records != nullptr ? OpenVolumeFile(beside) : nullptr;
  if (pointers == nullptr) {
    CloseVolumeFile(records);
    CloseVolumeFile(index);
    return -43;
  }
  CloseVolumeFiles();
  if (path != globals->options.indexPath) CopyFixedName(globals->options.indexPath, kIndexPathSize, path);
  globals->recordFile = records;
  globals->indexFile = index;
  globals->pointerFile = pointers;
  return 0;
}

void CloseVolumeFiles() {
  PaletteGlobals* globals = VolumeGlobals();
  if (globals == nullptr) return;
  for (void** file : {&globals->recordFile, &globals->indexFile, &globals->pointerFile}) {
    CloseVolumeFile(*file);
    *file = nullptr;
  }
}

uint8_t IsSameVolume() {
  PaletteGlobals* globals = VolumeGlobals();
  if (globals == nullptr || globals->recordFile == nullptr) return 0;
  QuietErrors quiet;
  const int64_t size = VolumeFileSize(globals->recordFile);
  if (size < 0) return 0;
  if (uint32_t(size) == globals->volumeSize) return 1;
  globals->volumeSize = uint32_t(size);
  return 0;
}

uint8_t ReopenVolume() {
  PaletteGlobals* globals = VolumeGlobals();
  if (globals == nullptr) return 0;
  uint8_t ok = 1;
  if (globals->recordFile == nullptr) {
    char path[kIndexPathSize];
    CopyFixedName(path, sizeof path, globals->options.indexPath);
    ok = path[0] != '\0' && PathExists(path) != 0;
    if (ok == 0) {
      const char letter = FindClipArtDrive();
      if (IsDriveLetter(letter)) {
        DriveIndexPath(letter, globals->jdxIndex, path, sizeof path);
        ok = 1;
      }
    }
    if (ok != 0) ok = OpenVolumeFiles(path) == 0;
    if (ok != 0) {
      const int32_t jdx = IsJdxPath(globals->options.indexPath) ? 1 : 0;
      if (globals->jdxIndex != jdx) FreeJdxTables();
      globals->jdxIndex = jdx;
    }
    LoadKeywordIndex(globals);
    ok = ok != 0 ? IsSameVolume() : 0;
  }
  globals->volumeLoaded = ok;
  if (ok == 0 && globals->itemCount != 0) globals->volumeStale = 1;
  if (ok != 0) globals->volumeStale = 0;
  return ok;
}

uint8_t LoadVolume(uint8_t choose, uint8_t trySavedPath) {
  PaletteGlobals* globals = VolumeGlobals();
  if (globals == nullptr) return 0;
  uint8_t ok = 1;
  char path[kIndexPathSize] = {};
  if (choose == 0) {
    if (globals->options.indexPath[0] != '\0' && trySavedPath != 0) {
      CopyFixedName(path, sizeof path, globals->options.indexPath);
    } else {
      const char letter = FindClipArtDrive();
      if (IsDriveLetter(letter)) {
        DriveIndexPath(letter, globals->jdxIndex, path, sizeof path);
      } else {
        ok = 0;
      }
    }
  } else if (ChooseIndexFile(path, kIndexPathSize) == 0) {
    globals->loadAbandoned = 1;
    return 1;
  }
  if (ok != 0) ok = PathExists(path) != 0 && OpenVolumeFiles(path) == 0;
  if (ok != 0) {
    // The kind of index follows the path that was opened.
    const int32_t jdx = IsJdxPath(path) ? 1 : 0;
    if (globals->jdxIndex != jdx) FreeJdxTables();
    globals->jdxIndex = jdx;
    CopyFixedName(globals->volumeFolder, sizeof globals->volumeFolder, path);
    TruncateToFolder(globals->volumeFolder);
    LoadKeywordIndex(globals);
    ok = LoadPointerFile() == 0;
    if (ok != 0) ok = uint8_t(AdoptResultList());
    globals->volumeLoaded = 1;
    globals->volumeStale = 0;
    IsSameVolume();
    CloseVolumeFiles();
  }
  if (choose == 0 && trySavedPath != 0 && ok == 0) ok = LoadVolume(0, 0);
  if (choose != 0 && ok == 0) {
    Host().ShowErrorAlert(0, Text(kStrLoadClipArt), Text(kStrIndexNotValid));
    globals->loadAbandoned = 1;
  }
  return ok;
}

int32_t LoadKeywordIndex(PaletteGlobals* globals) {
  if (globals == nullptr || globals->indexFile == nullptr) return 0;
  if (globals->jdxIndex == 0) {
    if (globals->lexiconHeader == nullptr) {
      if (Host().NewMemBlock(&globals->lexiconHeader, kLexiconHeaderSize) != 0) {
        globals->lexiconHeader = nullptr;
        return 0;
      }
    }
    uint8_t* header = static_cast<uint8_t*>(globals->lexiconHeader);
    const bool read = LexiconReadAt(globals->indexFile, 0, kLexiconHeaderSize, header) == int32_t(kLexiconHeaderSize);
    if (read) LexiconSwapHeader(header);
    uint32_t kind = 0;
    int32_t area = 0;
    int32_t index = 0;
    int32_t alphabet = 0;
    std::memcpy(&kind, header + kHeaderKind, 4);
    std::memcpy(&area, header + kHeaderAreaSize, 4);
    std::memcpy(&index, header + kHeaderIndexSize, 4);
    std::memcpy(&alphabet, header + kHeaderAlphabetSize, 4);
    const int64_t size = VolumeFileSize(globals->indexFile);
    // Every size the search relies on must lie inside the file; an index that
    // fails is dropped, so searches find nothing instead of reading past it.
    const bool sound = read && (kind == kLexiconKindPlain || kind == kLexiconKindClipArt) && area >= 0 && index >= 0 &&
                       index % 4 == 0 && alphabet >= 1 && alphabet <= 16 &&
                       int64_t(kLexiconHeaderSize) + area + index <= size;
    if (!sound) {
      FreeBlock(&globals->lexiconHeader);
      return 0;
    }
  } else if (globals->jdxWordTable == nullptr) {
    LoadJdxIndex(globals->indexFile);
  }
  return EnsureLetterTable(globals);
}

int16_t ResetJdxTables() {
  PaletteGlobals* globals = VolumeGlobals();
  if (globals == nullptr) return -108;
  FreeJdxTables();
  for (MemBlock* table : {&globals->jdxWordTable, &globals->jdxRecordTable, &globals->jdxNamePool}) {
    if (Host().NewMemBlock(table, 0) != 0) {
      *table = nullptr;
      FreeJdxTables();
      return -108;
    }
  }
  return 0;
}

void FreeJdxTables() {
  PaletteGlobals* globals = VolumeGlobals();
  if (globals == nullptr) return;
  for (MemBlock* table : {&globals->jdxWordTable, &globals->jdxRecordTable, &globals->jdxNamePool}) FreeBlock(table);
  globals->jdxWordTableSize = globals->jdxRecordTableSize = globals->jdxNamePoolSize = 0;
}

int16_t LoadJdxIndex(void* file) {
  PaletteGlobals* globals = VolumeGlobals();
  const int16_t reset = ResetJdxTables();
  if (reset != 0) return reset;
  uint8_t head[kJdxHeaderSize];
  if (VolumeReadAt(file, 0, kJdxHeaderSize, head) != int32_t(kJdxHeaderSize)) return -1;
  const uint32_t w = ReadBig32(head);
  const uint32_t r = ReadBig32(head + 4);
  const uint32_t p = ReadBig32(head + 8);
  const int64_t size = VolumeFileSize(file);
  // The three tables must fit the file before anything is allocated.
  if (size < 0 || uint64_t(kJdxHeaderSize) + w + r + p > uint64_t(size)) return -1;
  struct Table {
    MemBlock* block;
    uint32_t* size;
    uint32_t bytes;
    uint32_t offset;
    bool numbers;
  };
  const Table tables[] = {
      {&globals->jdxWordTable, &globals->jdxWordTableSize, w, kJdxHeaderSize, true},
      {&globals->jdxRecordTable, &globals->jdxRecordTableSize, r, kJdxHeaderSize + w, true},
      {&globals->jdxNamePool, &globals->jdxNamePoolSize, p, kJdxHeaderSize + w + r, false},
  };
  for (const Table& table : tables) {
    const int16_t status = Host().ResizeMemBlock(table.block, table.bytes);
    if (status != 0) {
      ResetJdxTables();
      return status;
    }
    if (table.bytes > 0 && VolumeReadAt(file, table.offset, table.bytes, *table.block) != int32_t(table.bytes)) {
      ResetJdxTables();
      return -1;
    }
    if (table.numbers) {
      uint32_t* values = static_cast<uint32_t*>(*table.block);
      for (uint32_t i = 0; i < table.bytes / 4; ++i) values[i] = ReadBig32(reinterpret_cast<uint8_t*>(values + i));
    }
    *table.size = table.bytes;
  }
  // Every word must lie whole inside the pool.
  const uint32_t* words = static_cast<const uint32_t*>(globals->jdxWordTable);
  const uint8_t* pool = static_cast<const uint8_t*>(globals->jdxNamePool);
  for (uint32_t i = 0; i < w / 4; ++i) {
    if (words[i] >= p || uint64_t(words[i]) + 1 + pool[words[i]] > p) {
      ResetJdxTables();
      return -1;
    }
  }
  return 0;
}

JdxTables LoadedJdxTables(const PaletteGlobals& globals) {
  JdxTables tables;
  if (globals.jdxWordTable == nullptr || globals.jdxRecordTable == nullptr || globals.jdxNamePool == nullptr)
    return tables;
  tables.words = static_cast<const uint32_t*>(globals.jdxWordTable);
  tables.wordCount = globals.jdxWordTableSize / 4;
  tables.records = static_cast<const uint32_t*>(globals.jdxRecordTable);
  tables.recordCount = globals.jdxRecordTableSize / 4;
  tables.pool = static_cast<const uint8_t*>(globals.jdxNamePool);
  tables.poolSize = globals.jdxNamePoolSize;
  return tables;
}

int16_t LoadPointerFile() {
  PaletteGlobals* globals = VolumeGlobals();
  if (globals == nullptr || globals->pointerFile == nullptr) return -1;
  const int64_t length = VolumeFileSize(globals->pointerFile);
  // A pointer file is a whole number of offsets; any other is damaged.
  if (length <= 0 || length % 4 != 0 || length > int64_t(UINT32_MAX)) return -1;
  MemBlock block = nullptr;
  if (!ReadWholeFile(globals->pointerFile, &block)) return -1;
  FreeBlock(&globals->resultList);
  uint32_t* values = static_cast<uint32_t*>(block);
  for (int64_t i = 0; i < length / 4; ++i) values[i] = ReadBig32(reinterpret_cast<uint8_t*>(values + i));
  globals->itemCount = int32_t(length / 4);
  globals->resultList = block;
  return 0;
}

namespace {

// A volume file from the tool folder, else from the drive's root (its first
// three characters, "E:\\").
void* OpenToolDirOrRootFile(const char* root, const char* name) {
  char toolDir[kIndexPathSize] = {};
  if (platform::GetProfileStringA("Lumaro", "ToolDir", "", toolDir, sizeof toolDir) > 0) {
    char path[kIndexPathSize + 16];
    std::snprintf(path, sizeof path, "%s\\%s", toolDir, name);
    if (void* file = OpenVolumeFile(path)) return file;
  }
  char path[32];
  std::snprintf(path, sizeof path, "%.3s%s", root, name);
  return OpenVolumeFile(path);
}

}  // namespace

int32_t OpenKeywordFiles(const char* root, void** keywords, void** fileList) {
  *keywords = OpenToolDirOrRootFile(root, "keywords.ndx");
  *fileList = OpenToolDirOrRootFile(root, "filelist.dat");
  if (*keywords != nullptr && *fileList != nullptr) return 1;
  for (void** file : {keywords, fileList}) {
    if (*file != nullptr) CloseVolumeFile(*file);
    *file = nullptr;
  }
  return 0;
}

int32_t LoadOffsetsFile(PanelWindow window) {
  PaletteGlobals* globals = GetPaletteGlobals(window);
  if (globals == nullptr || globals->recordFile == nullptr) return 0;
  FreeBlock(&globals->resultList);
  void* file = OpenToolDirOrRootFile(globals->volumeFolder, kOffsetsName);
  if (file == nullptr) return 0;
  MemBlock block = nullptr;
  if (ReadWholeFile(file, &block)) {
    // Only whole offsets count; a cut last one is left out.
    const uint32_t size = Host().GetBlockSize(block) & ~3u;
    Host().ResizeMemBlock(&block, size);
    globals->resultList = block;
  }
  CloseVolumeFile(file);
  return 1;
}

int32_t AdoptResultList() {
  PaletteGlobals* globals = VolumeGlobals();
  SetList* list = GetLibrarySetList();
  if (globals == nullptr || list == nullptr) return 0;
  FreeBlock(&list->entries);
  list->count = 0;
  if (globals->resultList == nullptr) return 0;
  const uint32_t size = Host().GetBlockSize(globals->resultList);
  MemBlock entries = nullptr;
  if (Host().NewMemBlock(&entries, size) != 0) return 0;
  std::memcpy(entries, globals->resultList, size);
  list->entries = entries;
  list->count = int32_t(size / 4) < globals->itemCount ? int32_t(size / 4) : globals->itemCount;
  FreeBlock(&globals->resultList);
  return list->count > 0 ? 1 : 0;
}

int32_t ReadRecordName(PanelWindow window, uint32_t offset, char* name, int32_t size) {
  PaletteGlobals* globals = GetPaletteGlobals(window);
  if (globals == nullptr || size < 1) return -1;
  uint8_t buffer[256];
  if (VolumeReadAt(globals->recordFile, offset, 1, buffer) != 1) return -1;
  const uint32_t n = buffer[0];
  if (VolumeReadAt(globals->recordFile, offset + 1, n, buffer) != int32_t(n)) return -1;
  const uint32_t kept = n < uint32_t(size - 1) ? n : uint32_t(size - 1);
  std::memcpy(name, buffer, kept);
  name[kept] = '\0';
  return 0;
}

int32_t ReadClipArtRecord(PanelWindow window, uint32_t offset, uint32_t* dataSize) {
  PaletteGlobals* globals = GetPaletteGlobals(window);
  if (globals == nullptr || globals->pictureBlock == nullptr) return -1;
  const int64_t fileSize = VolumeFileSize(globals->recordFile);
  uint8_t length = 0;
  if (fileSize < 0 || VolumeReadAt(globals->recordFile, offset, 1, &length) != 1) return -1;
  uint8_t sizes[8];
  const uint64_t sizesAt = uint64_t(offset) + 1 + length;
  if (sizesAt + 8 > uint64_t(fileSize) || VolumeReadAt(globals->recordFile, uint32_t(sizesAt), 8, sizes) != 8)
    return -1;
  const uint32_t expanded = ReadBig32(sizes);
  const uint32_t data = ReadBig32(sizes + 4);
  *dataSize = data;
  // The data must lie inside the file, and what it expands to stays bounded.
  if (sizesAt + 8 + data > uint64_t(fileSize) || expanded > kMaxExpandedPreview) return -1;
  if (Host().GetBlockSize(globals->pictureBlock) < data && Host().ResizeMemBlock(&globals->pictureBlock, data) != 0)
    return -1;
  if (data > 0 &&
      VolumeReadAt(globals->recordFile, uint32_t(sizesAt + 8), data, globals->pictureBlock) != int32_t(data))
    return -1;
  FreeBlock(&globals->packedPreview);
  if (expanded > 0) {
    MemBlock block = Host().UnpackBlock(kPackStoredPreview, globals->pictureBlock, data, expanded);
    if (block == nullptr) return -1;
    SwapPixelPreviewHeader(block);
    Host().FreeMemBlock(globals->pictureBlock);
    globals->pictureBlock = block;
    PackPreviewForCache(block, expanded, kPackDefault);
  }
  return 0;
}

uint8_t LocateClipArtFile(char* name, int32_t* usedJpeg) {
  PaletteGlobals* globals = VolumeGlobals();
  *usedJpeg = 0;
  if (globals == nullptr) return 0;
  if (std::strncmp(name, "CDWORK", 6) == 0) DropThroughFirstColon(name);
  char label[256];
  CopyFixedName(label, sizeof label, name);
  ColonsToBackslashes(label);
  CutAtFirstBackslash(label);
  char relative[256];
  CopyFixedName(relative, sizeof relative, name);
  ColonsToBackslashes(relative);
  const char* rest = std::strchr(relative, '\\');
  char path[512];
  std::snprintf(path, sizeof path, "%s%s", globals->volumeFolder, rest != nullptr ? rest + 1 : "");
  for (;;) {
    if (PathExists(path) != 0) return 1;
    char jpeg[512];
    CopyFixedName(jpeg, sizeof jpeg, path);
    const size_t n = std::strlen(jpeg);
    if (n >= 3) {
      std::memcpy(jpeg + n - 3, "JPG", 3);
      if (PathExists(jpeg) != 0) {
        *usedJpeg = 1;
        return 1;
      }
    }
    char message[512];
    ToolString format = Text(kStrInsertClipArtDisc);
    std::snprintf(message, sizeof message, format.Text(), label);
    // With nobody there to insert a disc the prompt counts as Cancel.
    if (Host().GetUnattendedMode() != 0) return 0;
    const int16_t answer = Host().ShowAlert(message, Text(kStrOk), Text(kStrCancel), ToolString(""));
    if (answer == 2 || answer <= 0) return 0;
  }
}

int16_t QueryFileRecord(const char* path, Rect16* area, ObjectRef* object) {
  return Host().ImportFileToObject(path, area, object);
}

void CutAtFirstBackslash(char* text) {
  if (char* c = std::strchr(text, '\\')) *c = '\0';
}

void DropThroughFirstColon(char* text) {
  const char* colon = std::strchr(text, ':');
  if (colon == nullptr) {
    text[0] = '\0';
    return;
  }
  std::memmove(text, colon + 1, std::strlen(colon + 1) + 1);
}

int32_t SwapPixelPreviewHeader(MemBlock block) {
  if (block == nullptr || Host().GetBlockSize(block) < 28) return 0;
  uint8_t* bytes = static_cast<uint8_t*>(block);
  if (bytes[0] != '!') return 0;
  for (uint32_t at = 4; at < 28; at += 4) {
    const uint32_t value = ReadBig32(bytes + at);
    std::memcpy(bytes + at, &value, 4);
  }
  return 1;
}

}  // namespace lm::macros

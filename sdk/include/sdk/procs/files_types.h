// Types of the file operations: file specs, open files, pipes,
// file-type records, file dialogs and the settings and preference streams.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "sdk/message_record.h"

#include "sdk/host_types.h"
#include "sdk/records.h"

namespace lm {

// A file spec: a host path object reached by a 32-bit id, so that
// it can live inside stored records (FileRecord +8). 0 is none.
using FileSpec = HostHandle32;
// An open file: a 32-bit id of the host's table of open files. 0 is none.
using FileRef = uint32_t;

// Pipes: the host's byte streams over a file, a memory buffer or a memory
// block. Modules hold pointers only.
struct InputPipe;
struct OutputPipe;
struct FileList;

// Statuses of the file operations.
inline constexpr int32_t kFileOk = 0;
inline constexpr int32_t kFileDiskFull = -34;
inline constexpr int32_t kFileIoError = -36;
inline constexpr int32_t kFileBadName = -37;
inline constexpr int32_t kFileEndOfFile = -39;
inline constexpr int32_t kFileBadPosition = -40;
inline constexpr int32_t kFileNotFound = -43;
inline constexpr int32_t kFileBusy = -47;
inline constexpr int32_t kFileDuplicate = -48;  // CreateFolder, RenameFile: the name is taken
inline constexpr int32_t kFileParamError = -50;
inline constexpr int32_t kFileBadRef = -51;
inline constexpr int32_t kFilePermission = -54;
inline constexpr int32_t kFileFolderNotFound = -120;
inline constexpr int32_t kFileDialogCancelled = -128;
inline constexpr int32_t kFileDialogCancelledAlt = -129;
inline constexpr int32_t kFileMissingStatus = 10002;  // FileExists: status when there is no file
inline constexpr int32_t kFileExistsStatus = 10080;   // CreateFile without replace: the file is there

// CreateFile flags.
inline constexpr int32_t kCreateFileKeepExisting = 8192;  // fails with kFileExistsStatus when it exists
inline constexpr int32_t kCreateFileReplace = 16384;      // an existing file is emptied

// SetFilePosition modes.
inline constexpr int32_t kFileFromStart = 1;
inline constexpr int32_t kFileFromEnd = 2;
inline constexpr int32_t kFileFromCurrent = 4;

// Pipe byte orders.
inline constexpr int16_t kPipeLittleEndian = 1;
inline constexpr int16_t kPipeBigEndian = 2;

// Packing methods of PackBlock and UnpackBlock.
inline constexpr int16_t kPackStoredPreview = 2;
inline constexpr int16_t kPackDefault = 7;

// Answered by the file-copy procedure of CopyFile: nonzero stops the copy.
using FileCopyProgress = int32_t (*)(uint32_t copied, uint32_t total, void* data);
// Called by EnumerateFolderFiles for each match: nonzero stops.
using FolderFileProc = int32_t (*)(int32_t value, const char* path, void* context);

// The record of RegisterImportFileType and RegisterExportFileType. Stored
// byte for byte by modules, so every field has its fixed offset.
struct FileTypeRecord {
  uint32_t owner;         // +0 the registering tool's code
  int16_t version;        // +4 (pattern present in some modules)
  char pattern[34];       // +6 "*.TIF;*.TIFF"
  uint32_t formatId;      // +40 the module's row or format id; FileRecord +16 carries it back
  char name[64];          // +44 the type name shown in the dialogs
  char text[32];          // +108 a description (usually empty)
  char extension[8];      // +140 the default extension, without the dot
  int32_t count;          // +148
  uint32_t flags;         // +152 dialog flags
  uint8_t hasOptionText;  // +156 1 when optionText holds the default option text
  char optionText[515];   // +157 "reso=72, anti=yes"
};
static_assert(sizeof(FileTypeRecord) == 672);
static_assert(offsetof(FileTypeRecord, optionText) == 157);
// Named bits of FileTypeRecord::flags that the host reads; the other bits are
// the dialogs' own, which each module keeps as it was given them.
// The module draws previews of files of the type (TM_FILE_PREVIEW).
inline constexpr uint32_t kFileTypeHasPreview = 0x4;
// An export type whose tool also imports the type (it answers TM_FILE_IMPORT
// for it): the host offers it for opening too.
inline constexpr uint32_t kFileTypeAlsoOpens = 0x400;
// A type read or written through a filter kit's generic row: where a module
// registers the same extension as its own format, that module takes the
// file first.
inline constexpr uint32_t kFileTypeThroughKit = 0x10000;

// A file type as a module declares it; MakeFileTypeRecord lays it out as
// the record the registration takes, each text cut to its field. Fields in
// the record's order, for designated initialisers.
struct FileTypeSpec {
  uint32_t owner = 0;
  int16_t version = 1;
  std::string_view pattern = {};  // "*.TIF;*.TIFF"
  uint32_t formatId = 0;
  std::string_view name = {};       // shown in the dialogs
  std::string_view extension = {};  // without the dot
  int32_t count = 1;
  uint32_t flags = 0;  // the bits above and the dialogs' own
  uint8_t hasOptionText = 1;
  std::string_view optionText = {};  // the default option text
};

inline FileTypeRecord MakeFileTypeRecord(const FileTypeSpec& spec) {
  FileTypeRecord record{};
  const auto copy = [](char* field, size_t size, std::string_view text) {
    if (!text.empty()) std::memcpy(field, text.data(), std::min(text.size(), size - 1));
  };
  record.owner = spec.owner;
  record.version = spec.version;
  copy(record.pattern, sizeof record.pattern, spec.pattern);
  record.formatId = spec.formatId;
  copy(record.name, sizeof record.name, spec.name);
  copy(record.extension, sizeof record.extension, spec.extension);
  record.count = spec.count;
  record.flags = spec.flags;
  record.hasOptionText = spec.hasOptionText;
  copy(record.optionText, sizeof record.optionText, spec.optionText);
  return record;
}

// The names other modules give the same record.
using FileDialogRecord = FileTypeRecord;
using FileTypeRegistration = FileTypeRecord;
using ExportTypeRecord = FileTypeRecord;
using ImportTypeRecord = FileTypeRecord;

// Directions of the file-type look-ups.
inline constexpr int32_t kFileTypeImport = 1;
inline constexpr int32_t kFileTypeExport = 2;
// FileTypeKey::kind: look a type up by its extension.
inline constexpr int16_t kFileTypeKeyByExtension = 8;

// The request of LookUpFileType.
struct FileTypeKey {
  int16_t kind;  // kFileTypeKeyByExtension
  uint8_t reserved[38];
  char extension[16];  // +40, without the dot; any letter case
};
static_assert(sizeof(FileTypeKey) == 56);
static_assert(offsetof(FileTypeKey, extension) == 40);

// The record GetFileTypeOptions answers, owned by the host.
struct FileTypeOptions {
  uint32_t owner;  // +0
  uint32_t formatId;
  char name[64];  // +8
  char reserved72[40];
  char extension[24];    // +112
  uint8_t textFlag;      // +136: 0 when optionText is valid
  char optionText[515];  // +137
};
static_assert(sizeof(FileTypeOptions) == 652);
static_assert(offsetof(FileTypeOptions, extension) == 112);
static_assert(offsetof(FileTypeOptions, optionText) == 137);

// GetOptionTextState / GetFileOperationMode: the host runs a batch and hands
// option text to exporters.
inline constexpr int32_t kFileOperationBatch = 2;

// The record of the open and save dialogs: fifteen words in the original.
// In-memory, so it keeps native pointers.
struct FileDialogRequest {
  void* ownerWindow;             // 0
  const char* defaultExtension;  // 1 ".ALV"
  const char* filterText;        // 2 "Levels, (*.ALV)"
  uint32_t fileTypes[4];         // 3-6 four-character type codes, 0 unused
  uint32_t creator;              // 7 saving: the creator of the file
  const char* defaultName;       // 8
  uint32_t chosenType;           // 9 out (open): which of the listed types, from 1
  uint32_t outputWord;           // 10 out (save): handed on to OpenFileOutputPipe
  uint32_t reserved11;
  uint32_t reserved12;
  const char* prompt;  // 13 the title
  uint32_t flags;      // 14
};

// The record of TM_FILE_PREVIEW. In-memory.
struct FilePreviewRecord {
  FileSpec fileSpec;       // +0
  uint32_t formatId;       // +4 the type's format id
  void* deviceContext;     // where to draw
  int16_t rect[4];         // top, left, bottom, right
  uint8_t drawn;           // out: 1 when a preview was drawn
  char creator[256];       // out
  char creatorPart2[256];  // out
  char title[256];         // out
};

// Settings streams (kept with a document) and preference streams (kept with
// the host's preferences), asked of each tool by the host.
inline constexpr uint32_t TM_SETTINGS_SIZE = 0x28000001;
struct SettingsStreamRecord;
template <>
struct MessageRecord<TM_SETTINGS_SIZE> {
  using type = SettingsStreamRecord;
};
inline constexpr uint32_t TM_SETTINGS_WRITE = 0x28000002;
template <>
struct MessageRecord<TM_SETTINGS_WRITE> {
  using type = SettingsStreamRecord;
};
inline constexpr uint32_t TM_SETTINGS_READ = 0x28000003;
template <>
struct MessageRecord<TM_SETTINGS_READ> {
  using type = SettingsStreamRecord;
};
inline constexpr uint32_t TM_PREFS_SIZE = 0x28000004;
template <>
struct MessageRecord<TM_PREFS_SIZE> {
  using type = SettingsStreamRecord;
};
inline constexpr uint32_t TM_PREFS_WRITE = 0x28000005;
template <>
struct MessageRecord<TM_PREFS_WRITE> {
  using type = SettingsStreamRecord;
};
inline constexpr uint32_t TM_PREFS_READ = 0x28000006;
template <>
struct MessageRecord<TM_PREFS_READ> {
  using type = SettingsStreamRecord;
};
inline constexpr uint32_t TM_SETTINGS_SWAP = 0x28000007;
template <>
struct MessageRecord<TM_SETTINGS_SWAP> {
  using type = SettingsStreamRecord;
};

// The record of the stream messages. In-memory: the second word is a size,
// a pipe or a block by message.
struct SettingsStreamRecord {
  int32_t id;  // the stream id (or kind)
  union {
    uint32_t size;  // SIZE: out
    OutputPipe* output;
    InputPipe* input;
    MemBlock block;  // SWAP: the stored block
  };
  uint32_t handled;     // out: 1 when the tool knew the stream
  uint32_t ok;          // out: 1 when it was written or read without error
  uint32_t storedSize;  // READ: the byte size of the stored stream
};

// The marker modules put before the host's part of a stream.
inline constexpr uint32_t kHostPartMarker = 30668;

// The request of ExportDocumentAsEps: the host's EPS writer writes the
// current document into `file` with the settings given (mode 0xFFFF), hands
// back the settings it used (mode 1), or neither (mode 0). 76 bytes.
struct EpsExportRequest {
  uint16_t mode;  // +0
  uint16_t pad2;
  int32_t result;  // +4, set by the host
  uint8_t flagG;   // +8
  uint8_t pad9[3];
  FileSpec file;      // +12
  uint16_t fileKind;  // +16: the low half of the FileRecord kind
  uint16_t pad18;
  HostHandle32 dataBlock;  // +20: of the FileRecord
  uint8_t previewByte;     // +24: the FileRecord byte at +29
  uint8_t recordByte292;   // +25
  uint8_t zero26;
  uint8_t pad27[9];
  int32_t flagA;       // +36: 2 set, 1 clear
  int32_t choiceB;     // +40
  int32_t choiceC;     // +44
  int32_t choiceA;     // +48
  int32_t choiceD;     // +52
  uint8_t flagE;       // +56
  uint8_t hasChoiceB;  // +57
  uint8_t flagF;       // +58
  uint8_t flagD;       // +59
  uint8_t pad60[2];
  int16_t valueC;  // +62
  int32_t valueA;  // +64
  int32_t valueB;  // +68
  int32_t flagB;   // +72: 1 set, 2 clear
};
static_assert(sizeof(EpsExportRequest) == 76);
static_assert(offsetof(EpsExportRequest, file) == 12 && offsetof(EpsExportRequest, previewByte) == 24);
static_assert(offsetof(EpsExportRequest, flagA) == 36 && offsetof(EpsExportRequest, valueC) == 62);

}  // namespace lm

// FileSystemService: file specs, files, folders, file lists and the
// file dialogs. Also reached as the suite "QZX LM File System Suite".
//
// A file spec is a path kept by the host under a 32-bit id; it need not
// name an existing file. Every operation answers 0 or a file status
// (sdk/procs/files_types.h) unless it says otherwise. Paths are taken as
// given (a backslash counts as a separator).
#pragma once

#include <cstdint>

#include "sdk/procs/files_types.h"

namespace lm {

inline constexpr char kFileSystemSuiteName[] = "QZX LM File System Suite";
inline constexpr int32_t kFileSystemSuiteVersion = 1;

// OpenFile modes: opaque words whose low two bits say read (1), write (2) or
// both (3); the others are sharing hints. The host accepts the modes it
// knows and refuses the rest with -50.
inline constexpr int32_t kOpenRead = 1;
inline constexpr int32_t kOpenWrite = 2;
inline constexpr int32_t kOpenReadWrite = 3;

struct FileSystemService {
  // --- file specs
  int32_t (*NewFileSpec)(FileSpec* spec);
  int32_t (*DisposeFileSpec)(FileSpec spec);
  // A new file spec of `path`.
  int32_t (*NewFileSpecFromPath)(const char* path, FileSpec* spec);
  int32_t (*GetFileSpecPath)(FileSpec spec, char* buffer, int32_t size);
  union {
    int32_t (*SetFileSpecPath)(FileSpec spec, const char* path);  // +16
    int32_t (*SetFileSpecFromPath)(FileSpec spec, const char* path);
  };
  int32_t (*CopyFileSpec)(FileSpec spec, FileSpec* copy);  // +20
  // The full path, as the host names the file.
  int32_t (*GetFileSpecName)(FileSpec spec, char* buffer, int32_t size);
  // The last part of the path.
  int32_t (*GetFileSpecDisplayName)(FileSpec spec, char* buffer, int32_t size);
  // Folder (with its final separator), name without the extension, and the
  // extension with its dot; any buffer may be null. -37 when one is too small.
  int32_t (*SplitFileSpecPath)(FileSpec spec, char* folder, int32_t folderSize, char* name, int32_t nameSize,
                               char* extension, int32_t extensionSize);
  int32_t (*SplitPathText)(const char* path, char* folder, int32_t folderSize, char* name, int32_t nameSize,
                           char* extension, int32_t extensionSize);
  // 1 when the file spec has a path whose folder exists (a file can be
  // made or replaced there), else 0.
  int32_t (*TestFileSpec)(FileSpec spec);
  // Makes the path absolute and plain (no "." or ".." parts).
  int32_t (*ResolveFileSpec)(FileSpec spec);
  int32_t (*PrepareFileSpec)(FileSpec spec, int32_t reserved1, int32_t reserved2);
  // The file's size in bytes; 0 when there is no such file.
  uint32_t (*GetFileSpecSize)(FileSpec spec);

  // --- files
  // 1 when the file exists (status 0), 0 when it does not (status 10002);
  // status -50 for an unknown file spec.
  int32_t (*FileExists)(FileSpec spec, int32_t* status);
  int32_t (*IsExistingFile)(FileSpec spec, int32_t reserved1, int32_t reserved2);
  // kCreateFileReplace empties an existing file; otherwise an existing file
  // answers 10080. -120 when the folder does not exist.
  int32_t (*CreateFile)(FileSpec spec, int32_t flags);
  // 0 when made, -48 when it exists.
  int32_t (*CreateFolder)(FileSpec spec);
  // The file must exist (-43); nothing is emptied.
  int32_t (*OpenFile)(FileSpec spec, int32_t mode, FileRef* file);  // +60
  int32_t (*CloseFile)(FileRef file);
  // *count in: bytes wanted; out: bytes read. -39 when fewer were there.
  int32_t (*ReadFile)(FileRef file, int32_t* count, void* buffer);
  // *count out: bytes written. -34 when the disk is full.
  int32_t (*WriteFile)(FileRef file, int32_t* count, const void* data);
  // mode 1 from the start, 2 from the end, 4 from the current position; the
  // new position goes to *position when it is not null.
  int32_t (*SetFilePosition)(FileRef file, int32_t mode, int32_t offset, int32_t* position);
  int32_t (*GetFilePosition)(FileRef file, int32_t* position);
  int32_t (*GetFileLength)(FileRef file, int32_t* length);
  int32_t (*SetFileLength)(FileRef file, int32_t length);
  // The operating system's descriptor, -1 for an unknown file.
  intptr_t (*GetNativeFileHandle)(FileRef file);
  // -43 when there is no such file.
  int32_t (*DeleteFile)(FileSpec spec);
  // A new name in the same folder (a path is taken whole); -48 when taken.
  // The file spec follows the file.
  int32_t (*RenameFile)(FileSpec spec, const char* newName);
  // Copies the contents; the destination is replaced only when the copy is
  // complete. A progress answer other than 0 stops it with -128.
  int32_t (*CopyFile)(FileSpec source, FileSpec destination, FileCopyProgress progress, void* data);
  // A file spec of a file that does not exist yet beside `target` (in
  // the temporary folder when target is 0).
  int32_t (*MakeTempFileSpec)(FileSpec target, FileSpec* temporary);
  int32_t (*SetFileCreatorAndType)(FileSpec spec, uint32_t creator, uint32_t type);
  int32_t (*GetFileCreatorAndType)(FileSpec spec, uint32_t* creator, uint32_t* type);

  // --- file lists (items from 1; the list owns copies of the file specs)
  int32_t (*NewFileList)(FileList** list);
  void (*DisposeFileList)(FileList* list);
  // Makes the list when *list is null.
  int32_t (*AddToFileList)(FileList** list, FileSpec spec);
  int32_t (*GetFileListCount)(FileList* list);
  FileSpec (*GetFileListItem)(FileList* list, int32_t index);
  int32_t (*RemoveFromFileList)(FileList* list, int32_t index);

  // --- dialogs (headless: answered by the host's script). 0 when a file was
  // chosen, -128 or -129 when cancelled.
  int32_t (*OpenFileDialog)(FileDialogRequest* request, FileSpec* chosen);  // +200
  int32_t (*SaveFileDialog)(FileDialogRequest* request, FileSpec* chosen);
  int32_t (*ChooseFolderDialog)(void* ownerWindow, const char* title, char* buffer, int32_t size);
  // The open dialog for one or more files of a type (`filter` "name" or
  // "name|pattern", `extension` without the dot): the chosen files are added
  // to `list` and counted in *count; with `multiple` 0 only the first is
  // taken. ChooseFilesFrom opens the dialog in `folder`.
  int32_t (*ChooseFiles)(void* ownerWindow, FileList* list, const char* extension, const char* filter, int32_t multiple,
                         int32_t* count, const char* title);
  int32_t (*ChooseFilesFrom)(void* ownerWindow, FileList* list, const char* extension, const char* filter,
                             int32_t multiple, int32_t* count, const char* title, const char* folder);

  // The four-character type kept with the file (SetFileCreatorAndType) into
  // *type: -43 and 0 when none is kept, -50 for an unknown file spec.
  int32_t (*GetFileType)(FileSpec spec, uint32_t* type);

  // The open dialog for files of one type (`filter` "name", a NUL, the
  // patterns; `extension` without the dot) with the dialog's own option box
  // (*option in: its state shown, out: the user's): the chosen files are
  // added to `list`; with `multiple` 0 only the first is taken. 0 when files
  // were chosen, -128 when cancelled.
  int32_t (*OpenFilesDialog)(void* ownerWindow, FileList* list, const char* extension, const char* filter,
                             int32_t multiple, uint32_t fileType, const char* prompt, uint8_t* option);
  // 1 when the file the FileSpec names can be found (it exists and is
  // a file), so that it may go into a file list; else 0.
  int32_t (*FindInFileList)(FileSpec spec);
};

}  // namespace lm

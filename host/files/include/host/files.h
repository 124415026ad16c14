// Files: the host's file specifications and open files (POSIX underneath),
// the creator-and-type sidecar, the scripted file dialogs, the live pipes,
// the registry of import and export file types, and the host's side of file
// import, export and preview and of the settings and preference streams.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/file_status.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/files_types.h"

namespace lm::host {

class Host;

// What the user answers a file dialog: a path, or a cancel status.
struct FileDialogAnswer {
  std::string path;
  int32_t status = 0;
  uint32_t chosenType = 1;     // open dialogs: which listed type, from 1
  int32_t option = -1;         // a dialog's option box: 0 clear, 1 set, -1 left as shown
  bool highlightOnly = false;  // the user highlights the files in turn, then cancels
};

enum class FileDialogKind { Open, Save, Folder };

// One file dialog the user would have seen, for tests.
struct ShownFileDialog {
  FileDialogKind kind;
  std::string prompt;
  std::string defaultName;
  int32_t status;
  std::string path;
};

// One registered file type. Its id is its index in its direction's list + 1.
struct RegisteredFileType {
  int16_t toolId = -1;
  FileTypeRecord record{};
  FileTypeOptions options{};  // what GetFileTypeOptions answers
};
// The type's patterns ("*.TIF;*.TIFF") matched against a file name in any
// letter case; the catch-all patterns match nothing here.
bool MatchesPatterns(const FileTypeRecord& record, const std::string& name);

// The outcome of an import or export handed to a tool.
struct FileOperationResult {
  int32_t status = -1;    // a FileStatus: done, not mine, cancelled or failed
  int16_t error = 0;      // the file error of a request that did not succeed
  std::string message;    // the tool's sentence of why, empty when it gave none
  int32_t answer = 0;     // what the tool's stdtool answered
  std::string refusal;    // set when the host could not hand the file to a tool
  bool listRead = false;  // an export of listed layers: the tool looked the list up
};

// The outcome of one settings or preference stream.
struct StreamResult {
  bool handled = false;
  bool ok = false;
  std::vector<uint8_t> bytes;  // written streams
};

enum class StreamFamily { Settings, Prefs };

class Files {
 public:
  explicit Files(Host& host);
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // --- specifications: paths under 32-bit ids
  // 0 when no id is left.
  FileSpec NewSpec(std::string path);
  bool DisposeSpec(FileSpec spec);
  // Null for an unknown id.
  const std::string* SpecPath(FileSpec spec) const;
  bool SetSpecPath(FileSpec spec, std::string path);
  size_t LiveSpecs() const { return specs_.size(); }

  // --- open files
  struct OpenFile {
    int fd = -1;
    std::string path;
    bool canRead = false;
    bool canWrite = false;
  };
  FileRef AdoptFile(OpenFile file);
  OpenFile* File(FileRef file);
  bool CloseFile(FileRef file);
  size_t OpenFiles() const { return files_.size(); }

  // --- temporaries the host made (MakeTempFileSpec) and keeps open: they
  // are written through this descriptor, never opened again by name, and
  // removed when the session ends with them unused. Their folder stays open
  // beside them: the temporary is renamed and removed through it, so the
  // folder swapped for a link meanwhile sends nothing elsewhere.
  struct Temporary {
    int fd = -1;
    unsigned mode = 0;  // the permissions the file gets when it becomes its target
    int folder = -1;    // the folder it was made in, open (owned)
    std::string name;   // its name in that folder
  };
  void KeepTemporary(const std::string& path, Temporary temporary);
  // Null when `path` is no kept temporary, or no longer the file made
  // there (something else was moved onto the name): that one is forgotten.
  const Temporary* TemporaryAt(const std::string& path);
  // Closes the descriptor; the file stays where it is.
  void ForgetTemporary(const std::string& path);

  // --- creator and type, kept beside the files (by path)
  void SetCreatorAndType(const std::string& path, uint32_t creator, uint32_t type);
  std::optional<std::pair<uint32_t, uint32_t>> CreatorAndType(const std::string& path) const;
  void ForgetCreatorAndType(const std::string& path);
  void MoveCreatorAndType(const std::string& from, const std::string& to);

  // --- folders (without a final separator)
  struct Folders {
    std::string application;
    std::string host;
    std::string plugins;
  };
  void SetFolders(Folders folders) { folders_ = std::move(folders); }
  const Folders& folders() const { return folders_; }

  // --- scripted file dialogs; with no answer left the user cancels (-128)
  void AnswerFileDialog(std::string path, uint32_t chosenType = 1, int32_t option = -1) {
    answers_.push_back({std::move(path), 0, chosenType, option});
  }
  void CancelFileDialog(int32_t status = kFileDialogCancelled) { answers_.push_back({"", status, 0, -1}); }
  // The user looks at the files (one a line) in the open dialog's preview
  // and cancels.
  void HighlightInFileDialog(std::string paths) {
    answers_.push_back({std::move(paths), kFileDialogCancelled, 1, -1, true});
  }
  FileDialogAnswer TakeDialogAnswer(FileDialogKind kind, const char* prompt, const char* defaultName);
  const std::vector<ShownFileDialog>& shownDialogs() const { return shown_; }

  // --- live pipes; the host owns them until a module closes them
  InputPipe* AdoptPipe(std::unique_ptr<InputPipe> pipe);
  OutputPipe* AdoptPipe(std::unique_ptr<OutputPipe> pipe);
  bool IsLive(const InputPipe* pipe) const;
  bool IsLive(const OutputPipe* pipe) const;
  InputPipe* AsInput(void* pipe) const;
  OutputPipe* AsOutput(void* pipe) const;
  void ClosePipe(InputPipe* pipe);
  void ClosePipe(OutputPipe* pipe);
  size_t LivePipes() const { return inputs_.size() + outputs_.size(); }

  // --- file types (direction kFileTypeImport or kFileTypeExport)
  bool RegisterType(int32_t direction, int16_t toolId, const FileTypeRecord& record);
  // Entries keep their addresses while others register.
  const std::deque<RegisteredFileType>& Types(int32_t direction) const;
  // By extension (without the dot, any letter case); 0 when none.
  uint32_t LookUp(int32_t direction, const std::string& extension) const;
  const RegisteredFileType* Type(int32_t direction, uint32_t id) const;
  // Where several modules register one extension the host decides once, by
  // these ranks, which takes a file (the first) and which are tried next:
  // 1. a module's own type before a filter kit's generic row (kFileTypeThroughKit);
  // 2. a type whose default extension it is before one whose patterns name it;
  // 3. the order of registration (modules load in name order), for opening
  //    import types before export types whose tool also opens them.
  // An import that answers "not recognised" (status 1) hands the file on to
  // the next type that opens it.
  //
  // Every export type that writes this extension, in that order.
  std::vector<uint32_t> ExportersFor(const std::string& extension) const;
  // Every type that opens `path` (import types, and export types whose tool
  // also opens them, kFileTypeAlsoOpens), in that order.
  std::vector<const RegisteredFileType*> OpenersFor(const std::string& path) const;
  // The first import type (not counting export types that also open) for `path`.
  uint32_t ImporterFor(const std::string& path) const;
  // Every extension some type names (its default or a "*.ext" pattern), in
  // lower case, sorted.
  std::vector<std::string> Extensions() const;
  // Replaces a type's option text (the command line's settings).
  bool SetOptionText(int32_t direction, uint32_t id, const std::string& text);
  // 2 (kFileOperationBatch) while a batch hands option text to exporters.
  void SetFileOperationMode(int32_t mode) { operationMode_ = mode; }
  int32_t fileOperationMode() const { return operationMode_; }
  // What SkipImportDialogs answers.
  void SetSkipImportDialogs(bool skip) { skipImportDialogs_ = skip; }
  bool skipImportDialogs() const { return skipImportDialogs_; }
  // FindOptionValue's buffer.
  std::string& optionValue() { return optionValue_; }
  // The keys (in lower case) that tools looked up with FindOptionValue, so
  // that the command line can tell an option no exporter reads.
  const std::set<std::string>& askedOptionKeys() const { return askedOptionKeys_; }
  void RememberAskedOptionKey(const std::string& key) { askedOptionKeys_.insert(key); }
  void ForgetAskedOptionKeys() { askedOptionKeys_.clear(); }

  // --- import, export and preview through the registering tool
  // Through the types OpenersFor gives, until one recognises the file.
  FileOperationResult ImportFile(const std::string& path, uint32_t kind = kFileImportNewDocument << 16);
  // Told when a PDF file was imported as a new document, which is then the
  // current one (the host draws it on the device grid).
  void SetPdfDocumentHook(std::function<void()> hook) { pdfDocumentHook_ = std::move(hook); }
  // The same through the types of one tool only (a refusal when it has none
  // that opens the file).
  FileOperationResult ImportFileBy(const std::string& path, int16_t toolId,
                                   uint32_t kind = kFileImportNewDocument << 16);
  FileOperationResult ExportFile(const std::string& path, uint32_t typeId, uint32_t kind = kFileExportOrdinary,
                                 HostHandle32 dataBlock = 0);
  // A save to a named path without a dialog (TM_FILE_BY_PATH): the tool of
  // the export type writes with its defaults; `optionText` is handed on in
  // the path record for the writers that read one (DXF, Photoshop). A path
  // longer than the record holds is refused.
  FileOperationResult ExportByPath(const std::string& path, uint32_t typeId, const std::string& optionText = "");
  // An export of only the listed layers of the current page, in list order
  // (a record of kind 14 whose data block lists them).
  FileOperationResult ExportLayers(const std::string& path, uint32_t typeId, const std::vector<LayerRef>& layers);
  // The tool's answer; record.fileSpec and record.formatId are filled here.
  int32_t PreviewFile(const std::string& path, FilePreviewRecord& record);

  // --- settings streams (kept with a document) and preference streams
  StreamResult WriteStream(int16_t toolId, StreamFamily family, int32_t id);
  StreamResult ReadStream(int16_t toolId, StreamFamily family, int32_t id, const std::vector<uint8_t>& bytes);
  // TM_SETTINGS_SWAP with the stored block; true when the tool handled it.
  bool SwapStream(int16_t toolId, int32_t id, MemBlock block);

 private:
  FileOperationResult ImportWith(const RegisteredFileType& type, const std::string& path, uint32_t kind);

  Host& host_;
  std::function<void()> pdfDocumentHook_;
  uint32_t nextSpec_ = 1;
  std::map<FileSpec, std::string> specs_;
  uint32_t nextFile_ = 1;
  std::map<FileRef, OpenFile> files_;
  std::map<std::string, Temporary> temporaries_;
  std::map<std::string, std::pair<uint32_t, uint32_t>> creatorAndType_;
  Folders folders_;
  std::deque<FileDialogAnswer> answers_;
  std::vector<ShownFileDialog> shown_;
  std::map<const InputPipe*, std::unique_ptr<InputPipe>> inputs_;
  std::map<const OutputPipe*, std::unique_ptr<OutputPipe>> outputs_;
  std::deque<RegisteredFileType> importTypes_;
  std::deque<RegisteredFileType> exportTypes_;
  int32_t operationMode_ = 0;
  bool skipImportDialogs_ = false;
  std::string optionValue_;
  std::set<std::string> askedOptionKeys_;
};

void FillFileSystemService(Host& host);
void FillPipeOperations(Host& host);
void FillFileTypeOperations(Host& host);
void FillFolderOperations(Host& host);
void PublishRecordBlockSuite(Host& host);
// "QZX LM Sorted Array Suite" (sorted_array_suite.cpp).
void PublishSortedArraySuite(Host& host);
// The import checker 'chck' (host_tool_check.cpp).
class Tools;
void RegisterImportCheckTool(Tools& tools);

}  // namespace lm::host

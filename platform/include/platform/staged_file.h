// A new file written beside its target and moved onto it once complete.
//
// Every writer of a user's file goes through StagedFile: the temporary file
// gets an unpredictable name in the target's folder and is created with
// O_CREAT|O_EXCL|O_NOFOLLOW (mkstemp), so a link or FIFO planted at any name
// the writer might use is never followed, and the target is replaced by one
// rename, so an interrupted or failed write leaves the old file (or none),
// never half of one. A target that exists and is not a regular file (a
// folder, a FIFO, a device) is refused before anything is made. The target's
// folder is opened once and everything after goes through that descriptor;
// in a folder the run took (TakeFolder), through the descriptor it holds.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The errno StagedFile reports for a target that is neither a regular file
// nor a link (a FIFO, a socket or a device).
inline constexpr int kNotRegularFileError = ENODEV;
// The host file status (beside lm::kFile…) of a FIFO, socket or device
// where a file was asked for.
inline constexpr int32_t kFileNotAFile = -1302;
// The host file statuses of a link where a file or folder was to be made
// (never followed), and of a folder of another user's where the run was to
// write its files.
inline constexpr int32_t kFileLinkInTheWay = -1303;
inline constexpr int32_t kFileForeignFolder = -1304;

class StagedFile {
 public:
  StagedFile() = default;
  // Removes a temporary file that was not committed.
  ~StagedFile() { Discard(); }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Makes the temporary file beside `target` (a host path). False with
  // error() set when the target is not a regular file or the file cannot
  // be made.
  bool Create(const std::string& target);
  // The open temporary file; -1 before Create or after Commit.
  int fd() const { return fd_; }
  // A stdio stream over the temporary file, for libraries that write to
  // one; Commit closes it. nullptr on failure.
  std::FILE* Stream();
  // Writes all of `data`; false with error() set. After a failure every
  // later write does nothing and Commit fails with the first error.
  bool Write(const void* data, size_t size);
  bool Write(std::string_view data) { return Write(data.data(), data.size()); }
  // Gives the temporary file the mode of the file it replaces (or a new
  // file's mode), closes it and renames it onto the target. A file that
  // replaces one is flushed onto the disk first; a new file's flush is
  // waited for by SettleWrites. False with error() set; the
  // temporary file is then removed.
  bool Commit();
  // The mode the committed file gets instead of the default.
  void SetMode(mode_t mode) { mode_ = mode; }
  // Closes and removes the temporary file.
  void Discard();

  int error() const { return error_; }
  const std::string& target() const { return target_; }
  const std::string& temporary() const { return temporary_; }

 private:
  bool Fail(int error);
  void CloseFolder();

  std::string target_;
  std::string name_;       // the target's name in folder_
  std::string temporary_;  // the temporary's path, for messages
  std::string staged_;     // the temporary's name in folder_
  int folder_ = -1;        // the target's folder, open
  int fd_ = -1;
  std::FILE* stream_ = nullptr;
  int error_ = 0;
  mode_t mode_ = 0;
};

// The files this run has put in place (a StagedFile committed, a file the
// host's file service made), in order, as absolute paths: what a command
// tells the user it wrote, whatever else the folder gains meanwhile.
void NoteFileWritten(const std::string& path);
std::vector<std::string> FilesWritten();
// The folders this run has made (through the host's file service or the
// platform's file calls), in order, as absolute paths: what a command that
// failed removes again when they stayed empty.
void NoteFolderMade(const std::string& path);
std::vector<std::string> FoldersMade();

// Waits until every new file this run committed since the last call, and
// the folders naming them, are on the disk: a few files one by one (fsync
// of each and of their folders), many with one syncfs a file system. The
// run calls it itself when it exits; every few thousand new files it
// starts such a wait beside the writing, which the next call finishes and
// reports. 0 or the first errno.
int SettleWrites();

// The mode a new file gets: 0666 less the umask.
mode_t NewFileMode();

// Replaces `target` with `data` through a StagedFile; `mode` 0 keeps the
// default. 0 or the errno.
int WriteWholeFile(const std::string& target, std::string_view data, mode_t mode = 0);

// The start of the name of a temporary that stands for the file `name`:
// ".NAME." (NAME cut so that the temporary's name is no longer than the
// longest a folder holds); six random characters follow it.
std::string TemporaryStem(const std::string& name);
// Makes a temporary in the folder open as `folder` (AT_FDCWD: the current
// one): `name`, a stem from TemporaryStem, gets six random characters and
// the file is made with O_CREAT|O_EXCL|O_NOFOLLOW, mode 0600. Returns its
// descriptor, or -1 with errno set. The descriptor holds a lock on the file,
// so that a sweep leaves it alone, and a signal that ends the program
// (SIGINT, SIGTERM, SIGHUP, SIGPIPE, ...) removes the file first (handlers
// are installed where none is set) until it is untracked; `folder` stays
// open until then.
int MakeTemporaryAt(int folder, std::string& name);
// The same for `path`, a folder and a stem, which becomes the temporary's
// path.
int MakeTemporary(std::string& path);
void UntrackTemporary(int folder, const std::string& name);
void UntrackTemporary(const std::string& path);
// Whether the open file `fd` still has the name `path` (the name itself,
// not a link's target): false when a sweep took the file away or something
// else was put at the name since.
bool StillNamed(int fd, const std::string& path);
bool StillNamedAt(int fd, int folder, const std::string& name);
// Removes the temporaries of `name` (".NAME.XXXXXX") in `folder` that an
// earlier run left: regular files of the user's, older than this run, that
// no live writer holds. The folder is read at the run's first sweep of it;
// each name's leftovers go at that name's first sweep.
void SweepStaleTemporaries(const std::string& folder, const std::string& name);
void SweepStaleTemporariesAt(int folder, const std::string& name);

// Whether `path` names something other than a regular file or a link to
// one, which reading or writing would hang on or misuse (a FIFO, a socket,
// a device, a folder); a missing path is not.
bool IsSpecialFile(const std::string& path);

// The sentence that says why a file could not be written (`writing`) or
// read, for an errno value: every writer and reader words its failures
// with it.
const char* FileErrorText(int error, bool writing = true);

// The errno a host file status (lm::kFile…) stands for; 0 when it stands
// for none. FileStatusText words it as FileErrorText does, nullptr for a
// status that is no file system failure.
int ErrnoOfFileStatus(int32_t status);
const char* FileStatusText(int32_t status, bool writing = true);

}  // namespace platform

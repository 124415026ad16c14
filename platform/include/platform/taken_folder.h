// The folders a run writes files into that it made itself or took over.
//
// A writer that puts its files into a folder of its own (an HTML set's
// folder, its pictures' folder, a page per file, snapshots) makes the folder
// or takes the one already there through TakeFolder: a link or anything
// else planted at the name is refused, as is a folder of another user's,
// and the folder stays open for the run. The files a StagedFile writes into
// a taken folder are made and renamed through that descriptor, so that the
// folder swapped for a link after the check sends nothing elsewhere.
#pragma once

#include <cerrno>
#include <string>

namespace platform {

// The errno TakeFolder reports for a folder that belongs to another user.
inline constexpr int kForeignFolderError = EBADE;

// Makes the folder `path` (its parent must exist) or takes the folder
// already there. 0 when it was made, EEXIST when a folder of the user's was
// there; else the errno: ELOOP for a link at the name, ENOTDIR for a file,
// kForeignFolderError for a folder of another user's.
int TakeFolder(const std::string& path);

// A new descriptor of the taken folder `folder` (as TakeFolder was given
// it, or any spelling of the same absolute path), or -1 when the run took
// no such folder. The caller closes it.
int OpenTakenFolder(const std::string& folder);

}  // namespace platform

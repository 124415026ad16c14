// How a module answers a file request (TM_FILE_IMPORT, TM_FILE_EXPORT): one
// status and one layout of the failure for both directions.
//
// The FileRecord has no field of its own for a reason, so the fields it has
// carry it, the same way for an import and an export:
//   status    (+12) a FileStatus: kFileDone, kFileNotMine (the importer does
//                   not take the file's contents: the host hands it to the
//                   next one), kFileCancelled, or kFileFailed;
//   errorWord (+30) the file error that made the request fail (kFileIoError,
//                   ...), 0 when the failure has no such code;
//   text      (+32) of kFileFailed only: the sentence that tells the user
//                   why, NUL-terminated and cut to the field; empty when the
//                   module has none (the host then names the error code, or
//                   what the module showed in an alert).
// The bytes at +32 and +34 double as "reason shown" flags for some callers: a
// failure clears the whole text before it writes its sentence, and the other
// answers leave the text as the caller gave it. Modules answer through the
// shell's FailFileRequest, and the host reads the answer back in one place.
#pragma once

#include <cstdint>

namespace lm {

enum FileStatus : int32_t {
  kFileDone = 0,
  kFileNotMine = 1,
  kFileCancelled = 2,
  kFileFailed = -1,
};

}  // namespace lm

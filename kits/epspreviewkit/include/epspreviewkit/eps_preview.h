// The open dialog's preview of an EPS file (TM_FILE_PREVIEW): the texts of
// its "%%Title:" and "%%For:" comments, and the TIFF preview a DOS EPS
// header points to, read by the raster module ('gear') and drawn into the
// record's area. Every byte of the file is taken as hostile.
#pragma once

#include <cstdint>

#include "sdk/procs/files_types.h"

namespace lm::epspreview {

// The title and the creator (with its second part, for a "%%For:" of two
// parenthesised parts) of the header text into the record's fields; a
// value longer than its field is cut to fit. A missing comment leaves its
// field as it was.
void ReadEpsPreviewTexts(const char* text, FilePreviewRecord& record);

// Reads up to `headSize` bytes of the record's file: more than 500 give the
// texts; a file that does not start with "%!PS-Adobe" and has a DOS EPS
// header whose TIFF lies inside the file gets its TIFF drawn. 0 when drawn
// (the record's drawn byte then 1), -1 otherwise.
int32_t PreviewEpsFile(FilePreviewRecord& record, int32_t headSize);

}  // namespace lm::epspreview

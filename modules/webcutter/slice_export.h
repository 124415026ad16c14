// The slice export: every listed slice, or every visible piece of one that
// slices above it partly cover, rendered at screen resolution and written as
// a GIF or JPEG file, and on request an HTML table that puts the images back
// together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "htmlkit/table_cells.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/files_types.h"
#include "slice_export_settings.h"
#include "slice_record.h"

namespace lm::webcutter {

inline constexpr size_t kFolderSize = 261;
inline constexpr uint32_t kLinkBlockSize = 76;
inline constexpr size_t kLinkSourceSize = 72;

// How an existing image file is met: asked about (0 and 1, 3 after a
// single "&No" / "&Yes"), kept without asking (2), replaced without asking (4).
enum ReplaceMode : int32_t {
  kReplaceAsk = 0,
  kReplaceDeclinedOnce = 1,
  kReplaceNeverAgain = 2,
  kReplaceOnce = 3,
  kReplaceAlways = 4,
};

// The cells of the written images and the bounds of their pixels.
struct SliceCellList {
  std::vector<htmlkit::TableCell> cells;
  int32_t top = 0x7FFFFFFF, left = 0x7FFFFFFF;
  int32_t bottom = int32_t(0x80000000), right = int32_t(0x80000000);
  ~SliceCellList();  // frees the link blocks still held
};

// Exports the slices of `list` (a block of a count and slice references)
// after the options dialog and the file or folder chooser: 1 when every
// image and the HTML file asked for were written.
int32_t ExportSlices(MemBlock list);

// The HTML file (*html) and the image folder (ending with its separator);
// `subfolder` holds the subfolder's name in, and is emptied when it could
// not be made. 1 chosen, 0 cancelled or failed (the failure shown).
int32_t ChooseHtmlFile(std::string& subfolder, FileSpec* html, char folder[kFolderSize]);
// The output folder, ending with its separator. 1 chosen, 0 not.
int32_t ChooseOutputFolder(char folder[kFolderSize]);

// The file folder + name + extension, made as `mode` says (null: replaced
// without a question); 0 when it was not made (*mode 0 when it failed or
// the question was closed). *status gets the host's status of a failure.
FileSpec CreateOutputFile(const char* folder, const char* name, const char* extension, int32_t* mode,
                          int32_t* status = nullptr);
FileSpec MakeSliceFileSpec(const char* folder, const char* extension, const SliceRecord& record, int32_t piece,
                           int32_t* mode, int32_t* status = nullptr);

// Appends the cell of a written image: its pixel rectangle and a link
// block of the slice and the image's source text. 1 added, 0 not.
int32_t AddSliceCell(SliceCellList& list, ObjectRef slice, const FixedRect& pixelRect, FileSpec file,
                     const char* subfolder);

// The names of a settings record made safe as file names ("" stays "").
std::string SafeFileName(const char* text);

}  // namespace lm::webcutter

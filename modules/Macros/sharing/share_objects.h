// Sharing the selected objects: dropped on the sharing pane, they are saved
// into a folder the server offers, as a document of their own with the
// properties the user gives, or (Alt held) as a JPEG picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/sdk.h"

namespace lm::macros {

inline constexpr int16_t kShareObjectsDialog = 6000;
enum ShareObjectsItem : int32_t {
  kShareFileName = 6010,
  kShareTitle = 6011,
  kShareSubject = 6012,
  kShareAuthor = 6013,
  kShareManager = 6014,
  kShareCompany = 6015,
  kShareSeparator = 6016,
  kShareCategory = 6017,
  kShareKeywords = 6018,
  kShareComments = 6019,
};

// What dialog 6000 fills in.
struct ShareObjectsData {
  int16_t accepted;
  char path[2000];
  char title[500];
  char subject[500];
  char author[500];
  char manager[500];
  char company[500];
  char category[500];
  char keywords[500];
  char comments[500];
};

// Shares `object` (1: the selection) into `folder` (ending in "/"): 0 when
// done or when the user gave up, else the failing step's status.
int32_t ShareObjects(ObjectRef object, const std::string& folder);
int32_t ShareObjectsDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data);
// The file name the user typed joined to the folder with its extension:
// ".lmv" unless the name ends in it already (in any case). Empty when the
// name is no plain file name or the path would not fit.
std::string SharedDocumentPath(const std::string& folder, const std::string& name);

// The objects `object` means (1: every selected one, in order).
std::vector<ObjectRef> SharedObjectsOf(ObjectRef object);

// Whole pixels of document bounds at `resolution` dots per inch: each side
// scaled and rounded to the nearest, but only truncated at 72.
Rect32 SharedPixelArea(const FixedRect& bounds, int32_t resolution);

// The selection rendered at the screen's resolution and written to `path`
// as a JPEG of quality 80: 0 when written; -1 for an area under one pixel
// or a file that could not be written, which is then removed.
int32_t ExportSelectionAsJpeg(ObjectRef object, const std::string& path);

}  // namespace lm::macros

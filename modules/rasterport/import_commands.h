// The module's import entry points: the host's open and place of a raster
// file, the acquire commands, and the requests of other modules. Each image
// read becomes one paint object.
#pragma once

#include <cstdint>

#include "import_records.h"
#include "sdk/procs/documents_types.h"
#include "sdk/records.h"

namespace lm::rasterport {

int32_t HandleFileImport(FileRecord& record);
struct ImportStepParams;
// The acquire command of a row; a step's parameters (or null) name the files
// and the placement word of a replay.
int32_t AcquireImagesCommand(int32_t row, ImportStepParams* step = nullptr);
// Image 1 of the file, no range question; the caller owns the image.
// "TWAIN Select Source..." picks the device; "TWAIN Acquire..." places the
// image it delivers, in one undo step.
int32_t TwainCommand(int32_t row);
int32_t ReadFirstImage(ImageDoc** out, FileSpec file, int32_t row);
// Image `index` (from 1) of the file as a paint object on the current layer,
// where the file places it, with its transparency; no range question.
// Image `index` (from 1) of the file as an image document, with the
// transparency mask the reading made (or null); both are the caller's.
int32_t ReadImageDocument(FileSpec file, int32_t row, uint32_t index, ImageDoc** out, Channel** transparency);
int32_t ReadImageObject(FileSpec file, int32_t row, uint32_t index, ObjectRef* out);
// The import row of the format the file is in (as the library describes
// it), or `fallback` when no row the library reads names it.
int32_t AcquireRowOfFile(FileSpec file, int32_t fallback);
// 1 when the library could describe the file; size = {height, width}.
uint8_t ReadRasterFileSize(FileSpec file, int32_t row, int16_t size[2]);
// Reads the first image of the TIFF that lies `length` bytes from `offset`
// inside an open file, through a temporary copy.
// Every image of the chosen range of a TIFF file as an object (a proxy when
// asked), centred in the document and selected; the proxy word goes in and
// comes back as the last placement left it.
int32_t ReadTiffFile(FileSpec file, uint8_t asProxy, uint32_t* proxyWord, uint32_t fileIndex, uint32_t fileCount,
                     uint32_t fileType);
int32_t AcquireTiffProxy(FileRef source, int32_t offset, int32_t length, ImageDoc** out);
// The range of images to read from a multi-image file; *endsEarly (when
// given) becomes true when the file ends before its last image, whose count
// then holds the images before the end.
int32_t AskImageRange(FileSpec file, int32_t row, uint32_t mode, uint32_t* count, uint32_t* first, uint32_t* last,
                      bool* endsEarly = nullptr);

}  // namespace lm::rasterport

// The module's own TIFF reading into host images: a whole page through its
// own decoders, or (the import's road) only the page's extra samples added
// to an image the imaging library has read, as named alpha channels.
#pragma once

#include <cstdint>
#include <string>

#include "coders/tiff_reader.h"
#include "sdk/image_records.h"
#include "sdk/procs/files_types.h"

namespace lm {
struct FileSystemService;
}

namespace lm::rasterport {

// An open file as the reader's source; the file's position is put back
// when the reading is done.
class FileTiffSource final : public TiffSource {
 public:
  explicit FileTiffSource(FileRef file);
  ~FileTiffSource() override;
  FileTiffSource(const FileTiffSource&) = delete;
  FileTiffSource& operator=(const FileTiffSource&) = delete;
  uint64_t Size() const override { return size_; }

 protected:
  int32_t ReadBytes(uint64_t position, void* buffer, uint32_t count) override;

 private:
  FileRef file_;
  FileSystemService& files_;
  uint64_t size_ = 0;
  int32_t saved_ = 0;
};

// Reads directory `index` (from 1) of the TIFF at `base` in the open file
// into *image: with kTiffIntoExistingImage in `options` into the image given
// (which must have the page's mode), else into a new one; with
// kTiffSkipMainChannels only the extra samples are written. On failure
// *reason (when set) says why; an image made here stays with the caller.
int32_t ReadTiffImage(FileRef file, ImageDoc** image, uint16_t index, uint64_t base, uint32_t options,
                      std::string* reason = nullptr);

// Opens the file and adds the extra samples of image `imageNumber` of the
// TIFF at `fileOffset` to `document` as channels; the reason of a failure
// becomes the failure's detail.
int32_t ReadTiffExtraChannels(FileSpec file, uint32_t fileOffset, uint32_t imageNumber, ImageDoc* document);

}  // namespace lm::rasterport

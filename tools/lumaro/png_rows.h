// A PNG written row by row (8-bit RGB), so that a picture of any height needs
// memory for one band of rows only. It is written through a staged file and
// takes the target's name only when complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/staged_file.h"

typedef struct png_struct_def png_struct;
typedef struct png_info_def png_info;

namespace lumaro {

class PngRowWriter {
 public:
  PngRowWriter() = default;
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  // Each answers false when the file cannot be made or written; a writer
  // dropped before Finish leaves nothing behind.
  // The file records the resolution the picture was drawn at (pHYs).
  bool Open(const std::filesystem::path& path, int32_t width, int32_t height, double dpi);
  // The next row: width x 3 bytes, red, green, blue.
  bool WriteRow(const uint8_t* rgb);
  // After the last row; the file is complete, closed and in place.
  bool Finish();
  // Why the file could not be written, in the words every writer uses.
  const char* Problem() const;

 private:
  platform::StagedFile file_;
  png_struct* png_ = nullptr;
  png_info* info_ = nullptr;
};

}  // namespace lumaro

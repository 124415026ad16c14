// A PNG written row by row (8-bit RGB), so that a picture of any height needs
// memory for one band of rows only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

typedef struct png_struct_def png_struct;
typedef struct png_info_def png_info;

namespace lumaro {

class PngRowWriter {
 public:
  PngRowWriter() = default;
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  // Each answers false when the file cannot be made or written.
  bool Open(const std::filesystem::path& path, int32_t width, int32_t height);
  // The next row: width x 3 bytes, red, green, blue.
  bool WriteRow(const uint8_t* rgb);
  // After the last row; the file is complete and closed.
  bool Finish();

 private:
  std::FILE* file_ = nullptr;
  png_struct* png_ = nullptr;
  png_info* info_ = nullptr;
};

}  // namespace lumaro

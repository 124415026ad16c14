#include "png_rows.h"

#include <png.h>

#include <cmath>
#include <csetjmp>

namespace lumaro {
namespace {

void Quiet(png_structp, png_const_charp) {}
void Fatal(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace

PngRowWriter::~PngRowWriter() {
  if (png_ != nullptr) png_destroy_write_struct(&png_, &info_);
}

bool PngRowWriter::Open(const std::filesystem::path& path, int32_t width, int32_t height, double dpi) {
  std::FILE* stream = file_.Create(path.string()) ? file_.Stream() : nullptr;
  if (stream == nullptr) return false;
  png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fatal, Quiet);
  if (png_ == nullptr) return false;
  info_ = png_create_info_struct(png_);
  if (info_ == nullptr || setjmp(png_jmpbuf(png_))) return false;
  png_init_io(png_, stream);
  png_set_IHDR(png_, info_, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  png_set_pHYs(png_, info_, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_write_info(png_, info_);
  return true;
}

bool PngRowWriter::WriteRow(const uint8_t* rgb) {
  if (png_ == nullptr || setjmp(png_jmpbuf(png_))) return false;
  png_write_row(png_, const_cast<png_bytep>(rgb));
  return true;
}

bool PngRowWriter::Finish() {
  if (png_ == nullptr || setjmp(png_jmpbuf(png_))) return false;
  png_write_end(png_, info_);
  png_destroy_write_struct(&png_, &info_);
  png_ = nullptr;
  return file_.Commit();
}

const char* PngRowWriter::Problem() const {
  return file_.error() != 0 ? platform::FileErrorText(file_.error()) : "cannot write the picture";
}

}  // namespace lumaro

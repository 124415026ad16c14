#include "sharing/share_file_types.h"

namespace lm::macros {

const SupportedFileType kSupportedFileTypes[kSupportedFileTypeCount] = {
    {7010, "Lumaro", {".lmv", ".lm5"}}, {7011, "JPEG", {".jpg", ".jpeg"}}, {7012, "GIF", {".gif", ".giff"}},
    {7013, "BMP", {".bmp", ""}},        {7014, "IFF", {".iff", ""}},       {7015, "IMG", {".img", ""}},
    {7016, "PCD", {".pcd", ""}},        {7017, "PCX", {".pcx", ""}},       {7018, "PGM", {".pgm", ""}},
    {7019, "ICON", {".ico", ".icon"}},  {7020, "PNG", {".png", ".png"}},   {7021, "PSD", {".psd", ""}},
    {7022, "RAS", {".ras", ""}},        {7023, "SGI", {".sgi", ".mp3"}},   {7024, "TGA", {".tga", ""}},
    {7025, "TIFF", {".tif", ".tiff"}},  {7026, " WMF", {".wmf", ""}},      {7027, "EPS", {".eps", ".epsf"}},
    {7028, "CDR", {".cdr", ".cmx"}},
};

std::string FileTypesText(uint32_t mask) {
  std::string text;
  for (int32_t row = 0; row < kSupportedFileTypeCount; ++row) {
    if ((mask & (1u << row)) == 0) continue;
    for (const char* extension : kSupportedFileTypes[row].extensions) {
      if (*extension == '\0') continue;
      text += extension;
      text += ';';
    }
  }
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace lm::macros

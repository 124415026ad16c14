// The command line's TWAIN device: the imaging layer's stand-in source,
// delivering the picture of a file.
#pragma once

#include <string>

namespace lumaro {

// Installs the source for a BMP file (its file header is dropped) or a
// packed DIB; false with *problem when the file is not one.
bool InstallTwainSource(const std::string& path, std::string* problem);

}  // namespace lumaro

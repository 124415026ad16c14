// Where the graphics filter kit lies: the folder "Image Stream\" below the
// host's program folder, and the file names the module binds in it.
#pragma once

#include <string>

namespace lm::import {

// `out` becomes the program folder with a final backslash, then the kit's
// folder name. When the host gives no program folder, `out` keeps its text
// and only the kit's folder name is appended.
void GetKitFolder(std::string& out);
std::string KitFolder();
// "ISGDI32.DLL", the kit's graphics stream driver.
void GetKitDriverName(std::string& out);
// "*.FLT", the pattern of the kit's filter files.
void GetKitFilterPattern(std::string& out);

}  // namespace lm::import

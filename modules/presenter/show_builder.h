// The stand-alone show builder: the template player copied with every
// slide (or build step) rendered to a JPEG image and appended to its show
// section, from the panel's button or the host's export.
#pragma once

#include <cstdint>
#include <string>

namespace lm::presenter {

// The JPEG quality of the panel's Quality choice (0 "Best" .. 3 "Draft");
// any other index is "Fine".
int32_t ShowJpegQuality(int32_t qualityIndex);

// The destination's path as the builder takes it: split at its last `\`,
// `/` or `:` (none: empty, no destination), with ".exe" added to a name
// that holds neither ".exe" nor ".EXE".
std::string ShowProgramPath(const std::string& path);

// Builds the show into `path`, or into the file the save dialog names when
// `path` is null. 0 when written, -1 when no destination was chosen or
// anything failed (the output is then never left behind). The path written
// goes to *written when given.
int32_t BuildStandaloneShow(int32_t qualityIndex, const char* path, std::string* written = nullptr);

}  // namespace lm::presenter

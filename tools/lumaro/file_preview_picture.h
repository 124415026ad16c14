// The picture the owner of a file draws for the open dialog, written as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace lm::host {
class Host;
}

namespace lumaro {

// Asks the file's owner to draw its preview into a white picture of
// `width` x `height` pixels and writes what was drawn; empty on success,
// else why not ("no preview" when the owner drew none).
std::string RenderFilePreview(lm::host::Host& host, const std::filesystem::path& file, int32_t width, int32_t height,
                              const std::filesystem::path& out);

}  // namespace lumaro

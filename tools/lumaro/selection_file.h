// lumaro play --selection FILE: the objects selected when the script ends,
// by their paths in the document file ("/pages/0/layers/1/objects/2", as a
// script's "select" names them), in the order selected, as a JSON list.
#pragma once

#include <filesystem>

namespace lm::host {
class Host;
}

namespace lumaro {

void WriteSelectionFile(lm::host::Host& host, const std::filesystem::path& path);

}  // namespace lumaro

// A played script's second document: one opened beside the first and made
// the front one, and the front one closed, as the user's File menu does.
#pragma once

#include <string>

namespace lm::host {

class Host;

// Opens an importable file in a new document of its own; empty when done,
// else why not (the new document is closed again).
std::string PlayOpenDocument(Host& host, const std::string& path);
// Closes the front document; the one opened before it comes to the front.
// The last open document stays: a script's output is written from it.
std::string PlayCloseDocument(Host& host);

}  // namespace lm::host

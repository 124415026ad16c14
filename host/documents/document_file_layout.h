// The parts of the document file that describe the layout beyond the page
// list: slide transitions, layer password hashes and the document's macro
// set, read and written by the document file's reader and writer.
//
//   page:  "link": 1, "transition": {"kind": 1, "settings": [10, 0, 1]},
//          "frameDuration": 100   (each only when not the default)
//   layer: "id": 3 when further pages hold it; "passwordHash": "$y$..."
//          (a crypt string); a further page lists it as
//          {"layer": 3, "visible": true, "printable": true, "grayed": false}
//   root:  "macros": [{"name": "Logo", "entry": [2024, 5, 3, 2, 10, 30, 0, 0],
//          "anchorAtPoint": 1, "unlinkOnCreate": 0, "listed": 1,
//          "sourceBounds": [t, l, b, r], "pictureFrame": [t, l, b, r],
//          "pictureSize": 120, "picture": "<base64>"}, ...]
//
// Older files keep a layer's password in clear as "password": the reader
// hashes it at once (the hash wins when both are given); the writer writes
// only "passwordHash".
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "document_file_path.h"

#include "host/macro_set.h"
#include "sdk/procs/layout_types.h"

namespace lm::host::docfile {

PageTransition TransitionValue(const nlohmann::json& value, const JsonPath& path);
nlohmann::json TransitionJson(const PageTransition& transition);
bool IsDefaultTransition(const PageTransition& transition);

// A stored password hash, refused unless it is a crypt string.
std::string PasswordHashValue(const nlohmann::json& value, const JsonPath& path);

MacroSet MacroSetValue(const nlohmann::json& value, const JsonPath& path);
// The listed macros (those kept only for an undo step are left out).
nlohmann::json MacroSetJson(const MacroSet& set);

}  // namespace lm::host::docfile

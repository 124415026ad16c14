// The readable form of a page's guide store in the document file: the grid
// object's "grid" and the guides object's "guides" in place of their
// records.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document_file_path.h"

#include "host/documents.h"

namespace lm::host::docfile {

// Writes "grid" or "guides" into `out` for the grid and guides objects that
// hold data; false for the others, whose record the file keeps as it is.
bool GuideStoreJson(const DrawingObject& object, nlohmann::json& out);
// Reads the "grid" or "guides" member of a guide store object of `owner`
// into `record`; false when the object has neither. A member the owner
// does not keep, or a grid or guide out of range, fails with its path;
// `version` is the file's.
bool ReadGuideStore(const nlohmann::json& value, const JsonPath& path, uint32_t owner, int64_t version,
                    std::vector<std::byte>& record);

}  // namespace lm::host::docfile

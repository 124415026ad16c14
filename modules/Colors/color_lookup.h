// The named-colour lookup other modules ask for (TM_FIND_LIBRARY_COLOR): a
// PANTONE name stored in an older document becomes a colour record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "color_library_store.h"
#include "sdk/color_records.h"

namespace lm::colors {

// The PANTONE library a stored name's last letter selects, copied, with the
// search key of the name; nothing for a name of eight characters or fewer,
// an unknown last letter, or a library that cannot be had.
struct LibraryForName {
  LoadedLibrary loaded;
  std::string key;
};
std::optional<LibraryForName> LoadLibraryForName(std::string_view name);

// The library id a stored name's last letter selects; 0 for none.
uint32_t LibraryIdForName(std::string_view name);

void FindLibraryColor(LibraryColorRequest& request);

}  // namespace lm::colors

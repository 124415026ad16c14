// Look-ups in the kit's catalogue.
#include "catalogue.h"

#include <strings.h>

#include <algorithm>

#include <string>

namespace filterkit::detail {

int FilterOfType(uint8_t kitType) {
  if (kitType == 0) return -1;
  for (int i = 0; i < kFilterCount; ++i)
    if (kFilters[i].kitType == kitType) return i;
  return -1;
}

int FilterNamed(std::string_view file) {
  const std::string name(file);
  for (int i = 0; i < kFilterCount; ++i)
    if (::strcasecmp(kFilters[i].file, name.c_str()) == 0) return i;
  return -1;
}

uint8_t TypeOfExtension(std::string_view path) {
  const size_t slash = path.find_last_of("\\/:");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return 0;
  std::string extension(name.substr(dot + 1));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  for (const FilterSpec& filter : kFilters) {
    std::string_view list = filter.extensions;
    while (!list.empty()) {
      const size_t end = std::min(list.find(';'), list.size());
      if (list.substr(0, end) == extension) return filter.kitType;
      list.remove_prefix(std::min(end + 1, list.size()));
    }
  }
  return 0;
}

}  // namespace filterkit::detail

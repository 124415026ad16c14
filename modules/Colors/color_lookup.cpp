// The named-colour lookup.
#include "color_lookup.h"

#include <cstring>

namespace lm::colors {
namespace {

// The stored name without the eight characters of its prefix.
std::string_view Shortened(std::string_view name) {
  return name.size() > kPantonePrefix.size() ? name.substr(kPantonePrefix.size()) : std::string_view{};
}

}  // namespace

uint32_t LibraryIdForName(std::string_view name) {
  const std::string_view shortened = Shortened(name);
  if (shortened.empty()) return 0;
  switch (shortened.back()) {
    case 'C': return kPantoneCoated;
    case 'U': return kPantoneUncoated;
    case 'P': return kPantoneProSim;
    case 's':
    case 'H': return kPantoneProcess;
    default: return 0;
  }
}

std::optional<LibraryForName> LoadLibraryForName(std::string_view name) {
  const uint32_t id = LibraryIdForName(name);
  if (id == 0) return std::nullopt;
  std::optional<LoadedLibrary> loaded = LoadedLibrary::Load(id);
  if (!loaded) return std::nullopt;
  return LibraryForName{std::move(*loaded), NormalizePantoneName(Shortened(name))};
}

void FindLibraryColor(LibraryColorRequest& request) {
  // The sender's name need not end inside its field.
  const std::string_view name(request.name, strnlen(request.name, sizeof request.name));
  request.found = 0;
  std::optional<LibraryForName> found = LoadLibraryForName(name);
  if (!found) return;
  ColorRecord color{};
  if (FindPantoneColor(found->loaded.library(), found->key, color)) {
    request.color = color;
    request.found = 1;
  }
}

}  // namespace lm::colors

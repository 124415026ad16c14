// The module's colour libraries: their start-up check and their copies.
#include "color_library_store.h"

#include <set>
#include <string>

#include "platform/resources.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

constexpr uint32_t kLibraryIds[] = {kToyoLibrary,   kTrumatchLibrary, kPantoneCoated, kPantoneUncoated,
                                    kPantoneProSim, kPantoneProcess,  kPantoneTextile};
constexpr int16_t kDamagedResource = -192;  // the resource's data is not what it should be

// Libraries found damaged at start; none is used again.
std::set<uint32_t>& Damaged() {
  static std::set<uint32_t> damaged;
  return damaged;
}

std::span<const uint8_t> ResourceBytes(uint32_t id) {
  const platform::HRSRC found = platform::FindResourceA(ModuleInstance, id, kLibraryResourceType);
  if (found == nullptr) return {};
  const auto* data = static_cast<const uint8_t*>(platform::LockResource(platform::LoadResource(ModuleInstance, found)));
  return {data, platform::SizeofResource(ModuleInstance, found)};
}

}  // namespace

void CheckColorLibraries() {
  for (uint32_t id : kLibraryIds) {
    const std::span<const uint8_t> bytes = ResourceBytes(id);
    if (bytes.data() == nullptr) continue;
    std::string problem;
    if (ColorLibrary::Open(bytes, EntryKindOf(id), &problem)) continue;
    Damaged().insert(id);
    const std::string detail = "colour library " + std::to_string(id) + " is damaged: " + problem;
    Host().ShowErrorAlert(kDamagedResource, "load the colour libraries", detail.c_str());
  }
}

void ForgetColorLibraryChecks() { Damaged().clear(); }

std::optional<LoadedLibrary> LoadedLibrary::Load(uint32_t id) {
  if (Damaged().contains(id)) return std::nullopt;
  const std::span<const uint8_t> bytes = ResourceBytes(id);
  if (bytes.data() == nullptr || bytes.empty()) return std::nullopt;
  MemBlock block = Host().AllocMemBlock(uint32_t(bytes.size()), 66);
  if (block == nullptr) return std::nullopt;
  Host().MoveBytes(bytes.data(), block, uint32_t(bytes.size()));
  std::optional<ColorLibrary> library =
      ColorLibrary::Open({static_cast<const uint8_t*>(block), bytes.size()}, EntryKindOf(id));
  if (!library) {
    Host().FreeMemBlock(block);
    return std::nullopt;
  }
  return LoadedLibrary(block, *library);
}

LoadedLibrary::LoadedLibrary(LoadedLibrary&& other) noexcept : block_(other.block_), library_(other.library_) {
  other.block_ = nullptr;
}

LoadedLibrary::~LoadedLibrary() {
  if (block_ != nullptr) Host().FreeMemBlock(block_);
}

}  // namespace lm::colors

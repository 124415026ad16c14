// The module's colour libraries as its resources hold them: checked once at
// start, then copied into a host memory block for each use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "color_library.h"
#include "sdk/host_types.h"

namespace lm::colors {

// Checks every library resource; each damaged one is reported once and
// left out of every later use.
void CheckColorLibraries();
void ForgetColorLibraryChecks();

// A library copied out of the module's resources into a host memory block,
// freed with the object.
class LoadedLibrary {
 public:
  // Nothing when the resource is missing, damaged or the block cannot be had.
  static std::optional<LoadedLibrary> Load(uint32_t id);
  LoadedLibrary(LoadedLibrary&& other) noexcept;
  LoadedLibrary& operator=(LoadedLibrary&&) = delete;
  ~LoadedLibrary();
  const ColorLibrary& library() const { return *library_; }

 private:
  LoadedLibrary(MemBlock block, ColorLibrary library) : block_(block), library_(library) {}
  MemBlock block_ = nullptr;
  std::optional<ColorLibrary> library_;
};

}  // namespace lm::colors

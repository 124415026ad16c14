// The resources a module carries as data. The host reaches them through one
// exported symbol; module code reads none of it except through LoadStringA.
//
// A module declares its resources in one short file:
//
//   constexpr lm::StringResource kStrings[] = {{100, "Hello"}};
//   LM_MODULE_RESOURCES({
//       .name = "mymodule",
//       .toolList = lm::ModuleTool(lm::FourCC("abcd")),
//       .strings = lm::ResourceList(kStrings),
//   });
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/fourcc.h"

namespace lm {

template <typename T>
struct ResourceSpan {
  const T* items = nullptr;
  size_t count = 0;
  const T* begin() const { return items; }
  const T* end() const { return items + count; }
};

template <typename T, size_t N>
constexpr ResourceSpan<T> ResourceList(const T (&items)[N]) {
  return {items, N};
}

// The 28-byte TLST entry: the tool code and six flag words.
struct ToolListEntry {
  uint32_t code;
  uint32_t flags[6];
};
static_assert(sizeof(ToolListEntry) == 28);

// A module's one tool, with no flags set.
constexpr ToolListEntry ModuleTool(uint32_t code) { return {code, {0, 0, 0, 0, 0, 0}}; }

struct StringResource {
  uint32_t id;
  const char* text;
};

// Any other resource: a typed blob. Types are four-character codes
// ('DTPL', 'CLUT', 'PATT', 'PiPL', ...) or names ("PAGESIZES", "PANE"), whichever
// the module's host call uses to ask for it.
struct BlobResource {
  const char* type;
  uint32_t id;
  const void* data;
  size_t size;
};

inline constexpr uint32_t kModuleResourcesVersion = 1;

struct ModuleResources {
  uint32_t version = kModuleResourcesVersion;
  const char* name = "";  // the module's name, as the host lists it
  ToolListEntry toolList{};
  // LMER: the host version the modules are built for, 8.0.0 release 0x20.
  uint8_t requiredHostVersion[5]{0x00, 0x08, 0x00, 0x00, 0x20};
  ResourceSpan<StringResource> strings{};
  ResourceSpan<BlobResource> blobs{};
};

// A module instance handle is the address of its resources; the host's own
// instance is the address of the host's resources.
using InstanceHandle = const ModuleResources*;

// The exported name the loader looks for.
inline constexpr const char* kModuleResourcesSymbol = "lumaro_module_resources";

}  // namespace lm

#define LM_MODULE_RESOURCES(...) \
  extern "C" __attribute__((visibility("default"))) const lm::ModuleResources lumaro_module_resources = __VA_ARGS__

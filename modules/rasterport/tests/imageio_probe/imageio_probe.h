// The private message of the Image IO probe module, shared with its tests.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/suites/image_io.h"

namespace imageio_probe {

inline constexpr uint32_t kCode = lm::FourCC("IOPR");

// ExportRequest: acquires the Image IO suite through the host's broker,
// exports the image with the request's options, releases the suite.
inline constexpr uint32_t kExport = 0x7E000101;

struct ExportRequest {
  lm::ImageDoc* image = nullptr;
  lm::PlanarImageRecord* planes = nullptr;  // with flag 8, the source instead of the image
  lm::WebImageOptions options{};
  const char* path = nullptr;  // null: no file
  uint32_t flags = 0;
  int32_t acquired = -1;          // out: the broker's answer
  int32_t result = 0;             // out
  int32_t recognized = 7;         // out
  uint32_t length = 0;            // out
  lm::MemBlock memory = nullptr;  // out with flag 2: the caller frees it
  char pathAfter[256] = {};       // out: the file's path after the export
};

}  // namespace imageio_probe

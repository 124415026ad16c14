// A colour of 8-bit red, green and blue, as the kit's records and its
// export scene both hold it.
#pragma once

#include <cstdint>

namespace filterkit::detail {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

}  // namespace filterkit::detail

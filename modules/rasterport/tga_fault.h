// What is wrong with a TGA file's header, for a file opened as TARGA that the
// reader does not recognise (the format has no signature: a damaged header
// is all that tells it apart).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lm::rasterport {

// The first fault of the 18-byte header at `data` in words ("image type 7,
// which the format does not have"); empty when the header is sound.
std::string TgaHeaderFault(const uint8_t* data, size_t size);

}  // namespace lm::rasterport

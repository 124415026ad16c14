// An animated GIF object's data made from a GIF file's bytes: the header,
// the bytes unchanged and one entry per frame (place, delay, disposal and
// transparency as the file's blocks give them).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lm::flipbook {

// 0 and the block; -9873 for bytes that are not a GIF, -32268 for a GIF
// without a frame or damaged before its first frame ends. A GIF cut later
// keeps the frames that are whole.
int32_t BuildObjectData(std::span<const uint8_t> gif, std::vector<uint8_t>* block);
// The file's bytes (at most 256 MiB); 0, or -43 when it cannot be opened,
// -39 when it cannot be read and -108 when it is larger.
int32_t ReadGifFile(const char* path, std::vector<uint8_t>* bytes);

}  // namespace lm::flipbook

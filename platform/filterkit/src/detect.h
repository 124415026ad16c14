// The type detector: which kit type a file is, and which row of a caller's
// type table reads it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace filterkit::detail {

// The kit type of the file at `path`: by its signature when one decides, for
// a stream script the type of the filter it names, else by its extension; 0
// when none.
uint8_t DetectKitType(const char* path);
// The kit type that the first bytes of a file decide by their signature; 0
// when none does.
uint8_t SignatureType(std::span<const uint8_t> head);
// The first row of `table` whose kit type is `kitType` and, when
// `installedFolder` is not empty, whose filter file lies in that folder;
// 0xFFFF when none (also for a table whose rows do not fit).
int32_t FindTypeRow(std::span<const uint8_t> table, uint8_t kitType, const std::string& installedFolder);

}  // namespace filterkit::detail

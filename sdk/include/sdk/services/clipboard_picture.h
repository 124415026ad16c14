// The host's picture on the clipboard: a picture (the Object service's
// flattened form, see GetPictureFrame) stored as one item under this format.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm {

inline constexpr char kPictureClipFormatName[] = "Picture";
inline constexpr uint32_t kPictureClipTag = FourCC("PICT");

}  // namespace lm

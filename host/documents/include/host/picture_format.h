// The host's pictures: what the Object service's FlattenObject makes of an
// object and the macro store keeps for each macro. A fixed header, then the
// body: the object as the document file writes one on its own
// (FlattenObjectText), so that the picture can be looked through and the
// object made again.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::host {

inline constexpr uint32_t kPictureMagic = FourCC("LMpc");

struct PictureHeader {
  uint32_t magic;       // kPictureMagic
  uint32_t headerSize;  // sizeof(PictureHeader)
  uint32_t bodySize;    // header size + body size = the picture's size
  FixedRect frame;      // the object's bounds when it was flattened
  uint32_t reserved;    // 0
};
static_assert(sizeof(PictureHeader) == 32);

// The bytes of a picture the host can vouch for: a memory block of the
// host's, or a picture of the current document's or the application's
// macro store. Empty for any other address.
std::span<const std::byte> KnownPictureBytes(const void* picture);

// The header and body of a picture of `bytes`; none when the bytes are not
// a whole picture.
struct PictureView {
  PictureHeader header;
  std::string_view body;
};
std::optional<PictureView> ReadPicture(std::span<const std::byte> bytes);

class Host;
// The picture of an object (its members included), framed by its bounds;
// none for no object. Several objects: the picture of a group of copies of
// them, in order.
std::optional<std::vector<std::byte>> PictureOfObject(Host& host, ObjectRef object);
std::optional<std::vector<std::byte>> PictureOfObjects(Host& host, std::span<const ObjectRef> objects);

}  // namespace lm::host

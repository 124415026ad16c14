#include "host/picture_format.h"

#include <cstring>

#include "document_ops.h"
#include "host/macro_set.h"

namespace lm::host {
namespace {

std::span<const std::byte> InSet(MacroSet& set, const void* picture) {
  for (int32_t i = 1; i <= int32_t(set.size()); ++i) {
    const MacroSet::Macro* macro = set.At(i);
    if (!macro->picture.empty() && macro->picture.data() == picture) return macro->picture;
  }
  return {};
}

}  // namespace

std::span<const std::byte> KnownPictureBytes(const void* picture) {
  if (picture == nullptr) return {};
  if (const BlockHeader* block = CurrentHost().memory().blocks().Find(picture, MemKind::Block))
    return {static_cast<const std::byte*>(picture), block->size};
  if (Document* document = Docs().current()) {
    if (auto bytes = InSet(document->macros, picture); !bytes.empty()) return bytes;
  }
  return InSet(Docs().applicationMacros(), picture);
}

std::optional<PictureView> ReadPicture(std::span<const std::byte> bytes) {
  PictureView view{};
  if (bytes.size() < sizeof view.header) return std::nullopt;
  std::memcpy(&view.header, bytes.data(), sizeof view.header);
  const PictureHeader& header = view.header;
  if (header.magic != kPictureMagic || header.headerSize != sizeof header ||
      header.bodySize > bytes.size() - sizeof header) {
    return std::nullopt;
  }
  view.body = std::string_view(reinterpret_cast<const char*>(bytes.data()) + sizeof header, header.bodySize);
  return view;
}

}  // namespace lm::host

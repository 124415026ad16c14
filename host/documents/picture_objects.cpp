// Objects as pictures and back: the host's flattened form of one object or
// of several (a group of copies), and the object a picture holds made again.
#include <cstring>
#include <span>
#include <string>

#include "document_ops.h"
#include "host/document_file.h"
#include "host/picture_format.h"

namespace lm::host {
namespace {

ObjectRef UnflattenObject(const void* picture, void* /*scratch*/) {
  const auto view = ReadPicture(KnownPictureBytes(picture));
  if (!view || CurrentHost().documents().current() == nullptr) return kNoObject;
  try {
    return UnflattenObjectText(CurrentHost(), std::string(view->body));
  } catch (const std::exception&) {
    return kNoObject;
  }
}

// A picture written in the other byte order: its header's words turn; the
// body is text and stays as it is.
int32_t SwapFlattenedObject(void* picture) {
  const std::span<const std::byte> bytes = KnownPictureBytes(picture);
  if (bytes.size() < sizeof(PictureHeader) || bytes.data() != picture) return kResultRefused;
  auto* words = static_cast<uint32_t*>(picture);
  for (size_t i = 0; i < sizeof(PictureHeader) / sizeof(uint32_t); ++i) {
    uint32_t word = 0;
    std::memcpy(&word, &words[i], sizeof word);
    word = __builtin_bswap32(word);
    std::memcpy(&words[i], &word, sizeof word);
  }
  return kResultOk;
}

// The objects are made again for the time of the drawing only.
int32_t DrawPicture(const void* picture, const FixedRect* destination, int16_t) {
  if (destination == nullptr) return kResultRefused;
  const ObjectRef object = UnflattenObject(picture, nullptr);
  if (object == kNoObject) return kResultRefused;
  HostProcs& procs = CurrentHost().procs();
  const int32_t status = procs.DrawObjectInRect(object, destination);
  procs.DisposeObject(object);
  return status;
}

}  // namespace

std::optional<std::vector<std::byte>> PictureOfObject(Host& host, ObjectRef ref) {
  const DrawingObject* object = host.documents().FindObject(ref);
  if (object == nullptr) return std::nullopt;
  std::string text;
  try {
    text = FlattenObjectText(host, ref);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // A picture: its header, then the object as the document file writes it.
  PictureHeader header{kPictureMagic, sizeof(PictureHeader), 0, object->header.bounds, 0};
  if (text.size() > UINT32_MAX - sizeof header) return std::nullopt;
  header.bodySize = uint32_t(text.size());
  std::vector<std::byte> bytes(sizeof header + text.size());
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, text.data(), text.size());
  return bytes;
}

std::optional<std::vector<std::byte>> PictureOfObjects(Host& host, std::span<const ObjectRef> objects) {
  if (objects.size() == 1) return PictureOfObject(host, objects.front());
  Documents& docs = host.documents();
  if (objects.empty() || docs.current() == nullptr) return std::nullopt;
  const ObjectRef group = docs.NewObject();
  DrawingObject* made = docs.FindObject(group);
  if (made == nullptr || docs.MakeKind(*made, kObjectGroup) != kResultOk) {
    docs.Dispose(group);
    return std::nullopt;
  }
  bool complete = true;
  for (ObjectRef object : objects) {
    const ObjectRef copy = docs.Duplicate(object);
    complete = complete && copy != kNoObject && docs.InsertMember(group, copy, SIZE_MAX) == kResultOk;
  }
  auto picture = complete ? PictureOfObject(host, group) : std::nullopt;
  docs.Dispose(group);
  return picture;
}

void InstallPictureObjectProcs(HostProcs& procs) {
  procs.UnflattenObject = &UnflattenObject;
  procs.DrawPicture = &DrawPicture;
  procs.SwapFlattenedObject = &SwapFlattenedObject;
}

}  // namespace lm::host

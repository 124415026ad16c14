// Pictures (sdk/procs/drawing.def): their frames, measuring them through the
// port's picture hook, and looking through them for transparency.
#include <cstring>
#include <memory>

#include <nlohmann/json.hpp>

#include "host/documents.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/images.h"
#include "host/picture_format.h"

namespace lm {
// What ScanPicture found.
struct PictureScan {
  bool transparency = false;
};
}  // namespace lm

namespace lm::host {
namespace {

// The host keeps the last scan only; it is good until the next one.
std::unique_ptr<PictureScan> gLastScan;

int32_t GetPictureFrame(const void* picture, FixedRect* frame) {
  if (frame == nullptr) return kResultRefused;
  *frame = FixedRect{};
  const auto view = ReadPicture(KnownPictureBytes(picture));
  if (view) {
    *frame = view->header.frame;
    return kResultOk;
  }
  // A picture of drawn shapes is framed by its points.
  const std::optional<FixedRect> shapes = ShapePictureFrame(picture);
  if (!shapes) return kResultRefused;
  *frame = *shapes;
  return kResultOk;
}

int32_t SwapPicture(void* picture, uint32_t size) {
  if (picture == nullptr || size < sizeof(PictureHeader)) return kResultRefused;
  uint32_t words[sizeof(PictureHeader) / 4];
  std::memcpy(words, picture, sizeof words);
  if (words[0] != __builtin_bswap32(kPictureMagic)) return kResultRefused;
  for (uint32_t& word : words) word = __builtin_bswap32(word);
  std::memcpy(picture, words, sizeof words);
  return kResultOk;
}

int32_t MeasurePicture(const void* picture, FixedRect* frame, int32_t /*flags*/) {
  if (frame == nullptr) return kResultRefused;
  *frame = FixedRect{};
  const auto view = ReadPicture(KnownPictureBytes(picture));
  if (!view) return kResultRefused;
  // A port that hooks pictures decides whether this one is played.
  const DrawPortProcs& port = CurrentHost().drawing().port();
  if (port.PictureHook != nullptr && port.PictureHook() == 0) return kResultRefused;
  *frame = view->header.frame;
  return kResultOk;
}

// A paint object's content carries its transparency mask as "mask".
bool HasMask(const nlohmann::json& value) {
  if (value.is_object()) {
    if (const auto mask = value.find("mask"); mask != value.end() && mask->is_object()) return true;
  } else if (!value.is_array()) {
    return false;
  }
  for (const auto& member : value) {
    if (HasMask(member)) return true;
  }
  return false;
}

PictureScan* ScanPicture(const void* picture, uint32_t size, int32_t what) {
  std::span<const std::byte> bytes = KnownPictureBytes(picture);
  if (size < bytes.size()) bytes = bytes.first(size);
  const auto view = ReadPicture(bytes);
  if (!view) return nullptr;
  auto scan = std::make_unique<PictureScan>();
  if ((what & 3) != 0) {
    const nlohmann::json body = nlohmann::json::parse(view->body, nullptr, false);
    scan->transparency = !body.is_discarded() && HasMask(body);
  }
  gLastScan = std::move(scan);
  return gLastScan.get();
}

int32_t ScanFoundTransparency(const PictureScan* scan, int32_t* found) {
  if (scan == nullptr || scan != gLastScan.get() || found == nullptr) return kResultRefused;
  *found = scan->transparency ? 1 : 0;
  return kResultOk;
}

bool MaskedObject(Host& host, ObjectRef ref, int depth) {
  const DrawingObject* object = host.documents().FindObject(ref);
  if (object == nullptr || depth > 64) return false;
  if (host.images().ObjectMask(ref) != nullptr) return true;
  for (ObjectRef member : object->members) {
    if (MaskedObject(host, member, depth + 1)) return true;
  }
  return false;
}

int32_t ObjectHasTransparency(ObjectRef object) { return MaskedObject(CurrentHost(), object, 0) ? 1 : 0; }

}  // namespace

void InstallPictureProcs(HostProcs& procs) {
  procs.GetPictureFrame = &GetPictureFrame;
  procs.MeasurePicture = &MeasurePicture;
  procs.SwapPicture = &SwapPicture;
  procs.ScanPicture = &ScanPicture;
  procs.ScanFoundTransparency = &ScanFoundTransparency;
  procs.ObjectHasTransparency = &ObjectHasTransparency;
}

}  // namespace lm::host

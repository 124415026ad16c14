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
#include "host/tools.h"
#include "sdk/gradient_records.h"
#include "sdk/stroke_effect_messages.h"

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

// The owner of an ink or stroke of a module's kind alone can read its data;
// -1 when no running module owns the kind.
int16_t OwnerOf(Host& host, uint32_t kind) { return kind > 0xFFFF ? host.tools().Find(kind) : int16_t(-1); }

// A fill's owner is asked whether its stops carry transparency, a pen ink's
// owner how opaque the ink is (below 100 percent lets the page through).
bool OwnedInkIsTransparent(Host& host, InkRef ref, bool pen) {
  Ink* ink = host.documents().FindInk(ref);
  const int16_t owner = ink != nullptr && !ink->data.empty() ? OwnerOf(host, ink->type) : int16_t(-1);
  if (owner < 0) return false;
  const auto size = uint32_t(ink->data.size());
  if (pen) {
    const int32_t opacity = host.tools().Send(owner, TM_GET_FILL_OPACITY, ink->data.data(), size);
    return opacity >= 0 && opacity < 100;
  }
  FillTransparencyQuery query{};
  query.data = ink->data.data();
  query.dataSize = size;
  return host.tools().Send<TM_QUERY_FILL_TRANSPARENCY>(owner, query) == 1 && query.transparent != 0;
}

// A stroke effect's owner answers 1 for a record with a transparent part.
bool OwnedStrokeIsTransparent(Host& host, StrokeRef ref) {
  Stroke* stroke = host.documents().FindStroke(ref);
  const int16_t owner = stroke != nullptr && !stroke->data.empty() ? OwnerOf(host, stroke->kind) : int16_t(-1);
  return owner >= 0 && host.tools().Send(owner, TM_EFFECT_TRANSPARENCY_QUERY, stroke->data.data(),
                                         uintptr_t(stroke->data.size())) == 1;
}

bool MaskedObject(Host& host, ObjectRef ref, int depth) {
  const DrawingObject* object = host.documents().FindObject(ref);
  if (object == nullptr || depth > 64) return false;
  if (host.images().ObjectMask(ref) != nullptr) return true;
  if (OwnedInkIsTransparent(host, object->header.fillInk, false) ||
      OwnedInkIsTransparent(host, object->header.penInk, true) || OwnedStrokeIsTransparent(host, object->header.stroke))
    return true;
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

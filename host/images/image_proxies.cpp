// Proxy objects: a paint object made from an image read from a file, which
// keeps where the image came from. The source goes onto the object as a
// tagged block, so it is saved and loaded with the document like any other
// tagged data; the image itself is the paint object's.
#include <cstring>
#include <memory>
#include <unordered_map>

#include "host/documents.h"
#include "host/host.h"
#include "host/images.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"

namespace lm {

struct PaintProxy {
  host::ProxySource source;
  bool hasSource = false;
  ImageDoc* data = nullptr;  // the image made for the proxy's object
};

}  // namespace lm

namespace lm::host {
namespace {

// Tagged block: file index, file count, the five values, the option value,
// the file type (each 32-bit little-endian), then the path.
constexpr size_t kFixedBytes = 9 * 4;

std::unordered_map<PaintProxy*, std::unique_ptr<PaintProxy>>& Proxies() {
  static std::unordered_map<PaintProxy*, std::unique_ptr<PaintProxy>> proxies;
  return proxies;
}

PaintProxy* Live(PaintProxy* proxy) { return Proxies().contains(proxy) ? proxy : nullptr; }

int32_t NewProxy(PaintProxy** proxy) {
  if (proxy == nullptr) return kResultRefused;
  auto made = std::make_unique<PaintProxy>();
  *proxy = made.get();
  Proxies().emplace(made.get(), std::move(made));
  return kResultOk;
}

int32_t SetProxySource(PaintProxy* proxy, const PaintProxySource* source) {
  if (Live(proxy) == nullptr || source == nullptr) return kResultRefused;
  char path[1024] = {};
  FileSystemService& files = *CurrentHost().services().fileSystem;
  if (files.GetFileSpecPath(source->file, path, sizeof path) != 0 || path[0] == 0) return kResultRefused;
  ProxySource& kept = proxy->source;
  kept.path = path;
  kept.fileIndex = source->fileIndex;
  kept.fileCount = source->fileCount;
  std::memcpy(kept.values, source->values, sizeof kept.values);
  kept.option = source->option != nullptr ? int32_t(*source->option) : 0;
  proxy->hasSource = true;
  return kResultOk;
}

int32_t AttachProxyImage(PaintProxy* proxy, const ImageDoc* image, ImageDoc** data) {
  if (data != nullptr) *data = nullptr;
  if (Live(proxy) == nullptr || data == nullptr || proxy->data != nullptr) return kResultRefused;
  if (const int32_t status = CurrentHost().services().imageDoc->DuplicateImageDoc(image, data)) return status;
  proxy->data = *data;
  return kResultOk;
}

int32_t SetProxyObject(PaintProxy* proxy, ObjectRef object, uint32_t fileType) {
  if (Live(proxy) == nullptr || !proxy->hasSource || proxy->data == nullptr) return kResultRefused;
  DrawingObject* found = CurrentHost().documents().FindObject(object);
  if (found == nullptr || found->kind() != kObjectPaint || CurrentImages().PaintImage(object) != proxy->data)
    return kResultRefused;
  proxy->source.fileType = fileType;
  std::erase_if(found->editExtras().tagged, [](const TaggedBlock& block) { return block.tag == kProxySourceTag; });
  found->editExtras().tagged.push_back({kProxySourceTag, 0, EncodeProxySource(proxy->source)});
  Proxies().erase(proxy);
  return kResultOk;
}

}  // namespace

std::vector<std::byte> EncodeProxySource(const ProxySource& source) {
  std::vector<std::byte> bytes(kFixedBytes + source.path.size());
  auto* at = reinterpret_cast<uint8_t*>(bytes.data());
  const int32_t words[9] = {source.fileIndex, source.fileCount, source.values[0],
                            source.values[1], source.values[2], source.values[3],
                            source.values[4], source.option,    int32_t(source.fileType)};
  for (size_t i = 0; i < 9; ++i) StoreLE32(at + 4 * i, uint32_t(words[i]));
  std::memcpy(at + kFixedBytes, source.path.data(), source.path.size());
  return bytes;
}

std::optional<ProxySource> ProxySourceOf(ObjectRef object) {
  const DrawingObject* found = CurrentHost().documents().FindObject(object);
  if (found == nullptr) return std::nullopt;
  for (const TaggedBlock& block : found->extras().tagged) {
    if (block.tag != kProxySourceTag || block.bytes.size() <= kFixedBytes) continue;
    const auto* at = reinterpret_cast<const uint8_t*>(block.bytes.data());
    ProxySource source;
    source.fileIndex = int32_t(LoadLE32(at));
    source.fileCount = int32_t(LoadLE32(at + 4));
    for (size_t i = 0; i < 5; ++i) source.values[i] = int32_t(LoadLE32(at + 8 + 4 * i));
    source.option = int32_t(LoadLE32(at + 28));
    source.fileType = LoadLE32(at + 32);
    source.path.assign(reinterpret_cast<const char*>(at + kFixedBytes), block.bytes.size() - kFixedBytes);
    return source;
  }
  return std::nullopt;
}

void FillProxyOperations(PaintProxySuite& suite) {
  suite.NewProxy = &NewProxy;
  suite.SetProxySource = &SetProxySource;
  suite.AttachProxyImage = &AttachProxyImage;
  suite.SetProxyObject = &SetProxyObject;
}

}  // namespace lm::host

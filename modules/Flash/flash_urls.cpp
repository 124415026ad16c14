#include "flash_urls.h"

#include <cstring>

#include "exportkit/url_request.h"
#include "sdk/suites/url_engine.h"
#include "shell/module_globals.h"

namespace lm::flash {
namespace {

void FreeBlocks(lm::ObjectUrlRequest& record) {
  for (lm::MemBlock* block : {&record.text, &record.areas, &record.runData}) {
    if (*block != nullptr) lm::Host().FreeMemBlock(*block);
    *block = nullptr;
  }
}

}  // namespace

bool ParseObjectUrls(const char* texts, uint32_t textsSize, const void* areas, uint32_t areasSize, int32_t count,
                     std::vector<UrlEntry>& out) {
  if (count < 0) return false;
  if (count == 0) return true;
  if (texts == nullptr || areas == nullptr) return false;
  std::vector<UrlEntry> read;
  read.reserve(static_cast<size_t>(count) < 4096 ? static_cast<size_t>(count) : 4096);
  const auto* bytes = static_cast<const std::byte*>(areas);
  uint32_t textAt = 0, areaAt = 0;
  std::string url;
  for (int32_t i = 0; i < count; ++i) {
    // The next text when there is one; else the previous link goes on.
    if (textAt < textsSize) {
      const void* end = std::memchr(texts + textAt, '\0', textsSize - textAt);
      if (end == nullptr) return false;
      const size_t length = static_cast<size_t>(static_cast<const char*>(end) - (texts + textAt));
      if (length > kMaxUrlLength) return false;
      url.assign(texts + textAt, length);
      textAt += static_cast<uint32_t>(length) + 1;
    } else if (i == 0) {
      return false;
    }
    if (areasSize - areaAt < sizeof(lm::PointBlockHeader)) return false;
    lm::PointBlockHeader header{};
    std::memcpy(&header, bytes + areaAt, sizeof header);
    areaAt += sizeof header;
    if (header.count < 0 || uint64_t(header.count) * sizeof(lm::FixedPoint) > areasSize - areaAt) return false;
    UrlEntry entry;
    entry.url = url;
    entry.hotArea.resize(static_cast<size_t>(header.count));
    if (header.count > 0)
      std::memcpy(entry.hotArea.data(), bytes + areaAt, entry.hotArea.size() * sizeof(lm::FixedPoint));
    areaAt += static_cast<uint32_t>(entry.hotArea.size() * sizeof(lm::FixedPoint));
    read.push_back(std::move(entry));
  }
  out.reserve(out.size() + read.size());
  for (UrlEntry& entry : read) out.push_back(std::move(entry));
  return true;
}

bool GetObjectUrls(lm::ObjectRef object, std::vector<UrlEntry>& out, UrlError* error) {
  UrlError failure;
  if (Host().FindToolByCode(lm::kUrlEngineToolCode) <= 0) {
    failure.code = 1;
    if (error != nullptr) *error = failure;
    return false;
  }
  lm::ObjectUrlRequest record{};
  const int32_t status = lm::exportkit::GetObjectUrlRecord(object, lm::kUrlAreasPolygons, &record);
  bool read = status == 0;
  if (read && record.kindOrCount != 0) {
    const uint32_t textsSize = Host().GetBlockSize(record.text), areasSize = Host().GetBlockSize(record.areas);
    const auto* texts = static_cast<const char*>(Host().LockHandleTracked(record.text, 1, 0, 0, __LINE__, "URL"));
    const void* areas = Host().LockHandleTracked(record.areas, 1, 0, 0, __LINE__, "URL");
    read = ParseObjectUrls(texts, textsSize, areas, areasSize, record.kindOrCount, out);
  }
  FreeBlocks(record);
  if (!read) {
    failure.hostError = status != -1 ? static_cast<int16_t>(status) : 0;
    if (error != nullptr) *error = failure;
  }
  return read;
}

}  // namespace lm::flash

#include "exportkit/url_request.h"

#include <cstring>

#include "exportkit/host_access.h"

namespace lm::exportkit {
namespace {

void FreeBlock(lm::MemBlock& block) {
  if (block != nullptr) Host().FreeMemBlock(block);
  block = nullptr;
}

void FreeAll(ObjectUrlRequest& record) {
  FreeBlock(record.text);
  FreeBlock(record.areas);
  FreeBlock(record.runData);
}

}  // namespace

int32_t GetObjectUrlRecord(ObjectRef object, int32_t areaMode, ObjectUrlRequest* record) {
  const int16_t tool = Host().FindToolByCode(kUrlEngineToolCode);
  if (tool < 0 || record == nullptr) return -1;
  *record = ObjectUrlRequest{};
  record->object = object;
  record->areaMode = areaMode;
  if (Host().SendToolMessage(tool, 0, TM_GET_OBJECT_URL, record) == -1) {
    FreeAll(*record);
    *record = ObjectUrlRequest{};
    return -1;
  }
  int32_t error = record->error;
  if (error == 0) {
    if (record->kindOrCount == 0) {
      FreeAll(*record);  // no link
    } else if (record->text == nullptr || (areaMode != kUrlAreasNone && record->areas == nullptr)) {
      error = -1;
    }
  }
  if (error != 0) {
    FreeAll(*record);
    *record = ObjectUrlRequest{};
  }
  return error;
}

int32_t GetAnchorText(ObjectRef object, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return -1;
  buffer[0] = '\0';
  // A text object's links are on its runs (ExFilter::TextRunsForObject, or
  // the areas GetObjectUrlRecord gives): the object itself links nowhere.
  if (Host().GetObjectKind(object) == kObjectText) return 0;
  ObjectUrlRequest record{};
  if (GetObjectUrlRecord(object, kUrlAreasNone, &record) != 0) return -1;
  if (record.kindOrCount == 0) return 0;
  int32_t result = -1;
  const uint32_t blockSize = Host().GetBlockSize(record.text);
  const auto* text = static_cast<const char*>(Host().LockHandleTracked(record.text, 1, 0, 0, __LINE__, __FILE__));
  // The engine's text is read only up to its block's end, whatever it holds.
  const size_t length = text != nullptr ? strnlen(text, blockSize) : blockSize;
  if (text != nullptr && length < blockSize && length < size) {
    std::memcpy(buffer, text, length + 1);
    result = 1;
  }
  FreeAll(record);
  return result;
}

}  // namespace lm::exportkit

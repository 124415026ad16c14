#include "step_description.h"

#include <cstring>

#include "palettekit/tracker.h"
#include "sdk/host_services.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"

namespace lm::sequencer {
namespace {

ActionDescriptor* gCachedDescription = nullptr;
ActionDescriptor* gCachedSource = nullptr;

ActionService& A() { return *Services().action; }

// The sixteen item types the tree shows.
bool IsDescribedType(uint32_t type) {
  for (uint32_t shown :
       {kTypeInteger, kTypeShort, kTypeByte, kTypeBoolean, kTypeDouble, kTypeEnumerated, kTypeFixed, kTypeStructure,
        kTypeText, kTypeDataBlock, kTypePage, kTypeLayout, kTypeRect, kTypePath, kTypeArray, kTypeLayer}) {
    if (type == shown) return true;
  }
  return false;
}

// A scalar read with its reader and, when that succeeded, described.
template <typename T>
int32_t Line(ActionReader* reader, int32_t (*read)(ActionReader*, T*), int32_t (*describe)(uint32_t, T, int32_t, char*),
             uint32_t key, int32_t maxLength, char* text) {
  T value{};
  const int32_t status = read(reader, &value);
  return status == 0 ? describe(key, value, maxLength, text) : status;
}

// The value of the current item read with its type's reader and described:
// one line into `text`, or the lines of a compound item into `rows`.
int32_t DescribeCurrent(ActionReader* reader, uint32_t key, uint32_t type, char* text, int32_t maxLength,
                        ActionRowList** rows) {
  ActionService& a = A();
  int32_t status = 0;
  switch (type) {
    case kTypeInteger: return Line(reader, a.ReadInteger, a.DescribeInteger, key, maxLength, text);
    case kTypeShort: return Line(reader, a.ReadShort, a.DescribeShort, key, maxLength, text);
    case kTypeByte: return Line(reader, a.ReadByte, a.DescribeByte, key, maxLength, text);
    case kTypeBoolean: return Line(reader, a.ReadBoolean, a.DescribeBoolean, key, maxLength, text);
    case kTypeDouble: return Line(reader, a.ReadDouble, a.DescribeDouble, key, maxLength, text);
    case kTypeEnumerated: return Line(reader, a.ReadEnumerated, a.DescribeEnumerated, key, maxLength, text);
    case kTypeFixed: return Line(reader, a.ReadFixed, a.DescribeFixed, key, maxLength, text);
    case kTypeStructure: {
      FixedPoint v{};
      if ((status = a.ReadStructure(reader, &v)) == 0) status = a.DescribeFixedPoint(key, &v, maxLength, text);
      return status;
    }
    case kTypeText: {
      char v[128] = "";
      if ((status = a.ReadText(reader, 127, v)) == 0) status = a.DescribeText(key, v, maxLength, text);
      return status;
    }
    case kTypeDataBlock: {
      MemBlock block = nullptr;
      if ((status = a.ReadDataBlock(reader, &block)) == 0) status = a.DescribeDataBlock(key, maxLength, text);
      palettekit::FreeAndClear(&block);
      return status;
    }
    case kTypePage: {
      int32_t v = 0;
      char name[125] = "";
      if ((status = a.ReadPage(reader, &v, 124, name)) == 0) status = a.DescribePage(key, name, maxLength, text);
      return status;
    }
    case kTypeLayout: {
      int32_t v = 0;
      char value[21] = "";
      if ((status = a.ReadLayout(reader, &v, 20, value)) == 0) status = a.DescribeLayout(key, value, maxLength, text);
      return status;
    }
    case kTypeRect: {
      FixedRect v{};
      if ((status = a.ReadRect(reader, &v)) == 0) status = a.DescribeRect(key, &v, rows);
      return status;
    }
    case kTypePath: {
      MemBlock path = nullptr;
      if ((status = a.ReadPath(reader, &path)) == 0) status = a.DescribePath(key, path, rows);
      palettekit::FreeAndClear(&path);
      return status;
    }
    case kTypeArray: {
      uint32_t elementType = 0, elementKey = 0, count = 0;
      MemBlock elements = nullptr;
      if ((status = a.ReadArray(reader, &elementType, &elementKey, &count, &elements)) == 0)
        status = a.DescribeArray(key, elementType, elementKey, count, elements, rows);
      palettekit::FreeAndClear(&elements);
      return status;
    }
    case kTypeLayer: {
      int32_t first = 0, second = 0;
      char name[125] = "", value[21] = "";
      if ((status = a.ReadLayer(reader, &first, &second, 124, name, 20, value)) == 0)
        status = a.DescribeLayer(key, name, value, rows);
      return status;
    }
    default: return kNotFound;
  }
}

}  // namespace

bool IsShownItemType(uint32_t type) { return IsDescribedType(type); }

void ResetDescriptionCache() {
  gCachedDescription = nullptr;
  gCachedSource = nullptr;
}

int32_t ReleaseDescriptionCache() {
  if (gCachedDescription == nullptr) return 0;
  const int32_t status = A().CloseStepDescription(0, gCachedDescription);
  ResetDescriptionCache();
  return status;
}

ActionDescriptor* GetStepDescription(Step step) {
  if (Suite() == nullptr) return nullptr;
  ActionDescriptor* source = S().GetStepDescriptor(step);
  if (source == gCachedSource) return gCachedDescription;
  const uint32_t actionId = S().GetStepActionId(step);
  const uint32_t toolCode = S().GetStepToolCode(step);
  ReleaseDescriptionCache();
  gCachedDescription = A().OpenStepDescription(toolCode, actionId, source);
  gCachedSource = source;
  return gCachedDescription;
}

int32_t DescribeStepItem(Step step, int32_t index, int32_t subIndex, uint32_t* key, uint32_t* type, char* text,
                         int32_t maxLength) {
  ActionDescriptor* description = GetStepDescription(step);
  if (description == nullptr) return 0;
  ActionService& a = A();
  ActionReader* reader = a.OpenReader(description, nullptr);
  if (reader == nullptr) return 0;
  uint32_t foundKey = 0, foundType = kTypeNull;
  int32_t status = a.GetKeyAt(reader, index, &foundKey, &foundType);
  if (status == 0 && text != nullptr && maxLength != 0) {
    ActionRowList* rows = nullptr;
    status = DescribeCurrent(reader, foundKey, foundType, text, maxLength, &rows);
    if (rows != nullptr) {
      if (a.CountRows(rows) == 0) {
        status = kNotFound;
      } else if (status == 0) {
        status = a.GetRowText(rows, subIndex + 1, maxLength, text);
      }
      a.DisposeRowList(rows);
    }
  }
  status = a.CloseReader(status, reader);
  if (key != nullptr) *key = foundKey;
  if (type != nullptr) *type = foundType;
  return status;
}

uint32_t CountStepItems(Step step) {
  if (Suite() == nullptr) return 0;
  ActionDescriptor* descriptor = S().GetStepDescriptor(step);
  return descriptor != nullptr ? uint32_t(A().CountDisplayedKeys(descriptor)) : 0;
}

int32_t GetItemRowCount(ActionReader* reader, int32_t index, int32_t* status, uint32_t* key, uint32_t* type,
                        uint32_t* rows) {
  ActionService& a = A();
  uint32_t foundKey = 0, foundType = kTypeNull;
  int32_t result = a.GetKeyAt(reader, index, &foundKey, &foundType);
  const bool exists = result == 0;
  uint32_t count = 0;
  if (exists) {
    count = uint32_t(a.GetTypeRowCount(foundType));
    if (foundType == kTypeArray) {
      uint32_t elementType = 0, elementKey = 0, elements = 0;
      MemBlock block = nullptr;
      result = a.ReadArray(reader, &elementType, &elementKey, &elements, &block);
      palettekit::FreeAndClear(&block);
      count = elements;
    } else if (foundType == kTypePath) {
      MemBlock block = nullptr;
      result = a.ReadPath(reader, &block);
      count = 0;
      if (result == 0 && Host().GetBlockSize(block) >= 8) std::memcpy(&count, static_cast<uint8_t*>(block) + 4, 4);
      palettekit::FreeAndClear(&block);
    } else if (!IsDescribedType(foundType)) {
      result = kNotFound;
    }
    if (count > kMaxPartRows) count = kMaxPartRows;
  }
  if (status != nullptr) *status = result;
  if (key != nullptr) *key = foundKey;
  if (type != nullptr) *type = foundType;
  if (rows != nullptr) *rows = count;
  return exists ? 1 : 0;
}

}  // namespace lm::sequencer

#include "url_requests.h"

#include <cstring>
#include <vector>

#include "curve_text_links.h"
#include "linkmarks_ids.h"
#include "sdk/messages.h"
#include "sdk/path_records.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "text_link_areas.h"
#include "url_carrier.h"
#include "url_table.h"
#include "url_text.h"

namespace lm::linkmarks {
namespace {

int16_t NewEmptyBlock(MemBlock* block) { return Host().NewMemBlock(block, 0); }

void FreeBlock(MemBlock& block) {
  if (block != nullptr) Host().FreeMemBlock(block);
  block = nullptr;
}

// The closed rectangle of the object's bounds as one polygon area.
int16_t RectangleArea(ObjectRef object, MemBlock* area) {
  FixedRect bounds{};
  if (Host().GetObjectBounds(object, &bounds) != 0) return int16_t(kResultRefused);
  const FixedPoint points[5] = {{bounds.top, bounds.left},
                                {bounds.top, bounds.right},
                                {bounds.bottom, bounds.right},
                                {bounds.bottom, bounds.left},
                                {bounds.top, bounds.left}};
  if (int16_t e = Host().NewMemBlock(area, PointBlockBytes(5))) return e;
  const PointBlockHeader header{0, 5};
  std::memcpy(*area, &header, sizeof header);
  std::memcpy(PointBlockPoints(*area), points, sizeof points);
  return 0;
}

int16_t ObjectArea(ObjectRef object, MemBlock* area) {
  *area = nullptr;
  if (!IsPlainShapeObject(object)) return RectangleArea(object, area);
  const int32_t e = Host().FlattenObjectToAreas(area, object, 1, 0, 0.5);
  return int16_t(e);
}

// Each polygon of the list becomes a path block the host makes of it; the
// list is walked within its block's size.
int16_t ConvertAreas(MemBlock* areas, int32_t count) {
  const auto* bytes = static_cast<const std::byte*>(*areas);
  const uint32_t size = Host().GetBlockSize(*areas);
  std::vector<std::byte> joined;
  uint32_t at = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (size - at < sizeof(PointBlockHeader)) return int16_t(kResultRefused);
    PointBlockHeader header{};
    std::memcpy(&header, bytes + at, sizeof header);
    if (header.count < 0 || PointBlockBytes(uint32_t(header.count)) > size - at) return int16_t(kResultRefused);
    const uint32_t areaBytes = PointBlockBytes(uint32_t(header.count));
    MemBlock one = nullptr;
    if (int16_t e = Host().NewMemBlock(&one, areaBytes)) return e;
    std::memcpy(one, bytes + at, areaBytes);
    if (Host().ConvertUrlArea(&one) != 1) {
      Host().FreeMemBlock(one);
      return int16_t(kResultRefused);
    }
    const auto* converted = static_cast<const std::byte*>(one);
    joined.insert(joined.end(), converted, converted + Host().GetBlockSize(one));
    Host().FreeMemBlock(one);
    at += areaBytes;
  }
  MemBlock list = nullptr;
  if (int16_t e = Host().NewMemBlock(&list, uint32_t(joined.size()))) return e;
  if (!joined.empty()) std::memcpy(list, joined.data(), joined.size());
  Host().FreeMemBlock(*areas);
  *areas = list;
  return 0;
}

// Counts the areas of a polygon list.
int32_t CountAreas(MemBlock areas) {
  const auto* bytes = static_cast<const std::byte*>(areas);
  const uint32_t size = Host().GetBlockSize(areas);
  int32_t count = 0;
  for (uint32_t at = 0; size - at >= sizeof(PointBlockHeader);) {
    PointBlockHeader header{};
    std::memcpy(&header, bytes + at, sizeof header);
    if (header.count < 0 || PointBlockBytes(uint32_t(header.count)) > size - at) break;
    at += PointBlockBytes(uint32_t(header.count));
    ++count;
  }
  return count;
}

int16_t AnswerDrawingObject(ObjectUrlRequest& request) {
  UrlTable table = CurrentUrlTable();
  if (table == nullptr) return 0;
  const int32_t number = GetCarrierUrlIndex(request.object);
  const char* text = UrlEntryText(table, number);
  const uint32_t size = UrlEntrySize(table, number);
  if (number == 0 || text == nullptr || size == 0 || text[size - 1] != 0) {
    int16_t e = NewEmptyBlock(&request.text);
    if (e == 0) e = NewEmptyBlock(&request.areas);
    return e;
  }
  if (int16_t e = Host().NewMemBlock(&request.text, size)) return e;
  std::memcpy(request.text, text, size);
  StripControlChars(static_cast<char*>(request.text));
  if (request.areaMode != kUrlAreasNone) {
    MemBlock area = nullptr;
    if (int16_t e = ObjectArea(request.object, &area)) {
      FreeBlock(request.text);
      return e;
    }
    request.areas = area;
    request.kindOrCount = CountAreas(area);
  } else {
    // Without areas the count still says that the object has a link.
    if (int16_t e = NewEmptyBlock(&request.areas)) {
      FreeBlock(request.text);
      return e;
    }
    request.kindOrCount = 1;
  }
  return NewEmptyBlock(&request.runData);
}

// A new block holding `bytes`.
int16_t BlockOf(const std::vector<std::byte>& bytes, MemBlock* block) {
  if (int16_t e = Host().NewMemBlock(block, uint32_t(bytes.size()))) return e;
  if (!bytes.empty()) std::memcpy(*block, bytes.data(), bytes.size());
  return 0;
}

template <typename T>
void Append(std::vector<std::byte>& bytes, const T& value) {
  const auto* p = reinterpret_cast<const std::byte*>(&value);
  bytes.insert(bytes.end(), p, p + sizeof value);
}

// A text object's links: one polygon area for each line piece of each
// linked run, the URL of each area (NUL-terminated, one after another) and
// the link reference of each, by which the exporters find a run's URL.
int16_t AnswerTextLinks(ObjectUrlRequest& request, const std::vector<TextLinkArea>& linkAreas) {
  std::vector<std::byte> areas, texts, references;
  for (const TextLinkArea& area : linkAreas) {
    Append(areas, PointBlockHeader{0, 5});
    Append(areas, area.points);
    char canonical[kMaxLinkText] = {};
    CanonicalSoundKeyword(area.url.c_str(), canonical);
    const auto* text = reinterpret_cast<const std::byte*>(canonical);
    texts.insert(texts.end(), text, text + std::strlen(canonical) + 1);
    Append(references, area.reference);
    ++request.kindOrCount;
  }
  if (request.areaMode == kUrlAreasNone) areas.clear();
  int16_t e = BlockOf(texts, &request.text);
  if (e == 0) e = BlockOf(areas, &request.areas);
  if (e == 0) e = BlockOf(references, &request.runData);
  return e;
}

}  // namespace

void AnswerObjectUrl(ObjectUrlRequest& request) {
  request.text = nullptr;
  request.areas = nullptr;
  request.error = 0;
  request.kindOrCount = 0;
  request.runData = nullptr;
  const int32_t kind = Host().GetObjectKind(request.object);
  int16_t e = 0;
  // Text and curve text carry their links on their characters.
  const bool curveText = IsCurveTextObject(request.object);
  if (kind == kObjectText) {
    e = AnswerTextLinks(request, BuildTextLinkAreas(request.object));
  } else if (curveText) {
    e = AnswerTextLinks(request, BuildCurveTextLinkAreas(request.object));
  } else {
    e = AnswerDrawingObject(request);
  }
  // The texts of text links were each made canonical above.
  if (e == 0 && kind != kObjectText && !curveText && request.kindOrCount != 0 && request.text != nullptr) {
    char canonical[kMaxLinkText] = {};
    CanonicalSoundKeyword(static_cast<const char*>(request.text), canonical);
    const uint32_t length = uint32_t(std::strlen(canonical)) + 1;
    MemBlock block = request.text;
    if (length > Host().GetBlockSize(block)) e = Host().ResizeMemBlock(&block, length);
    if (e == 0) {
      std::memcpy(block, canonical, length);
      request.text = block;
    }
  }
  if (e == 0 && request.areaMode == kUrlAreasPaths && request.kindOrCount != 0 && request.areas != nullptr) {
    e = ConvertAreas(&request.areas, request.kindOrCount);
  }
  if (e != 0) {
    FreeBlock(request.text);
    FreeBlock(request.areas);
    FreeBlock(request.runData);
    request.kindOrCount = 0;
    request.error = e;
  }
}

}  // namespace lm::linkmarks

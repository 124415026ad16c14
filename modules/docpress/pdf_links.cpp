#include "pdf_links.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "exportkit/host_access.h"
#include "exportkit/iterators.h"
#include "exportkit/page_names.h"
#include "exportkit/text_encoding.h"
#include "exportkit/url_request.h"
#include "sdk/path_records.h"
#include "sdk/services/group_service.h"
#include "sdk/services/page_service.h"

namespace lm::docpress {

int32_t FindPageByName(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  const int32_t count = Services().page->GetPageCount();
  for (int32_t index = 1; index <= count; ++index)
    if (exportkit::GetPageName(index) == text) return index;
  return 0;
}

namespace {

// One link annotation over `bounds` (document points) to `text`.
void AddLink(int32_t pageIndex, const FixedRect& pageRect, const FixedRect& bounds, const char* text,
             PdfPageNode& page) {
  // Only the part of the area on the page can be clicked; the rest would
  // also lie past what the page's coordinates hold.
  const FixedRect on{std::max(bounds.top, pageRect.top), std::max(bounds.left, pageRect.left),
                     std::min(bounds.bottom, pageRect.bottom), std::min(bounds.right, pageRect.right)};
  if (text == nullptr || text[0] == '\0' || on.top >= on.bottom || on.left >= on.right) return;
  // Upside down for PDF: the page's height less the host's distance from the top.
  const PdfPageBounds rect{pageRect.bottom - on.top, on.left, pageRect.bottom - on.bottom, on.right};
  const int32_t target = FindPageByName(text);
  if (target == pageIndex) return;
  if (target >= 1) {
    char name[24];
    std::snprintf(name, sizeof name, "LMPage%d", target);
    page.AddLinkAnnot(rect, name, true);
  } else {
    const char* escaped = exportkit::EscapeUrl(text);
    page.AddLinkAnnot(rect, escaped != nullptr ? escaped : text, false);
  }
}

// A text object's links lie on its runs: one annotation over each area the
// URL engine gives (a line piece of a linked run), each to its own URL.
void AddTextLinks(ObjectRef object, int32_t pageIndex, const FixedRect& pageRect, PdfPageNode& page) {
  ObjectUrlRequest record{};
  if (exportkit::GetObjectUrlRecord(object, kUrlAreasPolygons, &record) != 0 || record.kindOrCount == 0) return;
  // Areas and texts are read only within their blocks.
  const auto* areas = static_cast<const std::byte*>(record.areas);
  const uint32_t areaSize = Host().GetBlockSize(record.areas);
  const auto* texts = static_cast<const char*>(record.text);
  const uint32_t textSize = Host().GetBlockSize(record.text);
  uint32_t areaAt = 0, textAt = 0;
  for (int32_t k = 0; k < record.kindOrCount; ++k) {
    PointBlockHeader header{};
    if (areaSize - areaAt < sizeof header) break;
    std::memcpy(&header, areas + areaAt, sizeof header);
    if (header.count < 1 || PointBlockBytes(uint32_t(header.count)) > areaSize - areaAt || textAt >= textSize) break;
    const size_t length = strnlen(texts + textAt, textSize - textAt);
    if (length == textSize - textAt) break;
    FixedRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t i = 0; i < header.count; ++i) {
      FixedPoint point{};
      std::memcpy(&point, areas + areaAt + sizeof header + sizeof point * size_t(i), sizeof point);
      bounds = {std::min(bounds.top, point.v), std::min(bounds.left, point.h), std::max(bounds.bottom, point.v),
                std::max(bounds.right, point.h)};
    }
    AddLink(pageIndex, pageRect, bounds, texts + textAt, page);
    areaAt += PointBlockBytes(uint32_t(header.count));
    textAt += uint32_t(length) + 1;
  }
  for (lm::MemBlock block : {record.text, record.areas, record.runData})
    if (block != nullptr) Host().FreeMemBlock(block);
}

// Groups inside groups are looked through this deep.
constexpr int32_t kMaxGroupDepth = 64;

// An object's own link over its bounds, then its members' (a group's): a
// later annotation lies above, so a member's link wins inside its bounds.
void AddObjectLinks(ObjectRef object, int32_t depth, int32_t pageIndex, const FixedRect& pageRect, PdfPageNode& page) {
  const int32_t kind = Host().GetObjectKind(object);
  if (kind == kObjectText) {
    AddTextLinks(object, pageIndex, pageRect, page);
    return;
  }
  char text[1024];
  FixedRect bounds{};
  if (exportkit::GetAnchorText(object, text, sizeof text) == 1 && Host().GetObjectBounds(object, &bounds) == 0)
    AddLink(pageIndex, pageRect, bounds, text, page);
  if (kind != kObjectGroup || depth == kMaxGroupDepth) return;
  GroupService& groups = *Services().group;
  const int32_t members = groups.GetChildCount(object);
  for (int32_t i = 1; i <= members; ++i)
    if (const ObjectRef member = groups.GetChild(object, i); member != kNoObject)
      AddObjectLinks(member, depth + 1, pageIndex, pageRect, page);
}

}  // namespace

void AddPageLinks(int32_t pageIndex, const FixedRect& pageRect, PdfPageNode& page) {
  const PageRef hostPage = Services().page->GetPageByIndex(pageIndex);
  if (hostPage == kNoRef) return;
  exportkit::DocumentObjectIterator objects(hostPage, 1, 1);
  ObjectRef object = kNoObject;
  exportkit::ObjPosition position{};
  while (objects.Next(&object, &position) == 1) AddObjectLinks(object, 0, pageIndex, pageRect, page);
  exportkit::FreeEscapeBuffer();
}

}  // namespace lm::docpress

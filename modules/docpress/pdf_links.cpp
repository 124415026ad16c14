#include "pdf_links.h"

#include <cstdio>
#include <cstring>

#include "exportkit/host_access.h"
#include "exportkit/iterators.h"
#include "exportkit/page_names.h"
#include "exportkit/text_encoding.h"
#include "exportkit/url_request.h"
#include "sdk/services/page_service.h"

namespace lm::docpress {

int32_t FindPageByName(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  const int32_t count = Services().page->GetPageCount();
  for (int32_t index = 1; index <= count; ++index)
    if (exportkit::GetPageName(index) == text) return index;
  return 0;
}

void AddPageLinks(int32_t pageIndex, const FixedRect& pageRect, PdfPageNode& page) {
  const PageRef hostPage = Services().page->GetPageByIndex(pageIndex);
  if (hostPage == kNoRef) return;
  exportkit::DocumentObjectIterator objects(hostPage, 1, 1);
  ObjectRef object = kNoObject;
  exportkit::ObjPosition position{};
  char text[1024];
  while (objects.Next(&object, &position) == 1) {
    FixedRect bounds{};
    if (exportkit::GetAnchorText(object, text, sizeof text) != 1 || text[0] == '\0' ||
        Host().GetObjectBounds(object, &bounds) != 0 || bounds.top >= bounds.bottom || bounds.left >= bounds.right)
      continue;
    // Upside down for PDF: the page's height less the host's distance from the top.
    const PdfPageBounds rect{pageRect.bottom - bounds.top, bounds.left, pageRect.bottom - bounds.bottom, bounds.right};
    const int32_t target = FindPageByName(text);
    if (target == pageIndex) continue;
    if (target >= 1) {
      char name[24];
      std::snprintf(name, sizeof name, "LMPage%d", target);
      page.AddLinkAnnot(rect, name, true);
    } else {
      const char* escaped = exportkit::EscapeUrl(text);
      page.AddLinkAnnot(rect, escaped != nullptr ? escaped : text, false);
    }
  }
  exportkit::FreeEscapeBuffer();
}

}  // namespace lm::docpress

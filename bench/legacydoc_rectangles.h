// The document the old-document benches open: rectangles in rows on the
// current page of a new illustration, and the count of what a page holds.
#pragma once

#include <cstdint>

#include "host/host.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/services/page_service.h"

namespace lm::bench {

// `count` rectangles of 4 x 8 points, 100 a row, on a new document.
inline DocumentRef RectanglesDocument(host::Host& host, int32_t count) {
  const DocumentRef document = host.procs().NewDocumentOfKind(kDocumentIllustration);
  for (int32_t i = 0; i < count; ++i) {
    const ObjectRef object = host.procs().NewObject();
    host.procs().MakeObjectOfKind(kObjectRect, object);
    const Fixed x = (i % 100) * 5 << 16, y = (i / 100) * 10 << 16;
    const FixedRect frame{y, x, y + (8 << 16), x + (4 << 16)};
    host.procs().SetObjectFrame(object, &frame);
    host.services().page->PlaceObjectAt(nullptr, object);
  }
  return document;
}

// The objects of the current page's layers, groups counted as one.
inline int32_t CountObjects(host::Host& host) {
  PageService& pages = *host.services().page;
  const PageRef page = pages.GetCurrentPage();
  int32_t count = 0;
  for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l)
    count += pages.GetObjectCount(pages.GetLayerByIndex(page, l));
  return count;
}

}  // namespace lm::bench

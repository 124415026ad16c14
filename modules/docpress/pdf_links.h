// The links of a page's objects as the page's link annotations.
#pragma once

#include <cstdint>

#include "pdf/pdf_page.h"
#include "sdk/geometry.h"
#include "sdk/records.h"

namespace lm::docpress {

// The index (from 1) of the first page whose name is `text`, byte for byte;
// 0 when none is.
int32_t FindPageByName(const char* text);

// Every object of page `pageIndex` (from 1) that carries a link gets a link
// annotation over its bounds: a jump to a page of the document the link
// names (none to the page itself), else the escaped URI. `pageRect` is the
// page's rectangle in host coordinates (y downwards).
void AddPageLinks(int32_t pageIndex, const FixedRect& pageRect, PdfPageNode& page);

}  // namespace lm::docpress

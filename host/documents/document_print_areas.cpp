// PageService's print areas: the stand-in prints each page on one sheet,
// so a page has one print area (tile 1), its rectangle inside the
// document's margins.
#include "page_service_parts.h"

namespace lm::host {
namespace {

// The page of the current document with index `index` (from 1), or null.
const Page* PageAt(int32_t index) {
  const Document* document = Docs().current();
  if (document == nullptr || index < 1 || size_t(index) > document->pages.size()) return nullptr;
  return Docs().FindPage(document->pages[size_t(index) - 1]);
}

FixedRect PrintArea(const Page& page, const FixedRect& margins) {
  return FixedRect{page.rect.top + margins.top, page.rect.left + margins.left, page.rect.bottom - margins.bottom,
                   page.rect.right - margins.right};
}

bool Holds(const FixedRect& area, Fixed v, Fixed h) {
  return v >= area.top && v <= area.bottom && h >= area.left && h <= area.right;
}

int32_t PreparePrintLayout() { return Docs().current() != nullptr ? kResultOk : kResultRefused; }

int32_t FindPrintArea(const FixedRect* rect, int32_t* page, int32_t* tile) {
  if (page) *page = 0;
  if (tile) *tile = 0;
  const Document* document = Docs().current();
  if (document == nullptr || rect == nullptr || document->pages.empty()) return kResultRefused;
  const Fixed v = Fixed((int64_t(rect->top) + rect->bottom) / 2);
  const Fixed h = Fixed((int64_t(rect->left) + rect->right) / 2);
  int32_t found = 0;
  for (size_t i = 0; i < document->pages.size() && found == 0; ++i) {
    if (document->pages[i] != document->currentPage) continue;
    if (Holds(PrintArea(*Docs().FindPage(document->pages[i]), document->setup.margins), v, h)) found = int32_t(i + 1);
  }
  for (size_t i = 0; i < document->pages.size() && found == 0; ++i) {
    if (Holds(PrintArea(*Docs().FindPage(document->pages[i]), document->setup.margins), v, h)) found = int32_t(i + 1);
  }
  for (size_t i = 0; i < document->pages.size() && found == 0; ++i) {
    if (document->pages[i] == document->currentPage) found = int32_t(i + 1);
  }
  if (page) *page = found != 0 ? found : 1;
  if (tile) *tile = 1;
  return kResultOk;
}

int32_t GetPrintAreaRect(int32_t index, int32_t tile, FixedRect* rect) {
  const Page* page = PageAt(index);
  if (page == nullptr || tile != 1 || rect == nullptr) return kResultRefused;
  *rect = PrintArea(*page, Docs().current()->setup.margins);
  return kResultOk;
}

int32_t GetPageLayoutRect(PageRef ref, FixedRect* rect) {
  const Page* page = Docs().FindPage(ref);
  if (page == nullptr || rect == nullptr) return kResultRefused;
  *rect = PrintArea(*page, Docs().FindDocument(page->document)->setup.margins);
  return kResultOk;
}

}  // namespace

void FillPrintAreaOperations(PageService& table) {
  table.GetPageLayoutRect = &GetPageLayoutRect;
  table.PreparePrintLayout = &PreparePrintLayout;
  table.FindPrintArea = &FindPrintArea;
  table.GetPrintAreaRect = &GetPrintAreaRect;
}

}  // namespace lm::host

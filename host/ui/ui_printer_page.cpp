#include "host/printer_page.h"

#include "host/documents.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/fixed.h"
#include "sdk/host_procs.h"
#include "sdk/procs/layout_types.h"

#include <vector>

namespace lm::host {
namespace {

constexpr int32_t kLetterWidth = 612, kLetterHeight = 792;
// What the printer cannot reach at each edge of the paper.
constexpr int32_t kUnprintableEdge = 18;

int32_t gPaperWidth = kLetterWidth, gPaperHeight = kLetterHeight;

int32_t GetPrinterPaperSize(Fixed* height, Fixed* width) {
  if (height == nullptr || width == nullptr) return -1;
  *height = IntToFixed(gPaperHeight);
  *width = IntToFixed(gPaperWidth);
  return 0;
}

int32_t GetPrinterPageRect(FixedRect* rect) {
  if (rect == nullptr) return -1;
  *rect = FixedRect{IntToFixed(kUnprintableEdge), IntToFixed(kUnprintableEdge),
                    IntToFixed(gPaperHeight - kUnprintableEdge), IntToFixed(gPaperWidth - kUnprintableEdge)};
  return 0;
}

}  // namespace

void SetPrinterPaperSize(int32_t width, int32_t height) {
  const bool usable = width > 2 * kUnprintableEdge && height > 2 * kUnprintableEdge;
  gPaperWidth = usable ? width : kLetterWidth;
  gPaperHeight = usable ? height : kLetterHeight;
}

void ChangePrinterPaper(Host& host, int32_t width, int32_t height) {
  const int32_t oldWidth = gPaperWidth, oldHeight = gPaperHeight;
  SetPrinterPaperSize(width, height);
  if (gPaperWidth == oldWidth && gPaperHeight == oldHeight) return;
  const std::vector<DocumentRef> open = host.documents().documentOrder();
  for (const DocumentRef document : open) {
    LayoutCheckPageSizeRecord record{document};
    host.tools().SendToAll(TM_LAYOUT_CHECK_PAGE_SIZE, &record);
  }
}

void InstallPrinterProcs(HostProcs& procs) {
  procs.GetPrinterPaperSize = &GetPrinterPaperSize;
  procs.GetPrinterPageRect = &GetPrinterPageRect;
}

}  // namespace lm::host

// The stand-in's default printer: no printer is asked, its paper size is
// the one set here (US Letter, 612 x 792 points, until set), and it prints
// on all of it but a quarter inch at each edge.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm {
struct HostProcs;
}

namespace lm::host {

class Host;

// Whole points; sizes that are not positive set US Letter back.
void SetPrinterPaperSize(int32_t width, int32_t height);
// The user chose other paper for the printer while documents are open: each
// open document is asked to check its page size against it, since a page
// that follows the printer has to follow the change.
void ChangePrinterPaper(Host& host, int32_t width, int32_t height);
void InstallPrinterProcs(HostProcs& procs);

}  // namespace lm::host

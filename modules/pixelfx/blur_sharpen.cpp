// Blur, Blur Edges, Blur More, Sharpen, Sharpen Edges and Sharpen More: one
// fixed 3 x 3 kernel of the host's pixel service on every plane, no
// settings, no dialog.
#include "filter_protocol.h"
#include "filters.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

using Kernel = PixelNeighbourhood PixelOpsService::*;

template <Kernel kKernel>
void KernelBand(const Rect16* band, FilterRecord* record, void*, void*) {
  const int32_t rows = band->bottom - band->top, columns = band->right - band->left;
  if (rows <= 0 || columns <= 0) return;
  (Services().pixelOps->*kKernel)(rows, columns, BandInput(*record, *band), BandOutput(*record, *band),
                                  record->inRowBytes, record->outRowBytes);
}

// One filter: its About title, kernel, plane rule, whether it answers
// selector 30, and its own progress counters.
template <int32_t kTitle, Kernel kKernel, PlaneRule kRule, bool kAnswersQuery>
struct FixedKernelFilter {
  static inline Progress progress;

  static void Entry(int16_t selector, FilterRecord* record, intptr_t*, int16_t* result) {
    switch (selector) {
      case kFilterSelectorAbout:
        ShowAbout(kTitle);
        *result = 0;
        return;
      case kFilterSelectorParameters:
      case kFilterSelectorPrepare:
      case kFilterSelectorContinue:
      case kFilterSelectorFinish: *result = 0; return;
      case kFilterSelectorStart:
        *result = record->hostProc->RunFilter(&Entry);
        progress = {0, Area(record->filterRect) * record->planes};
        return;
      case kFilterSelectorPassStart: *result = PassStartFirstPlane(*record); return;
      case kFilterSelectorPassContinue: {
        const PassShape shape{1, kRule, &KernelBand<kKernel>, nullptr, false};
        *result = PassContinue(*record, shape, progress);
        return;
      }
      case kFilterSelectorQueryParameters:
        if (kAnswersQuery) *reinterpret_cast<uint32_t*>(record) = 0;
        return;
      default: return;
    }
  }
};

using P = PixelOpsService;
using Blur = FixedKernelFilter<18021, &P::Blur, PlaneRule::kWithTransparency, true>;
using BlurEdges = FixedKernelFilter<18022, &P::Blur, PlaneRule::kWithTransparency, false>;
using BlurMore = FixedKernelFilter<18023, &P::BlurMore, PlaneRule::kWithTransparency, true>;
using Sharpen = FixedKernelFilter<18080, &P::Sharpen, PlaneRule::kAllPlanes, true>;
using SharpenEdges = FixedKernelFilter<18081, &P::SharpenEdges, PlaneRule::kAllPlanes, true>;
using SharpenMore = FixedKernelFilter<18082, &P::SharpenMore, PlaneRule::kAllPlanes, true>;

}  // namespace

void BlurEntry(int16_t s, FilterRecord* r, intptr_t* d, int16_t* x) { Blur::Entry(s, r, d, x); }
void BlurEdgesEntry(int16_t s, FilterRecord* r, intptr_t* d, int16_t* x) { BlurEdges::Entry(s, r, d, x); }
void BlurMoreEntry(int16_t s, FilterRecord* r, intptr_t* d, int16_t* x) { BlurMore::Entry(s, r, d, x); }
void SharpenEntry(int16_t s, FilterRecord* r, intptr_t* d, int16_t* x) { Sharpen::Entry(s, r, d, x); }
void SharpenEdgesEntry(int16_t s, FilterRecord* r, intptr_t* d, int16_t* x) { SharpenEdges::Entry(s, r, d, x); }
void SharpenMoreEntry(int16_t s, FilterRecord* r, intptr_t* d, int16_t* x) { SharpenMore::Entry(s, r, d, x); }

}  // namespace lm::pixelfx

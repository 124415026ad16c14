// Blur, Blur Edges, Blur More, Sharpen, Sharpen Edges and Sharpen More: one
// fixed 3 x 3 kernel of the host's pixel service on every plane, no
// settings, no dialog.
#include "filter_base.h"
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

// One filter: its PiPL id, About title, kernel, plane rule, whether it
// answers selector 30, and its own progress counters.
template <int32_t kId, int32_t kTitle, Kernel kKernel, PlaneRule kRule, bool kQuery>
struct FixedKernelFilter {
  static constexpr int32_t kPiplId = kId;
  static constexpr int32_t kAboutString = kTitle;
  static constexpr bool kAnswersQuery = kQuery;
  static constexpr PassShape kPass{1, kRule, &KernelBand<kKernel>, nullptr, false};
  static inline Progress progress;

  static int16_t Start(FilterRecord& record) {
    const int16_t status = record.hostProc->RunFilter(&FilterEntryOf<FixedKernelFilter>);
    progress = {0, Area(record.filterRect) * record.planes};
    return status;
  }
};

using P = PixelOpsService;
using Blur = FixedKernelFilter<16000, 18021, &P::Blur, PlaneRule::kWithTransparency, true>;
using BlurEdges = FixedKernelFilter<16005, 18022, &P::Blur, PlaneRule::kWithTransparency, false>;
using BlurMore = FixedKernelFilter<16010, 18023, &P::BlurMore, PlaneRule::kWithTransparency, true>;
using Sharpen = FixedKernelFilter<16300, 18080, &P::Sharpen, PlaneRule::kAllPlanes, true>;
using SharpenMore = FixedKernelFilter<16310, 18082, &P::SharpenMore, PlaneRule::kAllPlanes, true>;
using SharpenEdges = FixedKernelFilter<16320, 18081, &P::SharpenEdges, PlaneRule::kAllPlanes, true>;

const bool kFixedKernelsListed = ListFilter<Blur>() && ListFilter<BlurEdges>() && ListFilter<BlurMore>() &&
                                 ListFilter<Sharpen>() && ListFilter<SharpenMore>() && ListFilter<SharpenEdges>();

}  // namespace
}  // namespace lm::pixelfx

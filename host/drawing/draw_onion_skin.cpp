#include "host/draw_guide_aids.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"

namespace lm::host {
namespace {

// How strongly a neighbouring frame shows through.
constexpr double kOnionSkinAlpha = 0.3;

}  // namespace

void DrawOnionSkin(Host& host, PageRef page, RasterTarget& raster) {
  Documents& docs = host.documents();
  const Page* record = docs.FindPage(page);
  const Document* document = record != nullptr ? docs.FindDocument(record->document) : nullptr;
  if (document == nullptr || document->setup.animation == 0 || document->onionSkin.mode == 0 ||
      document->currentPage != page || record->master != 0)
    return;
  // The frames in their order, and the layers the master pages lend them.
  std::vector<PageRef> frames;
  std::vector<LayerRef> lent;
  for (PageRef ref : document->pages) {
    const Page* frame = docs.FindPage(ref);
    if (frame == nullptr) continue;
    if (frame->master == 0) {
      frames.push_back(ref);
    } else {
      lent.insert(lent.end(), frame->layers.begin(), frame->layers.end());
    }
  }
  const auto at = std::find(frames.begin(), frames.end(), page);
  if (at == frames.end()) return;
  const int64_t index = at - frames.begin(), count = int64_t(frames.size());
  const int64_t first = std::max<int64_t>(0, index - document->onionSkin.before);
  const int64_t last = std::min<int64_t>(count - 1, index + document->onionSkin.after);
  Drawing& drawing = host.drawing();
  RasterTarget* saved = drawing.raster();
  for (int64_t i = first; i <= last; ++i) {
    if (i == index) continue;
    std::unique_ptr<RasterTarget> faint = raster.Twin();
    drawing.SetRaster(faint.get());
    std::vector<LayerRef> own;
    for (LayerRef layer : docs.FindPage(frames[size_t(i)])->layers) {
      const Layer* shown = docs.FindLayer(layer);
      // What prints: the guides and hidden layers of a frame stay out.
      if (std::find(lent.begin(), lent.end(), layer) == lent.end() && shown != nullptr &&
          (!drawing.DrawsForOutput() || (shown->FlagsOn(frames[size_t(i)]) & kLayerPrintable) != 0))
        own.push_back(layer);
    }
    const int32_t drawn = drawing.DrawPageLayers(frames[size_t(i)], own);
    drawing.SetRaster(saved);
    if (drawn == 0) raster.PaintTwin(*faint, kOnionSkinAlpha);
  }
}

}  // namespace lm::host

// The slide path of an import: every old layer becomes the first layer of a
// slide of its own, in order; the layer that the slide settings name as the
// master goes to the master page when the document has one, and is a slide
// like the others otherwise, so that nothing of it is lost. Slides linked to
// the master show its layers.
#include <cstring>

#include "import/document_builder.h"
#include "import/import_state.h"
#include "import/record_converter.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/procs/layout_types.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/tags.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kSlideShowPrefs = FourCC("SlSh");
constexpr PageTransition kSlideTransition{1, {10, 0, 2}, {0, 0}};

void KeepSlideSettings(const SlideSettings& settings) {
  const PrefBlock block = Host().FindPrefBlock(kSlideShowPrefs, 0, 36);
  auto* data = block != 0 ? static_cast<uint8_t*>(Host().GetPrefBlockData(block)) : nullptr;
  if (data == nullptr) return;
  StoreLE16(data + 28, uint16_t(settings.first));
  StoreLE16(data + 30, uint16_t(settings.flags));
  StoreLE16(data + 32, uint16_t(settings.value));
}

}  // namespace

bool ConvertSlides(DocumentReader& reader) {
  PageService& pages = *Services().page;
  SlideSettings settings{};
  int16_t masterLayer = 0;
  const bool found = ReadSlideSettings(reader, kTagPeep, kTagData, 1, Import().slideRecord, &settings, &masterLayer);
  const PageRef first = pages.GetItem(kItemListMasterFirst, 1);
  const PageRef master = first != kNoRef && pages.GetPageFlag(first) != 0 ? first : kNoRef;
  RecordConverter converter(reader);
  int32_t slide = 0;
  for (int32_t i = 1; i <= reader.LayerCount(); ++i) {
    const bool onMaster = i == masterLayer && master != kNoRef;
    PageRef page = master;
    if (!onMaster) {
      ++slide;
      if (slide > pages.GetPageCount()) {
        if (pages.InsertPages(slide - 1, 1, 1, 1, &page) != 0 || page == kNoRef) return false;
      } else {
        page = pages.GetPageByIndex(slide);
      }
    }
    pages.SetCurrentPage(page);
    pages.SetPageTransition(page, &kSlideTransition);
    const bool linked = !onMaster && master != kNoRef;
    int32_t kept = linked ? pages.SetLinkedItem(page, kLinkMaster, 1) : -1;
    // The slide's own layer is taken before the master's layers join it.
    const LayerRef layer = pages.GetLayerByIndex(page, 1);
    if (layer == kNoRef) return false;
    SetLayerFrom(reader, i, page, layer);
    pages.SetCurrentLayer(layer);
    if (converter.ConvertLayerObjects(i) != 0) return false;
    // A slide linked to the master shows the master's layers beneath its own.
    for (int32_t l = 1; kept == 0 && l <= pages.GetLayerCount(master); ++l)
      kept = pages.AttachLinkedLayer(page, l, pages.GetLayerByIndex(master, l));
  }
  if (found) KeepSlideSettings(settings);
  return true;
}

}  // namespace lm::legacydoc

// Document Setup at Finish: the current document takes the kind, page size
// and margins of the settings, then each page its layers, slide transition,
// grid, header and footer and columns. The first host step that fails ends
// the setup; what was done stays.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "doc_setup.h"
#include "sdk/dimension_records.h"
#include "sdk/dimension_unit_styles.h"
#include "sdk/fixed.h"
#include "sdk/procs/documents_types.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::guidedsteps {
namespace {

bool Fits(double points) { return std::isfinite(points) && points > 0 && points < 32767.0; }

int32_t MapPosition(int32_t choice) { return choice == 1 ? -1 : choice == 2 ? 1 : 0; }
int32_t MapFontSize(int32_t choice) {
  constexpr int32_t kSizes[] = {1, 8, 10, 12, 14, 16, 18};
  return choice >= 0 && choice < int32_t(std::size(kSizes)) ? kSizes[choice] : choice;
}
void MapFontName(char* field, int32_t choice) {
  const char* name = choice == 1 ? "Arial" : choice == 2 ? "Courier New" : nullptr;
  if (name == nullptr) return;
  std::memset(field, 0, kHeaderFooterFontSize);
  std::strncpy(field, name, kHeaderFooterFontSize - 1);
}

// Layers after the page's own until it has `wanted`.
bool AddLayers(PageRef page, int32_t wanted) {
  PageService& pages = *Services().page;
  for (int32_t count = pages.GetLayerCount(page); count < wanted; ++count) {
    const LayerRef layer = pages.NewLayer(nullptr);
    if (layer == LayerRef(-1) || pages.AddLayerToPage(page, layer, count + 1) != 0) return false;
  }
  return true;
}

bool AddGrid(PageRef page, const DocumentSetupSettings& s) {
  GuideService& guides = *Services().guide;
  const double spacing = UnitFactor(s.snapUnits) * s.snapGap;
  if (!Fits(spacing)) return false;
  int32_t present = 0;
  ObjectRef grid = 0;
  if (guides.GetGridObject(page, &present, &grid) != 0) return false;
  if (present == 0) {
    const PageGridRecord record{1, 1, 1, DoubleToFixed(spacing), DoubleToFixed(spacing), 1.0, 1.0};
    if (guides.NewPageGrid(page, 1, &record, &grid) != 0) return false;
  } else if (guides.SetGridSpacingH(page, DoubleToFixed(spacing)) != 0 ||
             guides.SetGridSpacingV(page, DoubleToFixed(spacing)) != 0) {
    return false;
  }
  return guides.SetGridActive(page, s.snapOn) == 0;
}

// The page's first column section (made over the page inside its margins
// when it has none) is divided into `columns` equal columns `gap` apart.
bool DivideColumns(PageRef page, int32_t columns, double gap) {
  GuideService& guides = *Services().guide;
  int32_t count = 0;
  if (guides.GetSectionCount(page, &count) != 0) count = 0;
  FixedRect rect{};
  if (count == 0) {
    LayerRef layer = 0;
    if (Services().page->GetPageLayoutRect(page, &rect) != 0 || guides.NewSectionLayer(page, 0, &layer) != 0)
      return false;
    int32_t index = 0;
    if (guides.AddSection(page, &rect, &index) != 0) return false;
  } else if (guides.GetSectionRect(page, 1, &rect) != 0) {
    return false;
  }
  const double width = FixedToDouble(rect.right - rect.left);
  const double column = (width - (columns - 1) * gap) / columns;
  if (!(column > 0)) return true;
  int32_t existing = 0;
  guides.GetColumnCount(page, 1, &existing);
  for (int32_t c = existing; c >= 1; --c)
    if (guides.DeleteColumn(page, 1, c) != 0) return false;
  for (int32_t c = 0; c < columns; ++c) {
    const double start = c * (column + gap);
    int32_t added = 0;
    if (guides.AddColumn(page, 1, DoubleToFixed(start), DoubleToFixed(start + column), &added) != 0) return false;
  }
  return guides.CommitSectionColumns(page, 1, 0) == 0;
}

// The unit a drawing scale is shown in, by the measurements answer, and the
// unit style the dimension tools take with it.
struct ScaleUnit {
  const char* text;
  int32_t denominator;
  uint16_t unitStyle;
};
ScaleUnit ScaleUnitOf(int32_t measurements) {
  switch (measurements) {
    case 2: return {"ft", 1, 6};
    case 3: return {"'", 1, 6};
    case 4: return {"'", 1, 3};
    case 5: return {"in", 12, 3};
    case 6: return {"in", 12, 6};
    case 7: return {"''", 12, 3};
    case 8: return {"''", 12, 6};
    default: return {"ft", 1, 3};
  }
}

// Each dimension format of the calipers tool takes the style; nothing when
// that module is not loaded.
void SetDimensionUnitStyle(uint16_t style) {
  const int16_t tool = Host().FindToolByCode(kDimensionOwner);
  auto* block = tool < 0 ? nullptr : static_cast<std::byte*>(Host().GetToolDataBlock(tool));
  if (block == nullptr) return;
  DimUnitStyles styles{};
  std::fill(std::begin(styles.byFamily), std::end(styles.byFamily), style);
  std::memcpy(block + kDimUnitStylesOffset, &styles, sizeof styles);
}

// The document's drawing scale: `scale` units of the measurements to one.
bool SetDrawingScale(const DocumentSetupSettings& s) {
  if (!Fits(s.drawingScale)) return false;
  const ScaleUnit unit = ScaleUnitOf(s.measurements);
  DrawingScale scale{};
  std::strncpy(scale.name, unit.text, sizeof scale.name - 1);
  scale.scaleA = DoubleToFixed(s.drawingScale);
  scale.scaleB = IntToFixed(unit.denominator);
  SetDimensionUnitStyle(unit.unitStyle);
  // Added beside the document's other scales, and measured in from now on.
  DocumentService& document = *Services().document;
  int32_t index = 0;
  if (document.RegisterScaleUnit(IntToFixed(72), &scale, &index) == 0) document.SelectScaleUnit(index);
  return true;
}

}  // namespace

int32_t FinishDocSetup(DocumentSetupSettings& s) {
  DocumentService& document = *Services().document;
  PageService& pages = *Services().page;
  const int32_t kind = s.kind == 5 ? 3 : s.kind;
  if (kind != 1 && kind != 2 && kind != 3) return 0;

  const double margin = UnitFactor(s.marginUnits) * s.marginSize;
  const double gap = UnitFactor(s.columnSpaceUnits) * s.columnSpace;
  if (!Fits(margin) && margin != 0) return 0;
  for (int32_t& side : s.margins) side = DoubleToFixed(margin);

  if (s.pageSource == 2) {
    s.pageWidth = kDefaultPageWidth;
    s.pageHeight = kDefaultPageHeight;
  } else {
    const double width = UnitFactor(s.pageUnits) * s.width;
    const double height = UnitFactor(s.pageUnits) * s.height;
    if (!Fits(width) || !Fits(height)) return 0;
    s.pageWidth = DoubleToFixed(width);
    s.pageHeight = DoubleToFixed(height);
  }

  DocumentSetup setup{};
  if (document.GetDocumentSetup(&setup) != 0) return 0;
  setup.layoutType = kind;
  setup.animation = s.kind == 5 ? 1 : 0;  // an animation is a document of slides
  setup.pageWidth = s.pageWidth;
  setup.pageHeight = s.pageHeight;
  setup.facingPages = 0;
  if (document.SetDocumentSetup(&setup) != 0 || document.SetPageSize(s.pageWidth, s.pageHeight) != 0) return 0;
  if (kind == 2) {
    const FixedRect margins{s.margins[0], s.margins[1], s.margins[2], s.margins[3]};
    if (document.SetMargins(&margins) != 0) return 0;
  }

  if (kind == 1 && s.drawingScaleOn != 0 && !SetDrawingScale(s)) return 0;

  int32_t pageCount = kind == 3 ? s.slideCount : s.pageCount;
  HeaderFooterRecord& hf = s.headerFooter;
  if (kind == 2) {
    hf.headerPosition = MapPosition(hf.headerPosition);
    hf.footerPosition = MapPosition(hf.footerPosition);
    hf.headerFontSize = MapFontSize(hf.headerFontSize);
    hf.footerFontSize = MapFontSize(hf.footerFontSize);
    MapFontName(hf.headerFontName, s.headerFont);
    MapFontName(hf.footerFontName, s.footerFont);
  }
  const bool headerNumber = hf.headerPageNumber != 0;
  const bool footerNumber = hf.footerPageNumber != 0;
  const int16_t headerTool = Host().FindToolByCode(kHeaderToolCode);

  for (int32_t p = 1; p <= pageCount; ++p) {
    if (p > pages.GetPageCount()) {
      if (kind == 1) break;
      if (pages.InsertPages(p - 1, 1, 1, 1, nullptr) != 0) return 0;
    }
    const PageRef page = pages.GetPageByIndex(p);
    if (pages.GoToPage(page) != 0) return 0;
    if (kind == 3) {
      const PageTransition transition{s.transitionsOn != 0 ? s.transitionStyle : 0, {10, 0, 1}, {0, 0}};
      if (pages.SetPageTransition(page, &transition) != 0) return 0;
    }
    if ((kind == 1 || kind == 3) && !AddLayers(page, s.layerCount)) return 0;
    if (kind == 1 && s.snapOn != 0 && !AddGrid(page, s)) return 0;
    if (kind == 2) {
      if (headerNumber) hf.headerPageNumber = uint8_t(std::min(p, 255));
      if (footerNumber) hf.footerPageNumber = uint8_t(std::min(p, 255));
      if (headerTool >= 0) Host().SendToolMessage(headerTool, 0, TM_SET_HEADER_FOOTER, &hf);
      if (s.columnCount > 1 && !DivideColumns(page, s.columnCount, gap)) return 0;
    }
  }
  if (kind == 2) {
    // Back on the first page, on its first layer of its own that is no guide layer.
    const PageRef first = pages.GetPageByIndex(1);
    if (pages.GoToPage(first) != 0) return 0;
    for (int32_t i = 1; i <= pages.GetLayerCount(first); ++i) {
      const LayerRef layer = pages.GetLayerByIndex(first, i);
      if (pages.IsLayerShared(layer) == 0 && pages.IsLayerSpecial(layer) == 0) {
        pages.SetCurrentLayer(layer);
        break;
      }
    }
    if (s.facingPages == 2 && document.SetFacingPages(2) != 0) return 0;
  }
  if (kind == 3 && pages.GetPageCount() > 1 && pages.GoToPage(pages.GetItem(1, 1)) != 0) return 0;
  Host().BroadcastMessage(TM_NOTIFY_DOCUMENT_SETUP, nullptr);
  document.RefreshAllViews();
  return 1;
}

}  // namespace lm::guidedsteps

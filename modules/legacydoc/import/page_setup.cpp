#include "import/page_setup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "import/document_builder.h"
#include "import/import_state.h"
#include "sdk/byte_order.h"
#include "sdk/document_settings.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/page_map.h"

namespace lm::legacydoc {
namespace {

// Where the document record keeps what the settings take.
constexpr int kRecordCurrentSetup = 1126;
constexpr int kRecordUnitText = 1150;  // the current setup's trailing bytes
constexpr int kRecordGridFlags = 1358;
constexpr int kRecordSetupIndex = 1360;
constexpr int kRecordSetups = 1362;
constexpr int kRecordUnitName = 1626;
constexpr int kRecordGuidesA = 1766;
constexpr int kRecordGuidesB = 1894;
constexpr int kRecordSetting2038 = 2038;
constexpr int kRecordAngleMode = 2098;

int16_t Short(const uint8_t* record, int at) { return int16_t(LoadLE16(record + at)); }

// A damaged real reads as 0, which the rules below replace by their defaults.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

PageSetupRecord SetupAt(const uint8_t* bytes) {
  PageSetupRecord setup{};
  for (int i = 0; i < 4; ++i) setup.rect[i] = int16_t(LoadLE16(bytes + 2 * i));
  for (int i = 0; i < 4; ++i) setup.values[i] = Fixed(LoadLE32(bytes + 8 + 4 * i));
  std::memcpy(setup.extra, bytes + 24, sizeof setup.extra);
  return setup;
}

void SetExtent(DocumentReader& reader, const FixedRect& page) {
  const uint8_t* record = reader.Record();
  Fixed width = 0, height = 0;
  if (reader.IsWindows()) {
    width = Fixed(LoadLE32(record + 2048));
    height = Fixed(LoadLE32(record + 2052));
  } else {
    int32_t h = Short(record, 148);
    int32_t w = Short(record, 146);
    if (h == 700 && w == 500) {
      h = 730;
      w = 552;
    }
    width = w << 16;
    height = h << 16;
  }
  if (width > 0 && height > 0) {
    const FixedRect extent{page.top, page.left, page.top + height, page.left + width};
    Services().document->SetDocumentExtent(&extent);
    // A file that lists its pages was written from a document whose
    // current page had the stored size: the pages take it again, or a
    // wider page would be cut at its right edge. Other files keep their
    // size as the extent alone, their drawings laid out on the default page.
    if (!ReadPageMap(reader).empty()) Services().document->SetPageSize(width, height);
  }
}

// The document record's rulers, grid values, guide list and page setups.
void FillSettings(DocumentReader& reader, DocumentSettings& s) {
  const uint8_t* record = reader.Record();
  const PageSetupRecord current = SetupAt(record + kRecordCurrentSetup);
  s.gridSpacing = Finite(reader.GridSpacing());
  s.gridFactor = Finite(DecodeExtendedReal(record + 86));
  s.gridSnap = Finite(reader.GridSnap());
  s.rulerUnitLength = current.values[1];
  s.gridSetting = record[22];
  s.setting23 = record[23];
  s.setting25 = 1;
  s.setting30 = Short(record, 30);
  if (s.gridFactor == 0) s.gridFactor = 0.5;
  s.gridFlags = Short(record, kRecordGridFlags);
  const Fixed scale = Import().scale75 ? Host().FixedDiv(72 << 16, 75 << 16) : kFixedOne;
  for (int i = 0; i < 32; ++i) {
    s.guides[i] = Host().FixedMul(Fixed(LoadLE32(record + kRecordGuidesA + 4 * i)), scale);
    s.guides[32 + i] = Host().FixedMul(Fixed(LoadLE32(record + kRecordGuidesB + 4 * i)), scale);
  }
  s.guidesFlagB = s.guidesFlagA;
  s.angleMode = Short(record, kRecordAngleMode);
  std::memset(s.unitName, 0, sizeof s.unitName);
  std::memcpy(s.unitName, record + kRecordUnitName + 1, std::min<size_t>(record[kRecordUnitName], 19));
  s.gridSpacing = FixedToDouble(s.rulerUnitLength) * s.gridFactor;
  if (s.gridSnap != 0) s.gridSnap = s.gridSpacing;

  s.currentPageSetup = current;
  for (int i = 0; i < kPageSetupCount; ++i) s.pageSetups[i] = SetupAt(record + kRecordSetups + 44 * i);
  // An index the six setups do not have picks the first.
  const int16_t index = Short(record, kRecordSetupIndex);
  s.pageSetupIndex = index >= 0 && index < kPageSetupCount ? index : 0;
  s.setting24 = record[24];
  std::memcpy(s.unitText, record + kRecordUnitText, 19);
  if (s.unitText[0] >= 20) {
    s.unitText[0] = 1;
    s.unitText[1] = ' ';
    s.unitText[2] = 0;
  }
  s.unitText[19] = 0;
  s.setting2038 = Short(record, kRecordSetting2038);
}

void AddDrawingScales(DocumentReader& reader, const FixedRect& page) {
  const bool windows = reader.IsWindows();
  const uint32_t size = windows ? 52 : 26;
  const auto* bytes = static_cast<const uint8_t*>(reader.Scales().GetPtr());
  const uint32_t total = uint32_t(reader.Scales().GetSize());
  if (bytes == nullptr || total < size) return;
  for (uint32_t at = 0; at + size <= total; at += size) {
    const uint8_t* r = bytes + at;
    DrawingScale scale{};
    const uint8_t* name = r + (windows ? 32 : 6);
    std::memcpy(scale.name, name + 1, std::min<size_t>(name[0], 19));
    if (windows) {
      scale.scaleA = Fixed(LoadLE32(r + 8));
      scale.scaleB = Fixed(LoadLE32(r + 12));
      scale.originH = Fixed(LoadLE32(r + 4));
      scale.originV = Fixed(LoadLE32(r + 0));
    } else {
      scale.scaleA = scale.scaleB = MacintoshScale(int16_t(LoadBE16(r + 4)));
      scale.originH = page.left;
      scale.originV = page.top;
    }
    Host().AddDrawingScale(&scale);
  }
  Host().EndDrawingScales();
}

// The page's guides from the list and its grid from the grid values; false
// at the first call that fails.
bool GuidesAndGridOf(PageRef page, const DocumentSettings& s) {
  GuideService& guides = *Services().guide;
  PageService& pages = *Services().page;
  int32_t present = 0;
  ObjectRef made = kNoObject;
  int32_t index = 0;
  if (guides.HasPageGuides(page, &present, 1) == 0 && present == 0) {
    pages.SetCurrentPage(page);
    if (guides.CreatePageGuides(page, 0, &made) != 0) return false;
  }
  // Each half of the list ends at its first 0.
  for (const auto& [first, orientation] : {std::pair{0, kGuideVertical}, std::pair{32, kGuideHorizontal}}) {
    for (int i = first; i < first + 32 && s.guides[i] != 0; ++i)
      if (guides.AddGuide(page, orientation, s.guides[i], &index) != 0) return false;
  }
  if (guides.SetGuidesFlagA(page, s.guidesFlagA) != 0 || guides.SetGuidesFlagB(page, s.guidesFlagB) != 0) return false;

  const Fixed spacing = DoubleToFixed(s.gridSpacing / (2 * s.gridFactor));
  if (guides.HasPageGrid(page, &present, 1) == 0 && present == 0) {
    pages.SetCurrentPage(page);
    if (guides.CreatePageGrid(page, 0, 0, &made) != 0) return false;
  }
  return guides.SetGridSpacingH(page, spacing) == 0 && guides.SetGridSpacingV(page, spacing) == 0 &&
         guides.SetGridDivisionsH(page, 2 * s.gridFactor) == 0 &&
         guides.SetGridDivisionsV(page, 2 * s.gridFactor) == 0 &&
         guides.SetGridActive(page, s.gridSnap != 0 ? 1 : 0) == 0 &&
         guides.SetGridShown(page, (s.gridFlags & 2) != 0 ? 1 : 0) == 0 &&
         guides.SetGridSnap(page, (s.gridFlags & 1) != 0 ? 1 : 0) == 0 && guides.SetGridKind(page, s.gridSetting) == 0;
}

}  // namespace

void ApplyDocumentSetup(DocumentReader& reader) {
  PageService& pages = *Services().page;
  DocumentService& documents = *Services().document;
  FixedRect page{};
  pages.GetPageRect(pages.GetCurrentPage(), &page);
  SetExtent(reader, page);
  DocumentSettings settings{};
  documents.GetDocumentSettings(&settings);
  FillSettings(reader, settings);
  documents.SetDocumentSettings(&settings);
  Host().ApplyPageSetup(&settings.currentPageSetup, 1);
  Host().BroadcastMessage(TM_NOTIFY_DOCUMENT_SETUP, nullptr);
  AddDrawingScales(reader, page);
}

void ApplyGuidesAndGrids() {
  DocumentService& documents = *Services().document;
  PageService& pages = *Services().page;
  DocumentSettings settings{};
  if (documents.GetDocumentSettings(&settings) != 0) return;
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) GuidesAndGridOf(pages.GetPageByIndex(p), settings);
  std::fill(std::begin(settings.guides), std::end(settings.guides), 0);
  documents.SetDocumentSettings(&settings);
}

}  // namespace lm::legacydoc

// The metafile of a run: its descriptor, header items and colour table
// around the pages the gate draws.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "checks.h"
#include "export_ids.h"
#include "exportkit/document_properties.h"
#include "fills.h"
#include "framework.h"
#include "insofilt.h"
#include "kit_interface.h"
#include "options.h"
#include "platform/clock.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shape_gate.h"
#include "shell/listed_layers.h"
#include "shell/module_globals.h"
#include "text_output.h"

namespace lm::exporter {

RGBColor16* gLMColorTable = nullptr;
int32_t gLMNumColors = 0;

using namespace filterkit;
using exportkit::GetDocumentProperty;

namespace {

constexpr int32_t kMaxColours = 256;
constexpr uint32_t kSeparationCode = 0x73657070;  // 'sepp'
constexpr const char* kCreatorVersion = "8.0.3";
constexpr int32_t kCreatorBuild = 591;

enum HeaderItem : int16_t {
  kHeaderVersion = 255,
  kHeaderPreview = 256,
  kHeaderCreator = 258,
  kHeaderAuthor = 259,
  kHeaderCompany = 260,
  kHeaderDate = 261,
  kHeaderTitle = 262,
};

KitColour White() { return DirectColour(255, 255, 255); }
// White in the form of the colour selection mode in force (entry 0 of an
// indexed table).
KitColour WhiteInMode() {
  switch (gColorMode) {
    case kColourModeIndexed: return IndexColour(0);
    case kColourModeDirect: return White();
    case kColourModeByModel: return ModelColour(kModelRgb, 255, 255, 255);
    default: return KitColour{};
  }
}
KitColour Black() { return DirectColour(0, 0, 0); }

bool KitFailed(KitInterface* kit) {
  int16_t code = 0;
  return CheckKitError(kit, &code) != 0;
}

void FreeColourTable(void*& block) {
  if (block != nullptr) Host().FreeMemBlock(block);
  block = nullptr;
  gLMColorTable = nullptr;
  gLMNumColors = 0;
}

// The document's extent in whole points.
void GetDocumentSize(int16_t* width, int16_t* height) {
  FixedRect extent{};
  Services().document->GetDocumentExtent(&extent);
  *width = RoundCoordinate(extent.right - extent.left);
  *height = RoundCoordinate(extent.bottom - extent.top);
  EXPORT_CHECK(*width > 0, "*docWidth > 0");
  EXPORT_CHECK(*height > 0, "*docHeight > 0");
}

}  // namespace

void WriteNumberItem(KitInterface* kit, int16_t item, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WriteTextItem(kit, item, text);
}

void WriteTextItem(KitInterface* kit, int16_t item, const char* text) {
  kit->table->CHeaderItem(kit->handle, item, int16_t(std::strlen(text) + 1), text);
}

const char* FileNamePart(const char* path) {
  // The platform's separator counts as well as the host's own.
  const char* part = path;
  for (const char* at = path; *at != '\0'; ++at)
    if ((*at == '\\' || *at == '/') && at[1] != '\0') part = at + 1;
  return part;
}

const char* TitleFromPath(const char* path) {
  if (std::strlen(path) >= 256) return nullptr;
  const char* slash = std::strrchr(path, '/');
  const char* colon = std::strrchr(path, ':');
  const char* last = slash > colon ? slash : colon;
  return last != nullptr ? last + 1 : nullptr;
}

std::string CreationDateText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  const int year = local.tm_year > 99 ? local.tm_year - 100 : local.tm_year;
  char text[64];  // room for any int the fields could hold
  std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d ", local.tm_mday, local.tm_mon + 1, year, local.tm_hour,
                local.tm_min);
  return text;
}

// An Illustrator file has one page: it is the current page, where the other
// formats hold every page in turn.
bool CExInsoFilt::WritesOnePage() const {
  return fileRecord != nullptr && int32_t(fileRecord->formatRow) == kFormatIllustrator;
}

int32_t CExInsoFilt::CountExportObjects() {
  PageService* pages = Services().page;
  switch (fileRecord != nullptr ? fileRecord->kind : 0) {
    case kFileExportOrdinary: {
      int32_t total = 0;
      const bool one = WritesOnePage();
      for (int32_t p = 1; p <= (one ? 1 : pages->GetPageCount()); ++p) {
        const PageRef page = one ? pages->GetCurrentPage() : pages->GetPageByIndex(p);
        for (int32_t l = 1; l <= pages->GetLayerCount(page); ++l) {
          const LayerRef layer = pages->GetLayerByIndex(page, l);
          if (pages->GetLayerVisible(page, layer) != 0 && pages->IsLayerRestricted(layer) == 0 &&
              pages->IsLayerSpecial(layer) == 0)
            total += pages->GetObjectCount(layer);
        }
      }
      return total;
    }
    case kFileExportSelection: return Services().selection->GetSelectionCount();
    case kFileExportObjectList: {
      int32_t total = 0;
      for (LayerRef layer : ListedExportLayers(fileRecord->dataBlock))
        if (pages->IsLayerRestricted(layer) == 0 && pages->IsLayerSpecial(layer) == 0)
          total += pages->GetObjectCount(layer);
      return total;
    }
    default: return 0;
  }
}

bool CExInsoFilt::BuildColourTable() {
  MemBlock palette = nullptr;
  int32_t count = Host().GetDocumentColors(&palette);
  if (count <= 0 || palette == nullptr) {
    if (palette != nullptr) Host().FreeMemBlock(palette);
    return false;
  }
  if (count > kMaxColours) count = kMaxColours;
  colorTableH = Host().AllocMemBlock(kMaxColours * sizeof(RGBColor16), 2);
  if (colorTableH == nullptr) {
    Host().FreeMemBlock(palette);
    return false;
  }
  std::memset(colorTableH, 0, kMaxColours * sizeof(RGBColor16));
  gLMColorTable = static_cast<RGBColor16*>(colorTableH);
  const auto* records = static_cast<const ColorRecord*>(palette);
  RGBColor16 probe{};
  Host().GetColorRGB(&records[0], &probe);
  EXPORT_CHECK(probe.red == 0xFFFF, "tempRGB.red == 0xFFFF");
  EXPORT_CHECK(probe.green == 0xFFFF, "tempRGB.green == 0xFFFF");
  EXPORT_CHECK(probe.blue == 0xFFFF, "tempRGB.blue == 0xFFFF");
  if (count > 1) {
    Host().GetColorRGB(&records[1], &probe);
    EXPORT_CHECK(probe.red == 0x0000, "tempRGB.red == 0x0000");
    EXPORT_CHECK(probe.green == 0x0000, "tempRGB.green == 0x0000");
    EXPORT_CHECK(probe.blue == 0x0000, "tempRGB.blue == 0x0000");
  }
  int32_t written = 0;
  for (int32_t i = 0; i < count; ++i)
    if (records[i].model != kSeparationCode) Host().GetColorRGB(&records[i], &gLMColorTable[written++]);
  gLMNumColors = written;
  Host().FreeMemBlock(palette);
  return true;
}

uint16_t CExInsoFilt::InquireColourMode() {
  const int16_t request[2] = {2, 2};
  uint16_t mode = 0;
  KitTable().CInquireColourMode(KitHandle(), request, 0, &mode);
  return mode;
}

int32_t CExInsoFilt::WriteDocument(uintptr_t setup, const char* path, platform::HMODULE driver,
                                   const FilterInfo* info) {
  // Nothing reached the output: a defined failure of its own.
  int32_t result = kNotWrittenResult;
  do {
    if (path == nullptr || path[0] == '\0') break;
    objectTotal = int16_t(CountExportObjects() + 10);
    objectsDone = 0;
    gKitInterface = OpenKitInterface(driver);
    KitInterface* kit = gKitInterface;
    if (kit == nullptr) break;
    if (kit->table == nullptr) {
      CloseKitInterface(kit);
      gKitInterface = nullptr;
      break;
    }
    const ExportTable& t = *kit->table;
    const DrawingHandle h = kit->handle;
    t.CInitOutput(h, "", "", "");
    if (const int16_t status = t.COpenOutput(h, path, "", 0, SetupHandle(setup), info); status != 0) {
      result = status;
    } else {
      do {
        t.CBeginMetafile(h, path);
        if (KitFailed(kit)) break;
        t.CDeviceCoordinateType(h, 0);
        t.CIntegerPrecision(h, 16);
        t.CIndexPrecision(h, 16);
        const int16_t elements[2] = {int16_t(0xFF), 1};
        t.CElementList(h, 1, elements);
        char description[257] = {};
        std::snprintf(description, sizeof description, "%s", ToolString().FromResource(kStringDescription).Text());
        t.CMetafileDescription(h, description);
        if (int32_t(fileRecord->formatRow) == kFormatIllustrator) WriteHeaderItems(kit, path);
        t.CColourPrecision(h, 8);
        t.CColourIndexPrecision(h, 16);
        t.CRealPrecision(h, 0, 12, 52);
        const KitColour white = White(), black = Black();
        t.CColourValueExtent(h, &white, &black);
        t.CEntry65(h, 1);
        do {
          t.CBeginPicture(h, FileNamePart(path));
          if (KitFailed(kit)) break;
          gColorMode = InquireColourMode();
          SetColourSelectionMode(int16_t(gColorMode));
          t.CScalingMode(h, 1, 0.352777777);
          int16_t width = 0, height = 0;
          GetDocumentSize(&width, &height);
          const KitPoint extent[2] = {MakePoint(0, height), MakePoint(width, 0)};
          t.CDeviceExtent(h, extent);
          const KitPoint whole[2] = {MakePoint(0, 0), MakePoint(32767, 32767)};
          t.CEntry309(h, whole);
          const KitColour background = WhiteInMode();
          t.CBackgroundColour(h, &background);
          t.CBeginPictureBody(h);
          if (!KitFailed(kit) && WriteColourTable(kit)) WritePages(kit);
          t.CEndPicture(h);
        } while (false);
        ProgressSet(80);
        t.CEndMetafile(h);
      } while (false);
      ProgressSet(90);
      result = t.CCloseOutput(h);
    }
    ProgressSet(95);
    CloseKitInterface(kit);
    gKitInterface = nullptr;
  } while (false);
  ProgressSet(100);
  FreeColourTable(colorTableH);
  return result;
}

void CExInsoFilt::WriteHeaderItems(KitInterface* kit, const char* path) {
  WriteNumberItem(kit, kHeaderVersion, options.version);
  WriteNumberItem(kit, kHeaderPreview, options.preview);
  char creator[64];
  std::snprintf(creator, sizeof creator, "%s b%d", kCreatorVersion, kCreatorBuild);
  WriteTextItem(kit, kHeaderCreator, creator);
  if (const char* author = GetDocumentProperty(3); author != nullptr && author[0] != '\0')
    WriteTextItem(kit, kHeaderAuthor, author);
  if (const char* company = GetDocumentProperty(4); company != nullptr && company[0] != '\0')
    WriteTextItem(kit, kHeaderCompany, company);
  if (const char* title = GetDocumentProperty(1); title != nullptr && title[0] != '\0') {
    WriteTextItem(kit, kHeaderTitle, title);
  } else if (const char* name = TitleFromPath(path)) {
    WriteTextItem(kit, kHeaderTitle, name);
  }
  WriteTextItem(kit, kHeaderDate, CreationDateText(platform::time(nullptr)).c_str());
}

bool CExInsoFilt::WriteColourTable(KitInterface* kit) {
  const ExportTable& t = *kit->table;
  if (gColorMode == kColourModeIndexed) {
    if (!BuildColourTable()) return false;
    void* entries = Host().AllocMemBlock(uint32_t(12 * gLMNumColors), 2);
    if (entries == nullptr) return false;
    auto* cells = static_cast<uint8_t*>(entries);
    std::memset(cells, 0, size_t(12) * size_t(gLMNumColors));
    for (int32_t i = 0; i < gLMNumColors; ++i) {
      StoreLE32(cells + 12 * i, gLMColorTable[i].red >> 8);
      StoreLE32(cells + 12 * i + 4, gLMColorTable[i].green >> 8);
      StoreLE32(cells + 12 * i + 8, gLMColorTable[i].blue >> 8);
    }
    t.CColourTable(kit->handle, 0, int16_t(gLMNumColors), cells);
    Host().FreeMemBlock(entries);
  } else if (gColorMode == kColourModeDirect || gColorMode == 2) {
    uint8_t cells[24] = {};
    for (int i = 0; i < 3; ++i) StoreLE32(cells + 4 * i, 255);
    t.CColourTable(kit->handle, 0, 2, cells);
  }
  return true;
}

void CExInsoFilt::WritePages(KitInterface* kit) {
  ClearFontNameCache();
  ClearTextureTiles();
  if (options.selectionOnly == 0 && options.objectList == 0 && WritesOnePage()) {
    pageCount = pageNumber = 1;
    ShapeGate::SelectPage(0);
    ForgetTexturePattern();
    ShapeGate::ExportPage();
    if (KitFailed(kit)) return;
  } else if (options.selectionOnly == 0 && options.objectList == 0) {
    pageCount = ShapeGate::GetPageCount();
    for (pageNumber = 1; pageNumber <= pageCount; ++pageNumber) {
      ShapeGate::SelectPage(pageNumber);
      ForgetTexturePattern();
      ShapeGate::ExportPage();
      if (KitFailed(kit)) return;
    }
  } else {
    pageCount = 0;
    ShapeGate::SelectPage(0);
    ShapeGate::ExportPage();
  }
  kit->table->CEndLayer(kit->handle);
}

}  // namespace lm::exporter

#include "export/export_sections.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "export/export_walk.h"
#include "import/embedded_macros.h"
#include "objects/arrowheads.h"
#include "objects/patterns.h"
#include "sdk/byte_order.h"
#include "sdk/font_records.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/page_map.h"

namespace lm::legacydoc {
namespace {

constexpr int16_t kDefaultDashes[6][7] = {{2, 10, 10},      {2, 10, 4},       {2, 20, 6},
                                          {4, 20, 4, 6, 4}, {4, 24, 8, 8, 8}, {6, 24, 4, 6, 4, 6, 4}};

bool Fill(CStorage& storage, const void* bytes, uint32_t size) {
  if (storage.SetSize(int32_t(size)) != kStatusOk) return false;
  if (size > 0) std::memcpy(storage.GetPtr(), bytes, size);
  return true;
}

// The nine records of the 486-byte block and the default dash set.
void FixedBlocks(uint8_t* block486, uint8_t* block350) {
  std::memset(block486, 0, 486);
  for (int i = 0; i < 9; ++i) StoreLE16(block486 + 54 * i + 20, 0xFFFF);
  std::memset(block350, 0, 350);
  for (int i = 0; i < 6; ++i) {
    uint8_t* dash = block350 + 2 + 58 * i;
    StoreLE16(dash, uint16_t(kDefaultDashes[i][0]));
    for (int j = 0; j < kDefaultDashes[i][0]; ++j)
      StoreLE32(dash + 2 + 4 * j, uint32_t(kDefaultDashes[i][j + 1]) << 16);
  }
}

void Put16(uint8_t* record, int at, int32_t value) { StoreLE16(record + at, uint16_t(value)); }
void Put32(uint8_t* record, int at, uint32_t value) { StoreLE32(record + at, value); }

// The six default arrowheads (34 bytes each) with their flag words.
void DefaultArrowheads(uint8_t* at) {
  const uint16_t flags[6] = {1, 2, 3, 0x100, 0x101, 0x102};
  for (int i = 0; i < 6; ++i) {
    ArrowheadParams standard;
    standard.flags = flags[i];
    EncodeArrowhead(standard, at + kStoredArrowheadSize * size_t(i));
  }
}

void PutSetup(uint8_t* at, const PageSetupRecord& setup) {
  for (int i = 0; i < 4; ++i) StoreLE16(at + 2 * i, uint16_t(setup.rect[i]));
  for (int i = 0; i < 4; ++i) StoreLE32(at + 8 + 4 * i, uint32_t(setup.values[i]));
  std::memcpy(at + 24, setup.extra, sizeof setup.extra);
}

// The host's font list as 132-byte font entries: the font's number, its
// flags and its name as a length-prefixed text.
std::vector<uint8_t> FontEntries() {
  int16_t count = 0;
  const uint8_t* list = Host().GetFontList(&count);
  std::vector<uint8_t> entries;
  for (int16_t i = 0; list != nullptr && i < count; ++i) {
    FontListEntry font{};
    std::memcpy(&font, list + kFontListHeaderSize + sizeof font * size_t(i), sizeof font);
    uint8_t entry[kFontEntrySize] = {};
    StoreLE16(entry, uint16_t(font.fontNumber));
    StoreLE16(entry + 2, (font.faceFlags & 1) != 0 ? 0x8000 : 0);
    const size_t length = strnlen(font.name, sizeof font.name);
    entry[4] = uint8_t(length);
    std::memcpy(entry + 5, font.name, length);
    entries.insert(entries.end(), entry, entry + sizeof entry);
  }
  return entries;
}

void DocumentRecordDefaults(DocumentReader& reader, ExportWalk& walk, const FixedRect& page) {
  uint8_t* r = reader.MutableRecord();
  DocumentSettings settings{};
  Services().document->GetDocumentSettings(&settings);
  Put32(r, 0, uint32_t(reader.Segments().Count()));
  Put32(r, 4, uint32_t(settings.rulerUnitLength));
  EncodeExtendedReal(9.0, r + 8);
  r[24] = settings.setting24;
  r[25] = settings.setting25;
  r[26] = r[27] = 1;
  const int16_t columns[10] = {32, 64, 96, 128, 192, 320, 384, 448, 576, 640};
  for (int i = 0; i < 10; ++i) Put16(r, 32 + 2 * i, columns[i]);
  Put16(r, 72, 1);
  // Of the host's ruler words only the subdivisions are kept here; the
  // others are written as 0.
  Put16(r, 82, settings.rulerSubdivisions);
  EncodeExtendedReal(0.125, r + 86);
  Put16(r, 96, 7);
  for (int at : {98, 100, 102, 104}) Put16(r, at, 1);
  Put16(r, 108, -8);
  Put16(r, 112, kStoredPatternCount);
  for (int at : {136, 138, 140}) Put16(r, at, -1);
  // The top group: the document's macros, else the guide-layer record.
  Put16(r, kMacroGroupAt, walk.macroGroup() != 0 ? walk.macroGroup() : 2);
  const int32_t width = (page.right - page.left) >> 16, height = (page.bottom - page.top) >> 16;
  Put16(r, 146, width);
  Put16(r, 148, height);
  Put16(r, 152, -1);
  Put16(r, 156, 20);
  for (int at : {158, 160, 162, 164, 166}) Put16(r, at, 1);
  Put16(r, 168, 8);
  Put16(r, 170, walk.recordCount());
  Put16(r, 172, walk.recordCount());
  Put16(r, 178, 1);
  Put16(r, 180, 29);
  Put16(r, 182, 1);
  Put16(r, 184, -1);
  Put16(r, 188, 12);
  Put16(r, 190, 14);
  Put16(r, 194, 1);
  Put16(r, 200, -1);
  Put16(r, 202, 1);
  // The current layer, counted from 0, and a copy of its record.
  PageService& pages = *Services().page;
  const PageRef current = pages.GetCurrentPage();
  int32_t layer = 1;
  for (int32_t l = 1; l <= pages.GetLayerCount(current); ++l)
    if (pages.GetLayerByIndex(current, l) == pages.GetCurrentLayer()) layer = l;
  Put16(r, 206, layer - 1);
  Put16(r, 208, walk.layerCount());
  if (const auto* record = static_cast<const uint8_t*>(reader.Layers().GetPtr(layer))) {
    std::memcpy(r + 976, record, 40);
    std::memcpy(r + 1016, record + 40, 2);
  }
  Put16(r, 1018, 1);
  Put16(r, 1022, 12);
  Put32(r, 1030, 1 << 16);
  Put32(r, 1044, 1 << 16);
  Put16(r, 1096, -50);
  Put16(r, 1098, 16);
  Put16(r, 1100, 26);
  PutSetup(r + 1126, settings.currentPageSetup);
  Put16(r, 1176, 1);
  DefaultArrowheads(r + 1178);
  Put16(r, 1358, 3);
  Put16(r, 1360, settings.pageSetupIndex);
  for (int i = 0; i < kPageSetupCount; ++i) PutSetup(r + 1362 + 44 * i, settings.pageSetups[i]);
  for (int at : {2022, 2026, 2028}) Put16(r, at, 1);
  Put32(r, 2030, 0xA000);
  Put32(r, 2034, 0xA000);
  Put16(r, 2038, 100);
  // How the hatch records measure their angles.
  Put16(r, 2098, settings.angleMode);
  Put16(r, 2040, 1);
  Put16(r, 2042, 2);
  Put16(r, 2044, 1);
  Put32(r, 2048, uint32_t(page.right - page.left));
  Put32(r, 2052, uint32_t(page.bottom - page.top));
  Put32(r, 2056, 0x2600000);
  Put32(r, 2060, 0x3180000);
  Put16(r, 2064, 512);
  Put16(r, 2066, 960);
  Put16(r, 2068, 512);
  Put16(r, 2070, 960);
  Put16(r, 2084, 96);
  Put16(r, 2090, 50);
  Put16(r, 2092, 10);
}

}  // namespace

void EncodeExtendedReal(double value, uint8_t* bytes) {
  std::memset(bytes, 0, 10);
  if (value == 0) return;
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(value), &exponent);  // 0.5 <= m < 1
  const uint64_t bits = uint64_t(std::ldexp(mantissa, 64));
  StoreLE64(bytes, bits);
  StoreLE16(bytes + 8, uint16_t((value < 0 ? 0x8000 : 0) | uint16_t(exponent - 1 + 16383)));
}

void BuildColorTable(const uint8_t* paletteRgb, int32_t count, uint8_t* table) {
  const int32_t taken = std::min<int32_t>(std::max(count, 0), 256);
  if (taken > 0) std::memcpy(table, paletteRgb, size_t(taken) * 6);
  std::memcpy(table + taken * 6, PaletteTable() + taken * 6, size_t(256 - taken) * 6);
}

bool FillExportSections(DocumentReader& reader, ExportWalk& walk) {
  if (!Fill(reader.Scales(), nullptr, 0)) return false;
  if (!Fill(reader.Patterns(), DocumentPatterns(), kStoredPatternBytes)) return false;
  uint8_t block486[486], block350[350];
  FixedBlocks(block486, block350);
  if (!Fill(reader.Block486(), block486, sizeof block486)) return false;
  if (!Fill(reader.Block350(), block350, sizeof block350)) return false;
  if (!Fill(reader.Block96(), SmallColorTable(), kSmallTableSize)) return false;

  // The palette of the document, as RGB.
  int32_t count = 0;
  const MemBlock palette = Host().GetDocumentPalette(&count);
  if (palette == nullptr) return false;
  std::vector<uint8_t> rgb(size_t(std::max(count, 0)) * 6);
  const auto* colors = static_cast<const ColorRecord*>(palette);
  for (int32_t i = 0; i < count; ++i) {
    RGBColor16 c{};
    Host().GetColorRGB(&colors[i], &c);
    StoreLE16(&rgb[size_t(i) * 6], c.red);
    StoreLE16(&rgb[size_t(i) * 6 + 2], c.green);
    StoreLE16(&rgb[size_t(i) * 6 + 4], c.blue);
  }
  Host().FreeMemBlock(palette);
  uint8_t table[kColorTableSize];
  BuildColorTable(rgb.data(), count, table);
  if (!Fill(reader.ColorTable(), table, sizeof table)) return false;

  PageService& pages = *Services().page;
  FixedRect page{};
  pages.GetPageRect(pages.GetCurrentPage(), &page);
  DocumentRecordDefaults(reader, walk, page);

  FileHeader& header = reader.MutableHeader();
  header = FileHeader{};
  header.objectTableSize = int32_t(TableOffset(walk.recordCount()));
  header.objectDataSize = reader.Segments().Count() * int32_t(kSegmentEntrySize);
  header.layerSectionSize = walk.layerCount() * int32_t(kLayerRecordSize);
  header.windows = true;
  header.version = 105;

  // Cluster blocks: the dash table, empty colour entries, arrowheads and
  // colour pairs, the fonts, and an empty last block.
  const std::vector<uint8_t> fonts = FontEntries();
  CDualArray& clusters = reader.Clusters();
  for (int i = 0; i < 6; ++i) {
    int32_t n = 0;
    if (clusters.Add(n) != kStatusOk) return false;
    const std::vector<uint8_t>& arrowheads = walk.ArrowheadTable();
    const uint8_t* bytes = i == 0 ? walk.Dashes() : i == 2 ? arrowheads.data() : i == 4 ? fonts.data() : nullptr;
    const int32_t size = i == 0   ? walk.dashCount() * 60
                         : i == 2 ? int32_t(arrowheads.size())
                         : i == 4 ? int32_t(fonts.size())
                                  : 0;
    std::memcpy(clusters.GetPtr(n), &size, 4);
    if (size > 0) {
      if (clusters.SetSize(n, size) != kStatusOk) return false;
      std::memcpy(clusters.GetDataPtr(n), bytes, size_t(size));
    }
  }
  // Which layer records make up each page, in the tag directory.
  return walk.Pages().empty() || AddTag(reader, kTagPage, kTagList, 1, EncodePageMap(walk.Pages()));
}

}  // namespace lm::legacydoc

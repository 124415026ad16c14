#include "dxf_export_tables.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dxf_colors.h"
#include "dxf_export.h"
#include "dxf_export_groups.h"
#include "dxf_export_state.h"
#include "dxf_geometry.h"
#include "dxf_services.h"
#include "dxf_state.h"
#include "sdk/document_settings.h"
#include "sdk/fixed.h"
#include "sdk/services/document_service.h"

namespace lm::cadbridge {
namespace {

// The longest layer name a DXF layer table entry holds.
constexpr size_t kLayerNameField = 31;

// The document's dash table, as the host hands it over.
std::vector<DashRecord> DocumentDashes() {
  std::vector<DashRecord> dashes;
  const int32_t count = Host().GetDashPatternCount();
  if (count <= 0) return dashes;
  MemBlock block = Host().GetDashPatterns();
  if (block == nullptr) return dashes;
  const auto* records = static_cast<const DashRecord*>(block);
  const size_t held = std::min<size_t>(size_t(count), Host().GetBlockSize(block) / sizeof(DashRecord));
  dashes.assign(records, records + held);
  Host().FreeMemBlock(block);
  return dashes;
}

int32_t ElementCount(const DashRecord& dash) { return std::clamp<int32_t>(dash.count, 0, 14); }

bool SameDash(const DashRecord& a, const DashRecord& b) {
  const int32_t n = ElementCount(a);
  return n == ElementCount(b) && std::equal(a.lengths, a.lengths + n, b.lengths);
}

int16_t WriteLineTypeEntry(const std::string& name, const DashRecord* dash) {
  const int32_t count = dash != nullptr ? ElementCount(*dash) : 0;
  int64_t total = 0;
  for (int32_t i = 0; i < count; ++i) total += dash->lengths[i];
  int16_t s = WriteTextGroup(0, "LTYPE");
  if (s == kStatusOk) s = WriteTextGroup(2, name);
  if (s == kStatusOk) s = WriteShortGroup(70, 64);
  if (s == kStatusOk) s = WriteTextGroup(3, "Descriptive Text");
  if (s == kStatusOk) s = WriteShortGroup(72, 65);
  if (s == kStatusOk) s = WriteShortGroup(73, int16_t(count));
  if (s == kStatusOk) s = WriteFixedGroup(40, FixedToUnits(Fixed(std::clamp<int64_t>(total, 0, INT32_MAX))));
  for (int32_t i = 0; i < count && s == kStatusOk; ++i) {
    const Fixed length = FixedToUnits(dash->lengths[i]);
    s = WriteFixedGroup(49, i % 2 == 1 ? -length : length);
  }
  return s;
}

int16_t WriteLineTypeTable() {
  const std::vector<DashRecord> dashes = DocumentDashes();
  int16_t s = WriteTextGroup(0, "TABLE");
  if (s == kStatusOk) s = WriteTextGroup(2, "LTYPE");
  if (s == kStatusOk) s = WriteLongGroup(70, int32_t(dashes.size()) + 1);
  if (s == kStatusOk) s = WriteLineTypeEntry("CONTINUOUS", nullptr);
  for (size_t i = 0; i < dashes.size() && s == kStatusOk; ++i)
    s = WriteLineTypeEntry("DASH" + std::to_string(i + 1), &dashes[i]);
  return s == kStatusOk ? WriteTextGroup(0, "ENDTAB") : s;
}

int16_t LayerColorNumber(LayerRef layer, bool* overrides) {
  int32_t present = 0;
  ColorRecord color{};
  *overrides = false;
  if (Pages().GetLayerColor(layer, &present, &color) != 0 || present == 0) return 7;
  *overrides = true;
  RGBColor16 rgb{};
  Host().GetColorRGB(&color, &rgb);
  const int16_t number = ColorToDxfColor(rgb);
  return number >= 1 && number <= 255 ? number : 7;
}

int16_t WriteLayerTable() {
  const FileRecord& record = *State().currentExportRecord;
  const int32_t count = ExportLayerCount(record);
  int16_t s = WriteTextGroup(0, "TABLE");
  if (s == kStatusOk) s = WriteTextGroup(2, "LAYER");
  if (s == kStatusOk) s = WriteLongGroup(70, count);
  for (int32_t i = 1; i <= count && s == kStatusOk; ++i) {
    const LayerRef layer = ExportLayerAt(record, i);
    if (!LayerTakesPart(layer)) continue;
    SelectExportLayer(layer, i);
    const bool visible = Pages().GetLayerVisible(Pages().GetCurrentPage(), layer) != 0;
    s = WriteTextGroup(0, "LAYER");
    if (s == kStatusOk) s = WriteTextGroup(2, ExportState().layerName);
    if (s == kStatusOk) s = WriteShortGroup(70, 0);
    if (s == kStatusOk)
      s = WriteShortGroup(62, int16_t(visible ? ExportState().layerColor : -ExportState().layerColor));
    if (s == kStatusOk) s = WriteTextGroup(6, "CONTINUOUS");
  }
  return s == kStatusOk ? WriteTextGroup(0, "ENDTAB") : s;
}

int16_t WriteStyleEntry(const std::string& font) {
  std::string file = font;
  if (!file.empty() && file[0] >= 'A' && file[0] <= 'Z') file[0] = char(file[0] - 'A' + 'a');
  int16_t s = WriteTextGroup(0, "STYLE");
  if (s == kStatusOk) s = WriteTextGroup(2, MakeStyleName(font));
  if (s == kStatusOk) s = WriteShortGroup(70, 64);
  if (s == kStatusOk) s = WriteTextGroup(40, "0.0");
  if (s == kStatusOk) s = WriteTextGroup(41, "1.0");
  if (s == kStatusOk) s = WriteTextGroup(50, "0.0");
  if (s == kStatusOk) s = WriteShortGroup(71, 0);
  if (s == kStatusOk) s = WriteFixedGroup(42, DoubleToFixed(0.2));
  if (s == kStatusOk) s = WriteTextGroup(3, file);
  if (s == kStatusOk) s = WriteTextGroup(4, "");
  return s;
}

int32_t CollectFontName(const uint8_t* name, void* data) {
  // The callback's data is the list this file passed in.
  if (name != nullptr) static_cast<std::vector<std::string>*>(data)->emplace_back(name + 1, name + 1 + name[0]);
  return 0;
}

int16_t WriteStyleTable() {
  if (Host().HasFontList() == 0) return kStatusOk;
  std::vector<std::string> fonts;
  Host().ForEachFont(&CollectFontName, &fonts);
  int16_t s = WriteTextGroup(0, "TABLE");
  if (s == kStatusOk) s = WriteTextGroup(2, "STYLE");
  if (s == kStatusOk) s = WriteLongGroup(70, int32_t(fonts.size()));
  if (s == kStatusOk) s = WriteStyleEntry("txt");
  for (size_t i = 0; i < fonts.size() && s == kStatusOk; ++i) s = WriteStyleEntry(fonts[i]);
  return s == kStatusOk ? WriteTextGroup(0, "ENDTAB") : s;
}

int16_t WriteEmptyTable(const char* name) {
  int16_t s = WriteTextGroup(0, "TABLE");
  if (s == kStatusOk) s = WriteTextGroup(2, name);
  if (s == kStatusOk) s = WriteShortGroup(70, 0);
  return s == kStatusOk ? WriteTextGroup(0, "ENDTAB") : s;
}

HeaderValue IntegerValue(int32_t integer) {
  HeaderValue v;
  v.integer = integer;
  return v;
}
HeaderValue PointValue(Fixed x, Fixed y) {
  HeaderValue v;
  v.x = x;
  v.y = y;
  return v;
}
HeaderValue TextValue(std::string_view text) {
  HeaderValue v;
  v.text = text;
  return v;
}

}  // namespace

int16_t WriteHeaderVariable(const char* name, int16_t kind, const HeaderValue& value, int16_t textCode) {
  int16_t s = WriteTextGroup(9, name);
  if (s != kStatusOk) return s;
  switch (kind) {
    case 1: return WriteShortGroup(70, int16_t(value.integer));
    case 2: return WriteLongGroup(70, value.integer);
    case 3: return WriteFixedGroup(40, value.x);
    case 4: return WriteTextGroup(textCode, value.text);
    case 5: s = WriteFixedGroup(10, value.x); return s == kStatusOk ? WriteFixedGroup(20, value.y) : s;
    default:
      s = WriteFixedGroup(10, value.x);
      if (s == kStatusOk) s = WriteFixedGroup(20, value.y);
      return s == kStatusOk ? WriteFixedGroup(30, 0) : s;
  }
}

int16_t WriteHeaderSection() {
  DocumentSettings settings{};
  if (Services().document->GetDocumentSettings(&settings) != 0) settings = DocumentSettings{};
  // The rulers' subdivisions are the axis ticks; the grid is the page grid
  // with its spacing, and gridFlags says along which axes objects snap.
  const int32_t axisCount = settings.rulerSubdivisions;
  const Fixed axisUnit = axisCount > 0 ? Host().FixedDiv(IntToFixed(1), IntToFixed(axisCount)) : IntToFixed(1);
  const Fixed grid = DoubleToFixed(std::clamp(settings.gridSpacing, 0.0, 32767.0));
  const int16_t snap = settings.gridFlags;
  FixedRect page{};
  Pages().GetPageRect(Pages().GetCurrentPage(), &page);
  State().exportPageWidth = FixedToUnits(page.right - page.left);
  State().exportPageHeight = FixedToUnits(page.bottom - page.top);
  const Fixed width = State().exportPageWidth, height = State().exportPageHeight;
  const std::string layer = ExportState().layerName;

  struct Variable {
    const char* name;
    int16_t kind;
    HeaderValue value;
    int16_t textCode;
  } const variables[] = {
      {"$ACADVER", 4, TextValue("AC1006"), 1},
      {"$AXISMODE", 1, IntegerValue(settings.setting23 != 0 ? 1 : 0), 0},
      {"$AXISUNIT", 5, PointValue(axisUnit, axisUnit), 0},
      {"$CECOLOR", 4, TextValue("0"), 62},
      {"$CELTYPE", 4, TextValue("CONTINUOUS"), 6},
      {"$CLAYER", 4, TextValue(layer), 8},
      {"$EXTMIN", 5, PointValue(0, 0), 0},
      {"$EXTMAX", 5, PointValue(width, height), 0},
      {"$LIMMIN", 5, PointValue(0, 0), 0},
      {"$LIMMAX", 5, PointValue(width, height), 0},
      {"$GRIDMODE", 1, IntegerValue(settings.gridSnap != 0 ? 1 : 0), 0},
      {"$GRIDUNIT", 5, PointValue(grid, grid), 0},
      {"$MIRRTEXT", 1, IntegerValue(1), 0},
      {"$SNAPMODE", 1, IntegerValue(snap != 0 ? 1 : 0), 0},
      {"$SNAPUNIT", 5, PointValue((snap & 0x01) ? grid : 0, (snap & 0x10) ? grid : 0), 0},
      {"$SNAPSTYLE", 1, IntegerValue(0), 0},
      {"$SPLINESEGS", 1, IntegerValue(8), 0},
      {"$SPLINETYPE", 1, IntegerValue(6), 0},
  };
  int16_t s = WriteSectionStart(1);
  for (const Variable& v : variables) {
    if (s != kStatusOk) break;
    s = WriteHeaderVariable(v.name, v.kind, v.value, v.textCode);
  }
  if (s == kStatusOk) s = WriteSectionEnd();
  return KeepExportError(s);
}

int16_t WriteTablesSection() {
  int16_t s = WriteSectionStart(2);
  if (s == kStatusOk) s = WriteLineTypeTable();
  if (s == kStatusOk) s = WriteLayerTable();
  if (s == kStatusOk) s = WriteStyleTable();
  // Only the tables every DXF reader knows: a reader refuses a file with a
  // table it has no name for.
  for (const char* table : {"VIEW", "UCS"})
    if (s == kStatusOk) s = WriteEmptyTable(table);
  if (s == kStatusOk) s = WriteSectionEnd();
  return KeepExportError(s);
}

std::string GetLineTypeName(bool dashed, const DashRecord& dash) {
  if (!dashed) return "CONTINUOUS";
  const std::vector<DashRecord> dashes = DocumentDashes();
  for (size_t i = 0; i < dashes.size(); ++i)
    if (SameDash(dashes[i], dash)) return "DASH" + std::to_string(i + 1);
  return "CONTINUOUS";
}

std::string CurrentLineTypeName() {
  const DrawState& state = *ModuleHostGlobals->hostContext->drawState;
  return GetLineTypeName(state.dashOn != 0, state.dash);
}

std::string MakeStyleName(std::string_view fontName) {
  if (fontName == "txt") return "STANDARD";
  std::string style;
  for (char c : fontName) {
    if (style.size() == 8) break;
    if (c == ' ') continue;
    style.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
  }
  return style;
}

void SelectExportLayer(LayerRef layer, int32_t index) {
  char name[kLayerNameSize] = {};
  Pages().GetLayerName(layer, name, sizeof name);
  std::string dxf = DxfLayerName(name, index);
  // A name of none of the characters DXF takes is named as a layer without one.
  if (dxf.empty()) dxf = DxfLayerName("", index);
  if (dxf.size() > kLayerNameField) dxf.resize(kLayerNameField);
  DxfExportState& state = ExportState();
  state.layerName = dxf;
  state.layerColor = LayerColorNumber(layer, &state.layerOverride);
}

}  // namespace lm::cadbridge

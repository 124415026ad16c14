// The record maps of the default importer and the dispatch of one record
// through them. Every entry names a virtual handler, so an importer derived
// from the default one keeps the maps and overrides handlers.
#include <initializer_list>

#include "default_importer.h"

namespace lm::import {
namespace {

struct TableRow {
  int32_t code;
  RecordHandler handler;
  uint32_t flags = kCallHandler;
};

// Codes whose records change nothing in any importer.
TableRow Ignored(int32_t code) { return {code, &CImport::OnIgnoredRecord}; }

// Fills `map` group by group: the rows of one group go into a working map
// that is inserted whole when it holds an entry. An insert never replaces,
// so of a code listed twice in a group the first row holds.
void Build(RecordMap& map, std::initializer_list<std::initializer_list<TableRow>> groups, bool byCode) {
  for (const auto& rows : groups) {
    std::map<int32_t, RecordHandlerEntry> inner;
    int32_t group = 0;
    for (const TableRow& row : rows) {
      inner.try_emplace(row.code, RecordHandlerEntry{row.handler, row.flags});
      if (byCode) group = (row.code >> 8) & 0xff;
    }
    if (!inner.empty()) map.try_emplace(group, std::move(inner));
  }
}

template <typename Make>
void AddRange(std::vector<TableRow>& rows, int32_t first, int32_t last, Make make) {
  for (int32_t code = first; code <= last; ++code) rows.push_back(make(code));
}

}  // namespace

void CImport::RecordHandlerMap() {
  using C = CImport;
  Build(recordMaps[kElementMap],
        {
            // Delimiters.
            {{0x00, &C::OnNullRecord},
             {0x01, &C::OnBeginMetafile},
             {0x02, &C::OnEndMetafile},
             {0x03, &C::OnBeginPicture},
             {0x04, &C::OnBeginPictureBody},
             {0x05, &C::OnEndPicture},
             {0x06, &C::OnBeginSegment},
             {0x07, &C::OnEndSegment},
             {0x08, &C::OnBeginFigure},
             {0x09, &C::OnEndFigure},
             {0x0d, &C::OnBeginProtectionRegion},
             {0x0e, &C::OnEndProtectionRegion},
             {0x11, &C::OnBeginCompoundTextPath},
             {0x12, &C::OnEndCompoundTextPath},
             {0xfe, &C::OnBeginTextBlock},
             {0xfd, &C::OnEndTextBlock},
             {0xfc, &C::OnBeginGroup},
             {0xfb, &C::OnEndGroup},
             Ignored(0x0f),
             Ignored(0x10),
             Ignored(0x13),
             Ignored(0x14),
             Ignored(0xff)},
            // Metafile descriptor.
            {{0x109, &C::OnMaximumColorIndex}, {0x10a, &C::OnColorValueExtent}},
            // Picture descriptor.
            {{0x202, &C::OnColorSelectionMode},
             {0x203, &C::OnLineWidthSpecificationMode},
             {0x204, &C::OnMarkerSizeSpecificationMode},
             {0x205, &C::OnEdgeWidthSpecificationMode},
             {0x206, &C::OnVdcExtent},
             {0x207, &C::OnBackgroundColor},
             {0x208, &C::OnDeviceViewport},
             {0x209, &C::OnDeviceViewportSpecificationMode},
             {0x20a, &C::OnDeviceViewportMapping},
             {0x20b, &C::OnRepresentation},
             {0x20c, &C::OnRepresentation},
             {0x20e, &C::OnRepresentation},
             {0x20f, &C::OnRepresentation},
             {0x213, &C::OnGeometricPatternDefinition},
             {0x2fc, &C::OnKitPictureValue},
             {0x2f9, &C::OnTextSizeKind},
             {0x2f8, &C::OnIgnoredTextRecord},
             Ignored(0x201),
             Ignored(0x20d),
             Ignored(0x2fb),
             Ignored(0x2fa)},
            // Control.
            {{0x301, &C::OnReservedRecord},
             {0x302, &C::OnReservedRecord},
             {0x303, &C::OnAuxiliaryColor},
             {0x304, &C::OnTransparency},
             {0x305, &C::OnClipRectangle},
             {0x306, &C::OnClipIndicator},
             {0x30a, &C::OnNewRegion},
             {0x311, &C::OnProtectionRegionIndicator},
             {0x312, &C::OnGeneralizedTextPathMode},
             {0x313, &C::OnMiterLimit},
             Ignored(0x307),
             Ignored(0x308),
             Ignored(0x309),
             Ignored(0x30b),
             Ignored(0x30c),
             Ignored(0x314)},
            // Graphical primitives.
            {{0x401, &C::OnPolyline},
             {0x402, &C::OnDisjointPolyline},
             {0x404, &C::OnText},
             {0x405, &C::OnRestrictedText},
             {0x406, &C::OnAppendText},
             {0x407, &C::OnPolygon},
             {0x408, &C::OnPolygonSet},
             {0x409, &C::OnCellArray},
             {0x40a, &C::OnGeneralizedDrawingPrimitive, kChainIntoGdpMap},
             {0x40b, &C::OnRectangle},
             {0x40c, &C::OnCircle},
             {0x40d, &C::OnCircularArc3Point},
             {0x40e, &C::OnCircularArc3PointClose},
             {0x40f, &C::OnCircularArcCentre},
             {0x410, &C::OnCircularArcCentreClose},
             {0x411, &C::OnEllipse},
             {0x412, &C::OnEllipticalArc},
             {0x413, &C::OnEllipticalArcClose},
             {0x4f8, &C::OnTextString},
             Ignored(0x403)},
            // Attributes.
            {{0x501, &C::OnLineBundleIndex},
             {0x502, &C::OnLineType},
             {0x503, &C::OnLineWidth},
             {0x504, &C::OnLineColor},
             {0x505, &C::OnMarkerBundleIndex},
             {0x506, &C::OnMarkerType},
             {0x507, &C::OnMarkerSize},
             {0x508, &C::OnMarkerColor},
             {0x509, &C::OnTextBundleIndex},
             {0x50a, &C::OnTextFontIndex},
             {0x50b, &C::OnTextPrecision},
             {0x50c, &C::OnCharacterExpansion},
             {0x50d, &C::OnCharacterSpacing},
             {0x50e, &C::OnTextColor},
             {0x50f, &C::OnCharacterHeight},
             {0x510, &C::OnCharacterOrientation},
             {0x511, &C::OnTextPath},
             {0x512, &C::OnTextAlignment},
             {0x513, &C::OnCharacterSetIndex},
             {0x515, &C::OnFillBundleIndex},
             {0x516, &C::OnInteriorStyle},
             {0x517, &C::OnFillColor},
             {0x518, &C::OnHatchIndex},
             {0x519, &C::OnPatternIndex},
             {0x51a, &C::OnEdgeBundleIndex},
             {0x51b, &C::OnEdgeType},
             {0x51c, &C::OnEdgeWidth},
             {0x51d, &C::OnEdgeColor},
             {0x51e, &C::OnEdgeVisibility},
             {0x51f, &C::OnFillReferencePoint},
             {0x520, &C::OnPatternTable},
             {0x521, &C::OnPatternSize},
             {0x522, &C::OnColorTable},
             {0x525, &C::OnLineCap},
             {0x526, &C::OnLineJoin},
             {0x52b, &C::OnInterpolatedInterior},
             {0x52d, &C::OnEdgeJoin},
             {0x534, &C::OnPatternFillOptions},
             {0x550, &C::OnTextFrameOffsets},
             {0x551, &C::OnTextFrameMode3},
             {0x552, &C::OnTextFrameVector},
             {0x553, &C::OnTextFrameMode2},
             {0x554, &C::OnTextFrameMode1},
             {0x555, &C::OnTextFrameMode5},
             {0x556, &C::OnTextFrameExtension},
             {0x560, &C::OnParagraphSpacing},
             {0x561, &C::OnParagraphIndents},
             {0x562, &C::OnParagraphExtension1},
             {0x563, &C::OnBulletDefinition},
             {0x564, &C::OnCurrentBullet},
             {0x565, &C::OnParagraphAlignment},
             {0x566, &C::OnParagraphValue},
             {0x567, &C::OnParagraphExtension2},
             {0x568, &C::OnParagraphExtension3},
             {0x571, &C::OnRunScale},
             {0x57a, &C::OnGradientCentre},
             {0x57b, &C::OnGradientValue},
             {0x57c, &C::OnGradientAngle},
             {0x57d, &C::OnGradientStops},
             {0x57e, &C::OnGradientType},
             {0x5f6, &C::OnFillRule},
             {0x5f7, &C::OnOpacity},
             {0x5f8, &C::OnImageTransparency},
             {0x5f9, &C::OnBlendMode},
             {0x5fa, &C::OnTextSizeKind},
             {0x5fb, &C::OnTextExtension1},
             {0x5fc, &C::OnTextExtension2},
             {0x5fd, &C::OnTextFontName},
             Ignored(0x514),
             Ignored(0x523),
             Ignored(0x524),
             Ignored(0x527),
             Ignored(0x528),
             Ignored(0x529),
             Ignored(0x52a),
             Ignored(0x52c),
             Ignored(0x52e),
             Ignored(0x52f),
             Ignored(0x530),
             Ignored(0x531),
             Ignored(0x532),
             Ignored(0x533),
             Ignored(0x535),
             Ignored(0x570),
             Ignored(0x572),
             Ignored(0x5ff),
             Ignored(0x5fe)},
        },
        true);

  std::vector<TableRow> escapes = {{0x601, &C::OnEscape},         {0x611, &C::OnTextUnderline},
                                   {0x612, &C::OnTextBaseline},   {0x620, &C::OnTextFillAndOutline},
                                   {0x627, &C::OnLineCap},        {0x628, &C::OnLineJoin},
                                   {0x629, &C::OnEdgeJoin},       {0x655, &C::OnIgnoredTextRecord},
                                   {0x657, &C::OnReservedRecord}, {0x660, &C::OnBeginLayer},
                                   {0x661, &C::OnEndLayer},       {0x662, &C::OnLayerOptions}};
  for (int32_t code :
       {0x602, 0x613, 0x618, 0x624, 0x640, 0x641, 0x642, 0x645, 0x646, 0x649, 0x656, 0x658, 0x659, 0x664})
    escapes.push_back(Ignored(code));
  AddRange(escapes, 0x650, 0x654, Ignored);
  AddRange(escapes, 0x6fb, 0x6ff, Ignored);
  std::map<int32_t, RecordHandlerEntry> inner;
  for (const TableRow& row : escapes) inner.try_emplace(row.code, RecordHandlerEntry{row.handler, row.flags});
  recordMaps[kElementMap].try_emplace(6, std::move(inner));

  Build(recordMaps[kElementMap],
        {
            // External: APPLICATION DATA is listed twice; its first row holds.
            {{0x701, &C::OnReservedRecord},
             {0x702, &C::OnApplicationData, kChainIntoAppDataMap},
             Ignored(0x702),
             Ignored(0x703),
             Ignored(0x704),
             Ignored(0x705)},
            // Segment control.
            {{0x801, &C::OnCopySegment},
             Ignored(0x802),
             Ignored(0x803),
             Ignored(0x804),
             Ignored(0x805),
             Ignored(0x806),
             Ignored(0x807),
             Ignored(0x8fd),
             Ignored(0x8fe),
             Ignored(0x8ff)},
            {Ignored(0x901), Ignored(0x906), Ignored(0x907), Ignored(0x908), Ignored(0x909), Ignored(0x90a)},
            {Ignored(0xa02), Ignored(0xa03), Ignored(0xa04), Ignored(0xa05)},
            {Ignored(0xe01)},
            {Ignored(0xf01), Ignored(0xf02), Ignored(0xf03)},
        },
        true);
}

void CImport::GdpHandlerMap() {
  Build(recordMaps[kGdpMap],
        {{{-1, &CImport::OnBezierPath},
          {-4, &CImport::OnRoundedRectangle},
          {-5, &CImport::OnBeginImage},
          {-6, &CImport::OnEndImage},
          Ignored(-2),
          Ignored(-3),
          Ignored(-7),
          Ignored(-8),
          Ignored(-9),
          Ignored(-15)}},
        false);
}

void CImport::SpareHandlerMap() { Build(recordMaps[kSpareMap], {{Ignored(0)}}, false); }

void CImport::AppDataHandlerMap() {
  Build(recordMaps[kAppDataMap],
        {{{-1101, &CImport::OnApplicationDataItem},
          {-1102, &CImport::OnApplicationDataItem},
          {-1104, &CImport::OnApplicationDataItem},
          Ignored(-1103)}},
        false);
}

int32_t CImport::DispatchRecord(int32_t group, int32_t code, uint8_t* record, int32_t mapIndex) {
  // A picture's records need the picture; without one they do nothing.
  if ((state.flags & (kInPicture | kInPictureBody)) != 0 && currentPicture == nullptr) group = code = mapIndex = 0;
  if (!state.SetState(code)) group = code = mapIndex = 0;
  if (mapIndex < 0 || mapIndex > kAppDataMap) return 0;
  const RecordMap& map = recordMaps[mapIndex];
  auto inner = map.find(group);
  if (inner == map.end()) inner = map.find(0);
  if (inner == map.end()) return 0;
  const auto entry = inner->second.find(code);
  if (entry == inner->second.end()) return 0;
  const RecordHandlerEntry& found = entry->second;
  if (found.handler == nullptr || (found.flags & kCallHandler) == 0) return 0;
  dispatchedCode = code;
  int32_t result = (this->*found.handler)(record);
  if ((found.flags & kChainResult) != 0) result = DispatchRecord(0, result, record, int32_t(found.flags >> 16));
  return result;
}

}  // namespace lm::import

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
// Codes whose handlers come with the record families not built yet.
TableRow Pending(int32_t code) { return {code, &CImport::OnPendingRecord}; }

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
             Pending(0x04),
             {0x05, &C::OnEndPicture},
             {0x06, &C::OnBeginSegment},
             {0x07, &C::OnEndSegment},
             {0x08, &C::OnBeginFigure},
             {0x09, &C::OnEndFigure},
             {0x0d, &C::OnBeginProtectionRegion},
             {0x0e, &C::OnEndProtectionRegion},
             Pending(0x11),
             Pending(0x12),
             Pending(0xfe),
             Pending(0xfd),
             Pending(0xfc),
             Pending(0xfb),
             Ignored(0x0f),
             Ignored(0x10),
             Ignored(0x13),
             Ignored(0x14),
             Ignored(0xff)},
            // Metafile descriptor.
            {{0x109, &C::OnMaximumColorIndex}, {0x10a, &C::OnColorValueExtent}},
            // Picture descriptor.
            {Pending(0x202),
             Pending(0x203),
             Pending(0x204),
             Pending(0x205),
             Pending(0x206),
             Pending(0x207),
             Pending(0x208),
             Pending(0x209),
             Pending(0x20a),
             {0x20b, &C::OnRepresentation},
             {0x20c, &C::OnRepresentation},
             {0x20e, &C::OnRepresentation},
             {0x20f, &C::OnRepresentation},
             Pending(0x213),
             {0x2fc, &C::OnKitPictureValue},
             Pending(0x2f9),
             {0x2f8, &C::OnIgnoredTextRecord},
             Ignored(0x201),
             Ignored(0x20d),
             Ignored(0x2fb),
             Ignored(0x2fa)},
            // Control.
            {{0x301, &C::OnReservedRecord},
             {0x302, &C::OnReservedRecord},
             Pending(0x303),
             Pending(0x304),
             Pending(0x305),
             Pending(0x306),
             {0x30a, &C::OnNewRegion},
             Pending(0x311),
             Pending(0x312),
             Pending(0x313),
             Ignored(0x307),
             Ignored(0x308),
             Ignored(0x309),
             Ignored(0x30b),
             Ignored(0x30c),
             Ignored(0x314)},
            // Graphical primitives.
            {Pending(0x401), Pending(0x402), Pending(0x404),
             Pending(0x405), Pending(0x406), Pending(0x407),
             Pending(0x408), Pending(0x409), {0x40a, &C::OnGeneralizedDrawingPrimitive, kChainIntoGdpMap},
             Pending(0x40b), Pending(0x40c), Pending(0x40d),
             Pending(0x40e), Pending(0x40f), Pending(0x410),
             Pending(0x411), Pending(0x412), Pending(0x413),
             Pending(0x4f8), Ignored(0x403)},
        },
        true);

  // Attributes: every handler comes with the attribute records.
  std::vector<TableRow> attributes;
  AddRange(attributes, 0x501, 0x513, Pending);
  AddRange(attributes, 0x515, 0x522, Pending);
  for (int32_t code : {0x525, 0x526, 0x52d, 0x52b, 0x534, 0x571, 0x5fa, 0x5fb, 0x5fc, 0x5fd})
    attributes.push_back(Pending(code));
  AddRange(attributes, 0x550, 0x556, Pending);
  AddRange(attributes, 0x560, 0x568, Pending);
  AddRange(attributes, 0x57a, 0x57e, Pending);
  for (int32_t code : {0x514, 0x523, 0x524, 0x527, 0x528, 0x529, 0x52a, 0x52c, 0x52e, 0x52f, 0x530, 0x531, 0x532, 0x533,
                       0x535, 0x570, 0x572, 0x5ff, 0x5fe})
    attributes.push_back(Ignored(code));
  std::map<int32_t, RecordHandlerEntry> inner;
  for (const TableRow& row : attributes) inner.try_emplace(row.code, RecordHandlerEntry{row.handler, row.flags});
  recordMaps[kElementMap].try_emplace(5, std::move(inner));

  std::vector<TableRow> escapes = {{0x601, &C::OnEscape},
                                   {0x611, &C::OnTextUnderline},
                                   {0x612, &C::OnTextBaseline},
                                   {0x620, &C::OnTextFillAndOutline},
                                   Pending(0x627),
                                   Pending(0x628),
                                   Pending(0x629),
                                   {0x655, &C::OnIgnoredTextRecord},
                                   {0x657, &C::OnReservedRecord},
                                   Pending(0x660),
                                   Pending(0x661),
                                   Pending(0x662)};
  for (int32_t code :
       {0x602, 0x613, 0x618, 0x624, 0x640, 0x641, 0x642, 0x645, 0x646, 0x649, 0x656, 0x658, 0x659, 0x664})
    escapes.push_back(Ignored(code));
  AddRange(escapes, 0x650, 0x654, Ignored);
  AddRange(escapes, 0x6fb, 0x6ff, Ignored);
  inner.clear();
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
        {{Pending(-1), Pending(-4), Pending(-5), Pending(-6), Ignored(-2), Ignored(-3), Ignored(-7), Ignored(-8),
          Ignored(-9), Ignored(-15)}},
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

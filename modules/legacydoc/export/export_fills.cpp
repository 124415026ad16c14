// Gradient and hatch fills written as the records their object's fill link
// names: one 'ObFl' record, or a chain of 'HATC' records, one per hatch.
#include <cstring>

#include "export/export_walk.h"
#include "objects/fill_records.h"
#include "sdk/byte_order.h"
#include "sdk/color_records.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {

bool ExportWalk::ExportFill(ObjectRef object, int32_t owner) {
  return ExportFillInk(Host().GetObjectFillInk(object), owner);
}

bool ExportWalk::ExportFillInk(InkRef ink, int32_t owner) {
  if (ink == kNoInk) return true;
  const uint32_t type = Host().GetInkType(ink);
  if (type != kInkObjectFill && type != kInkHatch) return true;
  CStorage& table = reader_.ObjectTable();
  const auto recordAt = [&table](int32_t n) { return static_cast<uint8_t*>(table.GetPtr()) + TableOffset(n); };
  ObjectRecord ownerRecord = DecodeObjectRecord(recordAt(owner), true);
  const int16_t rect[4] = {ownerRecord.boundsWhole[1], ownerRecord.boundsWhole[0], ownerRecord.boundsWhole[3],
                           ownerRecord.boundsWhole[2]};
  const uint32_t size = Host().GetInkDataSize(ink);
  const auto* data = static_cast<const uint8_t*>(Host().LockInk(ink));
  bool ok = true;
  // Each record is linked from the one written before it, the first from the owner.
  int32_t previous = owner;
  const auto append = [&](ObjectRecord& r, const uint8_t* bytes, uint32_t count) {
    r.ownerRecord = uint32_t(owner);
    const int32_t number = recordCount();
    if (!AppendObjectRecord(r, bytes, count)) return false;
    ObjectRecord linking = DecodeObjectRecord(recordAt(previous), true);
    linking.fillLink = uint16_t(number);
    if (previous == owner) ownerRecord.fillLink = linking.fillLink;
    EncodeObjectRecord(previous == owner ? ownerRecord : linking, recordAt(previous));
    previous = number;
    return true;
  };
  if (type == kInkObjectFill) {
    uint8_t stored[kGradientDataSize];
    if (data != nullptr && StoredGradientOfInk(data, size, ownerRecord.boundsWhole, stored)) {
      ObjectRecord r = NewExportRecord(rect, kStoredPlugin, ownerRecord.layerNumber);
      r.code = kCodeObjectFill;
      ok = append(r, stored, sizeof stored);
    }
  } else if (data != nullptr && size >= kHatchHeadPlain) {
    DocumentSettings settings{};
    Services().document->GetDocumentSettings(&settings);
    const HatchInk hatch = DecodeHatchInk(data, size);
    // The background the head carries, or none.
    if (hatch.hasBackground) {
      Host().GetColorRGB(&hatch.background, &ownerRecord.backColor);
    } else {
      ownerRecord.fillPattern = 0;
    }
    EncodeObjectRecord(ownerRecord, recordAt(owner));
    for (size_t i = 0; i < hatch.entries.size() && ok; ++i) {
      const HatchInkEntry& entry = hatch.entries[i];
      ObjectRecord r = NewExportRecord(rect, kStoredPlugin, ownerRecord.layerNumber);
      r.code = kCodeHatch;
      r.penWidth = r.penHeight = uint8_t(uint32_t(entry.width) >> 16);
      r.penWidthFrac = r.penHeightFrac = uint8_t(uint32_t(entry.width) >> 8);
      Host().GetColorRGB(&entry.color, &r.foreColor);
      const HatchVector v = WriteHatchVector(entry.lines, settings.angleMode != 0);
      uint8_t stored[kHatchDataSize] = {};
      StoreLE32(stored, uint32_t(v.vx));
      StoreLE32(stored + 4, uint32_t(v.vy));
      StoreLE32(stored + 8, uint32_t(v.ox));
      StoreLE32(stored + 12, uint32_t(v.oy));
      StoreLE16(stored + 16, uint16_t(entry.dashCount));
      for (int32_t d = 0; d < entry.dashCount; ++d) StoreLE32(stored + 18 + 4 * d, uint32_t(entry.dashes[d]));
      ok = append(r, stored, sizeof stored);
    }
  }
  Host().UnlockInk(ink);
  return ok;
}

}  // namespace lm::legacydoc

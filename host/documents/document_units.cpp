#include "host/document_units.h"

#include <cstring>

#include "document_ops.h"

namespace lm::host {
namespace {

// One record per unit code, and beside each its length in points and the
// setup's units it stands for. Pixels are points on the host's 72-dot screen.
const HostUnitRecord kRecords[kHostUnitRecordCount] = {
    {kUnitCodeInch, 3, {0, 0}, 0, "in."},       {kUnitCodePoint, 1, {0, 0}, 0, "pt."},
    {kUnitCodeCentimetre, 2, {0, 0}, 0, "cm."}, {kUnitCodePica, 1, {0, 0}, 0, "pica"},
    {kUnitCodePixel, 0, {0, 0}, 0, "pixel"},    {kUnitCodeMillimetre, 1, {0, 0}, 0, "mm."},
};
const Fixed kScales[kHostUnitRecordCount] = {72 << 16, 1 << 16, 0x1C58B1, 12 << 16, 1 << 16, 0x2D5AB};
const int32_t kSetupUnits[kHostUnitRecordCount] = {kUnitsInches, kUnitsPoints, kUnitsCentimetres,
                                                   kUnitsPicas,  kUnitsPixels, kUnitsMillimetres};

int32_t IndexOfCode(int16_t unit) {
  for (int32_t i = 0; i < kHostUnitRecordCount; ++i)
    if (kRecords[i].unit == unit) return i;
  return -1;
}

}  // namespace

const HostUnitRecord* HostUnitRecords() { return kRecords; }

int32_t SetupUnitsOfCode(int16_t unit) {
  const int32_t i = IndexOfCode(unit);
  return i < 0 ? kUnitsPoints : kSetupUnits[i];
}

DocumentUnitRecord DocumentUnitOf(const Document& document) {
  if (document.unitRecord) return *document.unitRecord;
  int32_t found = 1;  // points
  for (int32_t i = 0; i < kHostUnitRecordCount; ++i)
    if (kSetupUnits[i] == document.setup.units) found = i;
  const HostUnitRecord& r = kRecords[found];
  DocumentUnitRecord out{r.unit, r.places, {r.words[0], r.words[1]}, r.word8, kScales[found], {}};
  std::memcpy(out.name, r.name, sizeof out.name);
  return out;
}

bool IsUsableUnitRecord(const DocumentUnitRecord& record) { return IndexOfCode(record.unit) >= 0 && record.scale > 0; }

int32_t GetDocumentUnitRecord(DocumentUnitRecord* record) {
  const Document* document = Docs().current();
  if (document == nullptr || record == nullptr) return kResultRefused;
  *record = DocumentUnitOf(*document);
  return kResultOk;
}

int32_t SetDocumentUnitRecord(const DocumentUnitRecord* record) {
  Document* document = Docs().current();
  if (document == nullptr || record == nullptr || !IsUsableUnitRecord(*record)) return kResultRefused;
  DocumentUnitRecord kept = *record;
  kept.name[sizeof kept.name - 1] = '\0';
  document->unitRecord = kept;
  document->setup.units = SetupUnitsOfCode(kept.unit);
  document->changed = true;
  Docs().Broadcast(TM_NOTIFY_DOCUMENT_SETUP, &document->ref);
  return kResultOk;
}

}  // namespace lm::host

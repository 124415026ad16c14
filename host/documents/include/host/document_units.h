// The host's table of units and the unit record of a document.
#pragma once

#include <cstdint>

#include "host/document_model.h"
#include "sdk/unit_records.h"

namespace lm::host {

// kHostUnitRecordCount records, one per unit code in code order.
const HostUnitRecord* HostUnitRecords();
// The document's record: the one set, or the host's record of its setup's units.
DocumentUnitRecord DocumentUnitOf(const Document& document);
// A record the host can keep: a unit code of its table and a scale above 0.
bool IsUsableUnitRecord(const DocumentUnitRecord& record);
// The setup units (DocumentUnits) of a unit code.
int32_t SetupUnitsOfCode(int16_t unit);

int32_t GetDocumentUnitRecord(DocumentUnitRecord* record);
int32_t SetDocumentUnitRecord(const DocumentUnitRecord* record);

}  // namespace lm::host

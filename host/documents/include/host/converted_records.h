// The plug-in fills and stroke effects of a document that a converter built
// from an older format, brought to their owners' current layouts.
#pragma once

#include <cstdint>

namespace lm::host {

class Host;
struct Document;

struct ConvertedRecords {
  int32_t fills = 0;    // inks whose owner answered new data
  int32_t effects = 0;  // stroke effects brought up at least one layout
};

// Asks each plug-in fill's owner for its data in the current layout and
// each stroke effect's owner for its record a layout newer, until it has
// none; `format` is the older format the document came from.
ConvertedRecords UpgradeConvertedRecords(Host& host, Document& document, int32_t format);

}  // namespace lm::host

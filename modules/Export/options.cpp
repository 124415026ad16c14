#include "options.h"

#include "message_filter.h"
#include "sdk/byte_order.h"

namespace lm::exporter {

void OptionsFromBlock(const uint8_t* block, InsoExportOptions& options) {
  options.version = LoadLE16(block + 4);
  options.resolution = DpiToResolution(LoadLE16(block + 6));
  options.ignoreTransparency = int8_t(block[2]);
  options.basicStrokeOnly = int8_t(block[3]);
  options.preview = LoadLE16(block);
}

void BlockFromOptions(const InsoExportOptions& options, uint8_t* block) {
  StoreLE16(block, options.preview);
  block[2] = uint8_t(options.ignoreTransparency);
  block[3] = uint8_t(options.basicStrokeOnly);
  StoreLE16(block + 4, options.version);
  StoreLE16(block + 6, uint16_t(ResolutionToDpi(options.resolution)));
}

}  // namespace lm::exporter

// Option texts that a batch run hands an exporter ("key=value" entries,
// blank- or comma-separated, keys in any letter case). The writers read
// their keys through FindOptionValue, which remembers each key asked for, so
// that the driver can refuse a text that holds a key no part of the writer
// reads before anything is written.
#pragma once

#include <cstdint>
#include <string>

namespace lm::exportkit {

// The value of `key` in `text`, through the host; null when it has none.
const char* FindOptionValue(const char* key, const char* text);
void ForgetAskedOptionKeys();
// The option text the host hands the export type of `extension` in a batch
// run; empty when the run is not a batch or the type has none.
std::string BatchOptionText(const char* extension);
// 1 when every key of `text` was asked for since ForgetAskedOptionKeys;
// else kErrorUnknownOption with the first other key, and 0.
int32_t CheckOptionKeys(const std::string& text);

}  // namespace lm::exportkit

// A web button object as the document file stores it, for the stand-in
// owner of the tests (web_button_probe): its frame and its record (the
// counts of its normal, rollover and pressed drawings and its state index).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace flashtest {

inline std::string Base64(const std::string& bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k) v = v << 8 | (i + k < bytes.size() ? uint8_t(bytes[i + k]) : 0);
    for (int k = 3; k >= 0; --k) text += 3 - k <= int(bytes.size() - i) ? digits[v >> (6 * k) & 63] : '=';
  }
  return text;
}

// `frame` is top, left, bottom, right in points.
inline nlohmann::json WebButtonObject(const std::vector<double>& frame, int32_t normal, int32_t rollover,
                                      int32_t pressed, int32_t state) {
  const int32_t words[4] = {normal, rollover, pressed, state};
  std::string data(sizeof words, '\0');
  std::memcpy(data.data(), words, sizeof words);
  return {{"kind", 52},      {"owner", "CWEB"},        {"frame", frame},
          {"bounds", frame}, {"plugin", Base64(data)}, {"pluginSize", int(sizeof words)}};
}

}  // namespace flashtest

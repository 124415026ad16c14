// What the DXF tests share: group pairs written as text, RGB colours and the
// drawing unit in points.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace lm::cadbridge::testing {

inline constexpr double kUnit = 72.0;

// Group pairs written as "code value" items.
inline std::string Pairs(std::initializer_list<std::pair<int, std::string>> pairs) {
  std::string text;
  for (const auto& [code, value] : pairs) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

struct Rgb {
  uint16_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

}  // namespace lm::cadbridge::testing

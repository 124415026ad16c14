// What the DXF tests share: group pairs written as text, RGB colours and the
// drawing unit in points.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "sdk/fixed.h"
#include "sdk/geometry.h"

namespace lm::cadbridge::testing {

inline constexpr double kUnit = 72.0;

// Group pairs written as "code value" items.
inline std::string Pairs(std::initializer_list<std::pair<int, std::string>> pairs) {
  std::string text;
  for (const auto& [code, value] : pairs) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// Drawing units of document points (x, y up), to 1/1000.
inline std::vector<std::pair<double, double>> Units(const std::vector<FixedPoint>& points) {
  std::vector<std::pair<double, double>> out;
  for (const FixedPoint& p : points)
    out.emplace_back(std::round(FixedToDouble(p.h) / kUnit * 1000) / 1000,
                     std::round(-FixedToDouble(p.v) / kUnit * 1000) / 1000);
  return out;
}

struct Rgb {
  uint16_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

}  // namespace lm::cadbridge::testing

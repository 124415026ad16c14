// Shared fixtures of the library's tests: a scratch folder per test and a
// glyph outline as the export draws one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "swfkit/shape_records.h"

namespace lm::swf::testing {

// A fresh folder named after the running test.
inline std::filesystem::path MakeTestFolder(const std::string& prefix) {
  const auto folder =
      std::filesystem::temp_directory_path() /
      (prefix + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(folder);
  return folder;
}

// A right triangle of the given side filled with style 1.
inline SwfShape* TriangleGlyph(int32_t side) {
  auto* glyph = new SwfShape;
  glyph->AddRecord(new SwfStyleChangeRecord(0, 0, 1, 0, 1, 0, 0, 0, 1, 0, nullptr, nullptr));
  glyph->AddRecord(new SwfStraightEdgeRecord(side, 0));
  glyph->AddRecord(new SwfStraightEdgeRecord(0, side));
  glyph->AddRecord(new SwfStraightEdgeRecord(-side, -side));
  glyph->AddRecord(new SwfEndShapeRecord);
  return glyph;
}

}  // namespace lm::swf::testing

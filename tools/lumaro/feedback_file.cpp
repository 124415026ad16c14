#include "feedback_file.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "host/drawing.h"
#include "host/host.h"
#include "host/ui.h"
#include "sdk/fixed.h"

namespace lumaro {
namespace {

nlohmann::json PointsOf(const std::vector<lm::FixedPoint>& points) {
  nlohmann::json list = nlohmann::json::array();
  for (const lm::FixedPoint& p : points) list.push_back({lm::FixedToDouble(p.h), lm::FixedToDouble(p.v)});
  return list;
}

}  // namespace

std::string SaveDragFeedback(lm::host::Host& host) {
  lm::host::CommandLineDialogs& settings = lm::host::CommandLineDialogSettings();
  const lm::host::Drawing::DragFeedback& feedback = host.drawing().dragFeedback();
  if (settings.snapshotFolder.empty() ||
      (feedback.xorLines.empty() && feedback.xorPolylines.empty() && feedback.xorTexts.empty()))
    return "";
  nlohmann::json out = {
      {"lines", nlohmann::json::array()}, {"frames", nlohmann::json::array()}, {"texts", nlohmann::json::array()}};
  for (const auto& line : feedback.xorLines) out["lines"].push_back(PointsOf(line));
  for (const auto& frame : feedback.xorPolylines) out["frames"].push_back(PointsOf(frame));
  for (const auto& text : feedback.xorTexts)
    out["texts"].push_back({{"text", text.text}, {"at", PointsOf({text.at})[0]}});
  char name[32];
  std::snprintf(name, sizeof name, "%02zu-feedback.json", settings.snapshots.size() + 1);
  const std::filesystem::path path = settings.snapshotFolder / name;
  std::ofstream file(path, std::ios::binary);
  file << out.dump(1) << '\n';
  if (!file.good()) return path.string() + ": cannot be written";
  settings.snapshots.push_back(path);
  return "";
}

}  // namespace lumaro

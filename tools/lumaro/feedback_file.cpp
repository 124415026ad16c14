#include "feedback_file.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "host/drawing.h"
#include "host/host.h"
#include "host/ui.h"
#include "platform/staged_file.h"
#include "sdk/fixed.h"

namespace lumaro {
namespace {

nlohmann::json PointsOf(const std::vector<lm::FixedPoint>& points) {
  nlohmann::json list = nlohmann::json::array();
  for (const lm::FixedPoint& p : points) list.push_back({lm::FixedToDouble(p.h), lm::FixedToDouble(p.v)});
  return list;
}

// Writes "NN-<what>.json" into the snapshot folder.
std::string SaveSnapshotJson(const char* what, const nlohmann::json& out) {
  lm::host::CommandLineDialogs& settings = lm::host::CommandLineDialogSettings();
  char name[48];
  std::snprintf(name, sizeof name, "%02zu-%s.json", settings.snapshots.size() + 1, what);
  const std::filesystem::path path = settings.snapshotFolder / name;
  if (platform::WriteWholeFile(path.string(), out.dump(1) + "\n") != 0) return path.string() + ": cannot be written";
  settings.snapshots.push_back(path);
  return "";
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
    out["texts"].push_back(
        {{"text", text.text}, {"at", PointsOf({text.at})[0]}, {"size", lm::FixedToDouble(text.size)}});
  if (!feedback.xorArrowheads.empty()) out["arrowheads"] = PointsOf(feedback.xorArrowheads);
  return SaveSnapshotJson("feedback", out);
}

std::string SavePointerShown(lm::host::Host& host) {
  const std::vector<lm::host::PointerShown>& shown = host.ui().mouse().shown();
  if (lm::host::CommandLineDialogSettings().snapshotFolder.empty() || shown.empty()) return "";
  nlohmann::json out = nlohmann::json::array();
  for (const lm::host::PointerShown& s : shown) {
    out.push_back({{"at", PointsOf({s.at})[0]},
                   {"cursor", {{"module", s.cursorModule}, {"id", s.cursor}}},
                   {"help", {{"id", s.help}, {"text", s.helpText}}}});
  }
  return SaveSnapshotJson("pointer", out);
}

std::string SaveStatusLine(lm::host::Host& host) {
  const std::vector<lm::host::StatusText>& texts = host.ui().status().texts();
  if (lm::host::CommandLineDialogSettings().snapshotFolder.empty() || texts.empty()) return "";
  nlohmann::json out = nlohmann::json::array();
  for (const lm::host::StatusText& text : texts) out.push_back({{"field", text.field}, {"text", text.text}});
  return SaveSnapshotJson("status", out);
}

}  // namespace lumaro

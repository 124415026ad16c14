// Shared pieces of the type module's tests: a host bound for calls into the
// engine, and documents of text objects.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/text.h"
#include "host/ui_play.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "shell/module_globals.h"

namespace fontstyler_test {

using nlohmann::json;

// Engine calls reach the host through the module globals.
class EngineTest : public testing::Test {
 protected:
  EngineTest() {
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
  }
  ~EngineTest() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::HostProcs& procs() { return host_.host().procs(); }
  lm::HostGlobals& globals() { return host_.host().globals(); }

  void Open(const json& document) { lm::host::LoadDocumentText(host_.host(), document.dump()); }
  lm::ObjectRef At(const std::string& path) { return lm::host::ObjectAtPath(host_.host(), path); }
  void Select(std::initializer_list<std::string> paths) {
    host_.host().text().EndEdit();
    host_.host().documents().ClearSelection();
    for (const std::string& path : paths) ASSERT_EQ(host_.host().documents().Select(At(path)), 0) << path;
  }
  // Opens the text object for editing with the selection [start, end).
  void Edit(const std::string& path, int32_t start, int32_t end) {
    host_.host().documents().ClearSelection();
    ASSERT_EQ(host_.host().text().UserEdit(At(path), start, end), "") << path;
  }

  lm::testing::ModuleHost host_;
};

// A text object at `top` of `chars`, each run {"first", "bold"} in one font.
inline json TextObject(double top, const std::string& chars, std::initializer_list<std::pair<int, bool>> runs) {
  json styles = json::array({{{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 0}},
                             {{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 1}}});
  json runList = json::array();
  for (const auto& [first, bold] : runs) runList.push_back({{"first", first}, {"style", bold ? 1 : 0}});
  json object = {{"kind", 2},
                 {"frame", {top, 72.0, top + 40, 400.0}},
                 {"bounds", {top, 72.0, top + 40, 400.0}},
                 {"fill", 0},
                 {"content",
                  {{"chars", chars},
                   {"formats", json::array({{{"alignment", 0}}})},
                   {"paragraphs", json::array({{{"first", 0}, {"format", 0}}})},
                   {"runs", runList},
                   {"styles", styles}}}};
  return object;
}

inline json Rectangle(double top) {
  return json{
      {"kind", 4},   {"frame", {top, 72, top + 20, 120}}, {"bounds", {top, 72, top + 20, 120}}, {"fill", 0}, {"pen", 0},
      {"stroke", 0}, {"flags", json::array({"closed"})}};
}

inline json Group(json members) {
  return json{{"kind", 99}, {"frame", {0, 0, 300, 500}}, {"bounds", {0, 0, 300, 500}}, {"members", members}};
}

// The styled-text sample (its style sheets and defaults) with only these
// objects on its one layer.
inline json DocumentOf(json objects) {
  json document = json::parse(lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json"));
  document["pages"][0]["layers"][0]["objects"] = objects;
  // A hairline for the shapes among them.
  document["strokes"] = json::array(
      {{{"cap", "butt"}, {"dash", 0}, {"join", "miter"}, {"miterLimit", 4.0}, {"type", 1}, {"width", 1.0}}});
  return document;
}

}  // namespace fontstyler_test
